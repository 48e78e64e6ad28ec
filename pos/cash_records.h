#pragma once
// Cash the cashier puts into the drawer or takes out of it outside of sales
// (jxc_crk), and the cashier's sales per product. No widgets.
#include "pos/held_bills.h"

#include <QString>

namespace pos {

inline const QString kCashNotPositive = QStringLiteral("金额必须大于0，请重新输入！");

// A fresh number of cash in ("RK") or cash out ("CK"), today.
QString newCashNo(bool in);
// "" when the amount may be stored: at least a cent.
QString cashRefusal(double amount);
// Stores one cash record of the cashier (the operator when none is named),
// in whole cents, now, under a number drawn inside the write (two tills
// never store one number); returns it.
QString saveCash(bool in, double amount, const QString &cashier = QString());

// The operator's till lines per product between the days (from 00:00:00 to
// the end of `to`), sales less returns, held bills left out; columns g_sn,
// gname, sl, zje.
Query cashierDetail(const QString &op, const QString &from, const QString &to);

} // namespace pos
