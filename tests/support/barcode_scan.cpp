/*
 * Reads barcodes back from an image by saving it as a PNG in a temporary folder and running
 * zbarimg on it. barcodeDecoderAvailable only checks that zbarimg is on the PATH.
 */
#include "tests/support/barcode_scan.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

bool barcodeDecoderAvailable() { return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty(); }

QStringList decodeBarcodes(const QImage &image)
{
    QTemporaryDir dir;
    const QString png = dir.path() + QStringLiteral("/codes.png");
    if (!image.save(png)) return {};
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), png});
    // A failed save or a run longer than 60 seconds also gives an empty list, just as an image
    // without codes does.
    if (!p.waitForFinished(60000)) return {};
    QStringList codes = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    codes.sort();
    return codes;
}
