#pragma once
// Barcodes of report objects, encoded by zint: Code 128, Code 39, EAN-13 and QR.
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

struct BarcodeShape {
    bool ok = false;
    QString error;             // zint's reason when the data cannot be encoded
    QSizeF size;               // in modules, the quiet zones round the symbol included
    QList<QRectF> bars;        // dark modules, in modules
};

// type: "code128", "code39", "ean13" or "qr". Text goes in as UTF-8 (QR keeps Chinese).
// A Code 39 whose data holds lowercase letters is drawn as Code 128, which
// carries them: Code 39 would scan as the capitals.
BarcodeShape encodeBarcode(const QString &type, const QString &data);

// Draws the barcode into target (device units) with the data as a line of text
// under one-dimensional codes when showText is set. The symbol with its quiet
// zones fills the target's width (a QR code is centred), so nothing printed
// beside the box comes nearer the bars than the quiet zone. Data that cannot
// be encoded leaves only the text.
void drawBarcode(QPainter &p, const QRectF &target, const QString &type, const QString &data, bool showText);
