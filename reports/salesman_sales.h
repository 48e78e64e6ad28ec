#pragma once
// What each salesman sold over a period: audited sales and sales returns
// by document with their ledger lines, the ledger's xs and xt rows summed
// per product and salesman with the lines of one product, and the rows one
// by one. The statements only read.
#include "books/bound_sql.h"

#include <QString>

struct SalesmanSalesFilter {
    QString from;          // "yyyy-MM-dd"
    QString until;         // "yyyy-MM-dd", excluded (the day after the last day)
    QString salesmanName;  // "" every salesman
    QString customer;      // kh_sn; "" every customer
    QString warehouseName; // ck_name; "" every warehouse
    QString docType;       // "", "销售单" or "退货单"
    QString key;           // product search as typed
};

// One row per audited sale ("销售付款", dsort "1") and sales return
// ("退货支出", dsort "2") dated in the period: djh, khsn, ck_sn, rq, yfje,
// sfje, wfje, yhje, fktype, u_sn, dnote, aname, gl_djh2, ls_th, khname,
// kh_jm, kh_tele, uname, ckname, dsort, ht_sn, checker, chkrq, hkje,
// ls_yf, ls_bzf, ls_yffs, lr; newest first. The salesman is the header's
// (his name as the staff list has it now).
BoundSql salesmanDocumentsSql(const SalesmanSalesFilter &f);
// The ledger rows of one document in their order: g_sn, g_name, dw_name,
// gg_name, sl, dj, zje, tax, je, taxdj, taxje, cbj, zcb.
BoundSql salesmanDocumentLinesSql(const QString &djh);
// Sales and returns per product and salesman name on the ledger rows (the
// customer, warehouse, type and search do not narrow it): g_sn, g_name,
// dw_name, gg_name, color_name, g_sccs, g_bz, g_kc, sl, zje, lr, je, taxje,
// u_name; by product code and salesman.
BoundSql salesmanGoodsSummarySql(const SalesmanSalesFilter &f);
// The sales and return rows of one product (every salesman unless the
// filter names one), by number: gl_djh, gl_kdrq, dw_name, gl_dj, gl_sl,
// gl_zje, gl_lr, gl_tax, gl_taxdj, gl_je, gl_taxje, gg_name, color_name,
// ghs_name, gl_cbj, gl_zcb.
BoundSql salesmanGoodsLinesSql(const SalesmanSalesFilter &f, const QString &gSn);
// Every sales and return row with all the filters: g_sn, g_name, gl_djh,
// gl_kdrq, dw_name, gl_dj, gl_sl, gl_zje, gl_lr, gg_name, color_name,
// ghs_name, gl_tax, gl_taxdj, gl_je, gl_taxje, u_name, gl_cbj, gl_zcb, lrl
// (margin in percent of gl_je, 2 places); newest first.
BoundSql salesmanGoodsDetailSql(const SalesmanSalesFilter &f);
