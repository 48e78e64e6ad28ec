#pragma once
// The till's shared settings rows without their windows: the receipt print
// settings (the one row of jxc_posprint) and the goods list's font size
// (the one row of jxc_posfont).
#include <QString>

namespace pos {

// The receipt print settings as "打印设置" writes them.
struct ReceiptPrintSettings {
    bool zjdy = false, dkqx = false, zdqz = false; // print at once, open the drawer, cut the paper
    int dyfs = 0, dyj = 0, kd = 0;                  // print way, printer index, width (0 58 mm, 1 80 mm)
    QString bt1, bt2, jz1, jz2;                     // titles and footers
    QString khs = QStringLiteral("5"), fs = QStringLiteral("1"); // blank lines after, copies
    bool xfjf = false, fkfs = false, jedx = false, bzxx = false;
};
// The stamp of the settings as the dialog shows them.
QString receiptPrintStamp();
// Stores the settings as the one row, in one transaction; settings another
// workstation saved since `seen` are refused (kRowChangedElsewhere) and
// nothing is written. "" when stored.
QString saveReceiptPrint(const ReceiptPrintSettings &s, const QString &seen);

// The goods list's font size, the one row of jxc_posfont.
void saveFontSize(int size);

} // namespace pos
