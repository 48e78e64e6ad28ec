#pragma once
// Running balances of the money ledgers: receivables and payables
// (jxc_ysyfk.k_ljje per partner and kind), invoices (jxc_fpdjb.fp_ljje) and
// cash and bank accounts (jxc_xjyh.xj_ljje per account). Balances are kept
// unrounded; texts are plain decimals, "0" when there is no balance.
#include <QString>

// k_ljje of the partner's latest row dated on or before `date` (rows with
// id below `id` only, unless id is empty or "0").
QString getYsyfkLjjeBefore(const QString &partner, const QString &kind, const QString &id, const QString &date);
// Current balance rounded to the total decimals.
QString getYsyfkLjje(const QString &partner, const QString &kind);
// Recomputes the partner's ledger from `date` on, then kh_lwje / ghs_lwje.
void recalcYsyfk(const QString &partner, const QString &kind, const QString &date);

QString getFpdjbLjjeBefore(const QString &partner, const QString &kind, const QString &id, const QString &date);
void recalcFpdjb(const QString &partner, const QString &kind, const QString &date);

QString getXjyhLjje(const QString &account);
void recalcXjyh(const QString &account, const QString &date);
