#pragma once
// Display formats of numbers in grids, footers and editors, written the way
// the forms declare them: "0.00", "#,##0.00", "0.00%;-0.00%", "￥,0.00".
//   0  a digit, always shown        #  a digit, shown when significant
//   .  the decimal point            ,  thousands separators (anywhere in the digits)
//   ;  separates the format of positive and negative values (and zero)
// Anything else (%, currency signs, text in quotes) is copied as it stands;
// "%" does not scale the value: 5 shows as "5.00%".
#include <QString>

QString formatFloat(const QString &format, double value);
// "0" for 0 decimals, else "0." followed by that many zeros; thousands adds "#,##".
QString decimalsFormat(int decimals, bool thousands = false);
