#pragma once
// Reading printed barcodes back as a scanner would (zbarimg).
#include <QImage>
#include <QStringList>

bool barcodeDecoderAvailable();
// The data of every barcode a scanner reads in the image, sorted.
QStringList decodeBarcodes(const QImage &image);
