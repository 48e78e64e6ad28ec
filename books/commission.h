#pragma once
// Salesmen's commission over a period: the salesman scheme on the staff
// record (u_tcfs 0: u_tc percent of the sales money received; 1: u_tc
// percent of the gross profit above u_zdlr per unit) and the goods scheme on
// the product (g_tclb 1: g_tc per piece, 2: g_tc percent of the amount, 3:
// g_tc percent of the gross profit). A product with a goods scheme earns only
// through it: its sales are taken out of the salesman's base.
//
// The profit per unit is taken at the discounted price (gl_dj x gl_dzl),
// for the minimum-profit gate and the commissionable profit alike.
//
// Summary and detail are read from the same sources (receivables of audited
// sales and sales returns, their lines, the ledger's xs and xt rows), so they
// agree line for line; neither writes a scratch row. The till's commission
// report reads the summary with its own options.
#include "books/bound_sql.h"

#include <QString>

// Kind codes of the summary rows.
inline const QString kCommissionSales = QStringLiteral("1001");     // 业务员按销售额提成
inline const QString kCommissionUnpaid = QStringLiteral("1002");    // 业务员按销售额提成欠款
inline const QString kCommissionProfit = QStringLiteral("2001");    // 业务员按利润提成
inline const QString kCommissionPiece = QStringLiteral("3001");     // 商品按件提成
inline const QString kCommissionAmount = QStringLiteral("4001");    // 商品按金额提成
inline const QString kCommissionGoodsProfit = QStringLiteral("5001"); // 商品按利润提成

// Which kinds are built: the index of the kind selector.
enum class CommissionKinds { All = 0, SalesMoney = 1, SalesProfit = 2, Piece = 3, Amount = 4, GoodsProfit = 5 };

struct CommissionQuery {
    QString from;     // "yyyy-MM-dd"
    QString until;    // the day after the last day, excluded
    QString salesman; // u_sn; empty: every salesman
    CommissionKinds kinds = CommissionKinds::All;
    bool giftsExcluded = false;   // 赠品不参与提成: gift rows leave the profit, piece and goods-profit kinds
    // The till's extra profit rows: the discount pseudo-product's and the
    // gifts' sales profit, whatever the minimum profit (each row once: those
    // the minimum let through already count).
    bool pseudoAndGiftProfit = false;
};

// One row per salesman and kind, ordered by salesman code and kind:
// g_sn (salesman code), hz_txt1 (name), hz_txt2 (kind label), hz_flag (kind
// code), hz_kc (sales amount), hz_kczje (commissionable amount), hz_rksl
// (gross profit), hz_rkzje (commissionable profit), hz_cksl (commissionable
// quantity), hz_ckzje (commission), hz_glkc (minimum profit per unit),
// hz_glkczje (rate in percent). An unpaid-part row whose commission is 0 is
// left out.
BoundSql commissionSummarySql(const CommissionQuery &q);

// One row per contributing receivable, line or ledger row, and one unpaid
// row per salesman of the sales-money scheme, ordered by salesman, kind and
// date (newest first): u_sn, u_name, tcfs (label), dsort (kind code), g_sn,
// g_name, dw_name, gg_name, color_name, gl_djh, gl_kdrq, ghs_sn, ghs_name,
// gl_sl, gl_taxdj, gl_zje, gl_lr, gl_cbj, gl_zcb, u_tc, u_zdlr, tcje.
BoundSql commissionDetailSql(const CommissionQuery &q);
