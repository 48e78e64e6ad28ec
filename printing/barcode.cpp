#include "printing/barcode.h"
#include "printing/report_text.h"

#include <QPainter>
#include <zint.h>

namespace {
// Code 39 carries digits, capitals and " -.$/+%" only; a reader of a
// lowercase code would see it in capitals, so such a code goes out as Code 128.
bool fitsCode39(const QString &data)
{
    for (const QChar ch : data)
        if (ch.isLower()) return false;
    return true;
}
} // namespace

BarcodeShape encodeBarcode(const QString &type, const QString &data)
{
    BarcodeShape out;
    if (data.isEmpty()) {
        out.error = QStringLiteral("条码内容为空");
        return out;
    }
    zint_symbol *sym = ZBarcode_Create();
    if (!sym) {
        out.error = QStringLiteral("条码库无法初始化");
        return out;
    }
    if (type == QLatin1String("ean13")) sym->symbology = BARCODE_EANX;
    else if (type == QLatin1String("code39") && fitsCode39(data)) sym->symbology = BARCODE_CODE39;
    else if (type == QLatin1String("qr")) sym->symbology = BARCODE_QRCODE;
    else sym->symbology = BARCODE_CODE128;
    sym->input_mode = UNICODE_MODE;
    sym->show_hrt = 0;
    sym->scale = 1;
    // The light margins a reader needs to find the symbol's ends (ten
    // modules each side of a Code 128 or Code 39, four round a QR code,
    // eleven and seven beside an EAN-13) belong to the symbol: a box the
    // symbol is fitted into keeps them clear of frames and neighbours.
    sym->output_options |= BARCODE_QUIET_ZONES;
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(sym, reinterpret_cast<const unsigned char *>(utf8.constData()),
                                                     int(utf8.size()), 0);
    if (rc >= ZINT_ERROR || !sym->vector) {
        out.error = QString::fromUtf8(sym->errtxt);
        ZBarcode_Delete(sym);
        return out;
    }
    out.ok = true;
    out.size = QSizeF(sym->vector->width, sym->vector->height);
    for (const zint_vector_rect *r = sym->vector->rectangles; r; r = r->next)
        if (r->colour == -1 || r->colour == 7) out.bars.append(QRectF(r->x, r->y, r->width, r->height));
    ZBarcode_Delete(sym);
    return out;
}

void drawBarcode(QPainter &p, const QRectF &target, const QString &type, const QString &data, bool showText)
{
    const bool oneDim = type != QLatin1String("qr");
    const BarcodeShape shape = encodeBarcode(type, data);
    QRectF barArea = target;
    QRectF textArea;
    const double pxPerMm = p.device() ? p.device()->logicalDpiY() / 25.4 : 1;
    if (oneDim && (showText || !shape.ok)) {
        const QFont f = reportFont(QString(), 7, false, false, false);
        p.setFont(f);
        const double th = qMin(target.height() / 2, QFontMetricsF(f, p.device()).height() + 0.3 * pxPerMm);
        textArea = QRectF(target.left(), target.bottom() - th, target.width(), th);
        barArea.setBottom(textArea.top());
    }
    if (shape.ok && shape.size.width() > 0 && shape.size.height() > 0) {
        double sx = barArea.width() / shape.size.width();
        double sy = barArea.height() / shape.size.height();
        QPointF origin = barArea.topLeft();
        if (!oneDim) {
            // Square modules, centred.
            const double s = qMin(sx, sy);
            origin += QPointF((barArea.width() - s * shape.size.width()) / 2, (barArea.height() - s * shape.size.height()) / 2);
            sx = sy = s;
        }
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (const QRectF &r : shape.bars)
            p.drawRect(QRectF(origin.x() + r.x() * sx, origin.y() + r.y() * sy, r.width() * sx, r.height() * sy));
        p.restore();
    }
    if (textArea.isValid()) {
        p.setPen(Qt::black);
        p.drawText(textArea, Qt::AlignCenter, data);
    }
}
