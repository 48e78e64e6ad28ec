#pragma once
// The movement statistics: stock-ledger rows (jxc_goodslist) of chosen kinds
// over a period with their counterparty, for the inbound, outbound and
// return statistics, the shipment and receipt statements, the shipment cost
// and the sales margin. The windows tell the statements apart by data (their
// kinds, key columns, joins); nothing is written, so two workstations never
// share a result.
#include "books/bound_sql.h"

#include <QString>
#include <QStringList>

// What one search asks for. A period is half-open: from the start of `from`
// to the start of `until` (the day after the last day shown), so a movement
// at 23:59:30 of the last day is inside.
struct MovementQuery {
    QString from;  // "yyyy-MM-dd"
    QString until; // "yyyy-MM-dd", excluded
    // Kinds (gl_flag) whose counterparty is a trading partner (customer or
    // supplier), and those whose counterparty is a department.
    QStringList tradeKinds;
    QStringList deptKinds;
    // The counterparty: "" every one of the kinds above; "d" + de_sn a
    // department (its kinds only); any other code a trading partner.
    QString partner;
    QString classCode; // gc_sn of the product's class; a class takes its sub-classes; "" every class
    QString warehouse; // ck_sn; "" every warehouse (the operator's own when bound)
    QString key;       // as typed; trimmed and made SQL-safe here
    // The columns the key is looked for in ("a.g_sn", "a.g_name" ...); an
    // expression may limit one to some kinds.
    QStringList keyColumns;
    QString handler;   // u_name matched exactly; "" no condition
    // Only rows whose product still exists (the product and class joins are
    // inner), and rows of these kinds only when their customer still exists.
    bool needProduct = true;
    QStringList needCustomerFor;
    // "order by a.id desc" (latest posted first) instead of date descending, id.
    bool latestFirst = false;
};

// The rows: the ledger columns the windows read (id, gl_flag, gl_djh ...) and gc_name, g_bz, g_sccs of the
// product, kh_address, kh_tele, z_name of a sale's or return's customer,
// the cost under the names the windows read (zje and glcbj: gl_zcb), the
// profit xslr (gl_lr) and the margin rate lrl (profit × 100 / amount, 0 for
// an amount of 0). Only rows of documents (gl_djh not empty).
BoundSql movementRowsSql(const MovementQuery &q);

// The shipment cost summary: one row per product and counterparty (its code
// and side: a customer for sales, a department for requisitions, never
// merged by name), ghs_sn, gl_flag, ghs_name, g_sn, g_name, gc_name,
// dw_name, gg_name, color_name, zsl (quantity) and zje (cost); ordered by
// product code. The key is not used.
BoundSql shipmentCostSummarySql(const MovementQuery &q);

// The sales margin summary: one row per product and customer still present,
// kh_name, kh_address, kh_tele, g_sn, g_name, gc_name, dw_name, gg_name,
// color_name, ghs_sn, zsl, zje (amount), glzcb (cost), zlr (profit) and lrl
// (summed profit × 100 / summed amount, 0 when the amount is 0); ordered by
// product code descending.
BoundSql salesMarginSummarySql(const MovementQuery &q);
