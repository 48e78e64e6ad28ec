#pragma once
// Printouts of the point of sale: a POS bill as a voucher ("posxsd.fr3") and
// the till receipt on roll paper ("posxp.fr3" 80 mm, "posxp58.fr3" 58 mm, by
// the receipt settings of jxc_posprint).
#include <QString>

class Report;

// Loads "posxsd.fr3", sets the bill's variables and lines and previews it.
void printPosXsd(Report &rep, const QString &docNo);

// Loads the receipt template of the settings, sets the receipt's variables and
// lines, then previews it (setting "小票打印之前先预览") or prints it copies
// times without a dialog (nothing for copies of 0 or less).
void printPosXp(Report &rep, const QString &docNo, int copies);

// The payment text of a bill: the one way it was paid, "联合结账" for two or
// more, "" for none.
QString posPaymentText(double cash, double card, double bank, double voucher, double wechat, double alipay);

// The receipt template the settings ask for: "posxp58.fr3" when pp_kd is "0".
QString posReceiptTemplate(const QString &ppKd);
