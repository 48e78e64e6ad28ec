#pragma once
// What the till stored, read back for its reports: the bills of a period
// with their members, the bill lines, the sums per product and one
// product's lines. Periods are half-open (from the start of `from` to the
// start of `until`), so a bill stamped in the last minute of the last day
// is inside. A bill whose salesman is empty or gone is still listed; one
// whose warehouse is gone only for operators not bound to warehouses. No
// widgets.
#include "books/bound_sql.h"

#include <QString>

namespace pos {

// Every stored bill (sales, returns, held bills) with u_name, ck_name,
// hy_bh, hy_name; newest first. salesman: u_sn, "" every one; cashier: the
// exact operator name, "" every one.
BoundSql journalBillsSql(const QString &from, const QString &until, const QString &salesman, const QString &cashier);
// Every bill line with the bill's date and member: g_name carries the gift
// mark; the key (as typed) is searched in the number, the member's card
// number and name, the product code and the marked name; newest first.
BoundSql journalLinesSql(const QString &from, const QString &until, const QString &key);
// Per product: g_sn, gname, sl, zje over the lines of the period's sales
// and returns (held bills are no sales); the key as typed on the product's
// name, short code or code; by product code.
BoundSql productSalesSql(const QString &from, const QString &until, const QString &key);
// The lines of one product in the period (held bills left out) with the
// bill's date, of the cashier (exact name, "" every one); newest first.
BoundSql productLinesSql(const QString &gSn, const QString &from, const QString &until, const QString &cashier);

// The till's ranking over the ledger rows it marked (gl_fdmc "99") of sales
// and returns, which net against each other (wholesale rows never count):
// sl, zje, lr and lrl (margin in percent of zje, 2 places; 0 for no sales).
// By product (g_sn, gname; the key on code, name and short code; by code),
// by cashier (a_name, a_sn; the exact cashier or all; best margin first) or
// by class (gc_sn, gcname; the class and every class below it, each its own
// row, "" all; best margin first).
enum class RankingBy { Product, Cashier, ProductClass };
BoundSql rankingSql(RankingBy by, const QString &from, const QString &until, const QString &filter);

} // namespace pos
