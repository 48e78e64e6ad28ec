#pragma once
// A cashier's shift at the till: where it starts when the till opens, the
// figures of the handover (jxc_poshb) and the handovers made. No widgets.
#include "pos/held_bills.h"

#include <QString>

namespace pos {

// Where the operator's shift starts as the till opens: the second after his
// last handover of today (that handover counted its last second), else his first bill of today, else now; whatever other
// operators sell or hand over at other tills. "yyyy-MM-dd HH:mm:ss".
QString shiftStart(const QString &op);

// What the operator took between two moments ("yyyy-MM-dd HH:mm:ss", both
// counted): sales by kind of payment (sale bills only), returns, cash in and
// out, member top-ups by kind, and the amount due. Held bills count nowhere;
// the stored-value parts of sales and returns stay out of the amount due
// (that money was counted when it was topped up).
struct ShiftTotals {
    double card = 0, cash = 0, bank = 0, voucher = 0, wechat = 0, alipay = 0;
    double sales = 0, writeOff = 0, change = 0, returns = 0, cashIn = 0, cashOut = 0;
    double topCash = 0, topBank = 0, topWechat = 0, topAlipay = 0, topUps = 0, topChange = 0;
    double due = 0;
};
ShiftTotals shiftTotals(const QString &op, const QString &from, const QString &to);

// One handover as jxc_poshb keeps it.
struct Handover {
    QString begin, end, op;
    double handed = 0;
    QString note;
};
// Writes the handover; returns the id of its row. It ends at the latest the
// second before the one it is written in, and stores the figures its
// shift holds as it is written (shiftTotals, inside the write): every bill
// is in exactly one handover.
qint64 saveHandover(const Handover &h);
// The handovers begun between the days (the whole last day), of one
// operator or, with an empty name, of all; in id order.
Query handovers(const QString &from, const QString &to, const QString &op);
// The receipt template of the paper width: "jbxp58.fr3" for "0".
QString handoverTemplate(const QString &ppKd);

} // namespace pos
