#pragma once
// What the cashiers took at the till over a period given to the second:
// every bill line, the sums per cashier and one cashier's bills. Held bills
// count nowhere. No widgets.
#include "pos/held_bills.h"

#include <QString>

namespace pos {

// from, to: "yyyy-MM-dd HH:mm:ss", both counted; cashier: exact name, "" all.
Query takingsDetail(const QString &from, const QString &to, const QString &cashier);
Query takingsSummary(const QString &from, const QString &to, const QString &cashier);
Query cashierBills(const QString &from, const QString &to, const QString &cashier);

} // namespace pos
