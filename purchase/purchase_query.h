#pragma once
// The purchase query over audited receipts (CJ) and returns (CT) together:
// the documents (one list of both, receipts before returns on a day), the
// summary by product and the posted ledger rows of a period, narrowed by
// kind ("cj", "ct", or "qk": documents with an open balance), the date
// compared (made or audited), the supplier and key typed, the advanced
// filter (warehouse, operator, product class) and the warehouse binding.
// Periods are half-open; every value is bound.
#include "base/sql_conn.h"

#include <QString>

namespace pquery {

struct Filter {
    QString type;             // "", "cj", "ct", "qk"
    bool byCheckDate = false; // 审核日期 instead of 开单日期
    bool descending = true;   // 倒序
    QString from, toExclusive;
    QString supplier, key;    // as typed (sqlSafe applied by the caller)
    QString ckSn, operatorName, classSn; // the advanced filter ("" none)
    bool ownWarehouses = false;
};

// The documents: djh, rq, yfje, sfje, wfje, yhje, hkje, gtype, dnote,
// gl_djh2, j_th, dsort, ht_sn, checker, chkrq, j_yf, j_bzf, j_yffs,
// ghs_sn, ghs_name, ghs_jm, ck_sn, ck_name, u_sn, u_name, a_name.
QString documentsSql(const Filter &f, Params &ps);
QString summarySql(const Filter &f, Params &ps);
QString linesSql(const Filter &f, Params &ps);
// The ledger rows of one product of the summary.
QString productLinesSql(const QString &gSn, const Filter &f, Params &ps);

// The refusal of a payment against a listed document ("" none): a receipt
// paid, discounted or paid later up to its payable, a return refunded
// down to its (negative) payable.
inline const QString kNoPaymentNeeded = QStringLiteral("该单据不需要付款！");
QString paymentRefusal(const QString &no, double yfje, double sfje, double yhje, double hkje);

// The refusal of a whole return of a listed document ("" none).
QString wholeReturnRefusal(const QString &no);

} // namespace pquery
