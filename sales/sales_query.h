#pragma once
// The sales document query over audited sales (XS) and sales returns (XT)
// together: the documents (one list of both, sales before returns on a
// day), the summary by product, the posted ledger rows of a period and the
// daily chart, narrowed by kind ("xs", "xt", or "qk": documents with an
// open balance), the date compared (made or audited), the key typed
// (customer, number or note), the advanced filter (warehouse, operator,
// product class) and the warehouse binding. Periods are half-open; every
// value is bound.
#include "books/pair_query.h"

#include <QString>

namespace squery {

using Filter = pairq::Filter; // partner: unused (the key searches the customer)

// The sales and returns on the kit's pair query.
const pairq::Pair &pair();

// The documents: djh (also gl_djh), rq, yfje, sfje, wfje, yhje, hkje, gtype,
// dnote, gl_djh2, ls_th, dsort, ht_sn, checker, chkrq, ls_yf, ls_bzf,
// ls_yffs, ls_lr, kh_sn, kh_name, kh_jm, kh_tele, ck_sn, ck_name, u_sn,
// u_name, a_name.
QString documentsSql(const Filter &f, Params &ps);
QString summarySql(const Filter &f, Params &ps);
// Every ledger row of the period, with the customer's address, contact
// and telephone, the margin lr and the margin rate lrl.
QString linesSql(const Filter &f, Params &ps);
// The ledger rows of one product of the summary.
QString productLinesSql(const QString &gSn, const Filter &f, Params &ps);

// The daily chart: per day (ls_xsrq, "yyyy-MM-dd") the sums xssl, xsje and
// xslr of the sales and returns posted in the period whose number or
// customer holds the key, within the binding (kind, warehouse, operator,
// class and the date compared do not apply).
QString chartSql(const Filter &f, Params &ps);
// The chart of one product: per sales date the quantity, amount and margin
// (against the product's purchase price) of its lines in every sale,
// audited or not, from `from` up to `toDay` ("yyyy-MM-dd"; a sale of that
// day carrying a time is past it).
QString productChartSql(const QString &gSn, const QString &from, const QString &toDay, Params &ps);
// The products of the chart's goods list, in the order of one of its
// columns (g_sn, g_name, gc_name, dw_name, gg_name, color_name, g_bz; any
// other: the products' own order).
QString chartGoodsSql(const QString &orderField = QString(), bool descending = false);

// The refusal of a receipt against a listed document ("" none): a sale
// received, discounted or received later up to its receivable, a return
// refunded down to its (negative) receivable.
inline const QString kNoReceiptNeeded = QStringLiteral("该单据不需要收款！");
QString receiptRefusal(const QString &no, double yfje, double sfje, double yhje, double hkje);

// The refusal of a whole return of a document ("" none): only sales, and a
// sale once.
QString wholeReturnRefusal(const QString &no);

} // namespace squery
