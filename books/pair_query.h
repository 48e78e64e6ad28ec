#pragma once
// The query over a trading kind and its return kind together (purchase
// receipts with purchase returns, sales with sales returns): the audited
// documents of both in one list (the trading kind first on a day), the
// summary by product and the posted ledger rows of a period, narrowed by
// kind (either kind's movement flag, or "qk": the documents with an open
// balance), the date compared (made or audited), the partner and key typed,
// the advanced filter (warehouse, operator, product class) and the
// warehouse binding. Tables, columns and flags come from the two kinds'
// registry rows; periods are half-open; every value is bound.
#include "base/sql_conn.h"

#include <QString>

struct DocKind;

namespace pairq {

// What the two kinds' query differs in beyond their registry rows.
struct Pair {
    const char *forward, *back; // the prefixes: "CJ", "CT"
    // The key also searches the documents' second number (原始单号) and
    // the partner's telephone.
    bool keyByNumber2 = false;
    bool keyByTelephone = false;
    // The ledger rows also carry the partner's address, contact and
    // telephone, the margin lr and the margin rate lrl.
    bool lineMargins = false;
};

struct Filter {
    QString type;             // "", a kind's flag ("cj", "ct"), "qk"
    bool byCheckDate = false; // 审核日期 instead of 开单日期
    bool descending = true;   // 倒序
    QString from, toExclusive;
    QString partner, key;     // as typed (sqlSafe applied by the caller; "" none)
    QString ckSn, operatorName, classSn; // the advanced filter ("" none)
    bool ownWarehouses = false;
};

// The documents: djh (also gl_djh), rq, yfje, sfje, wfje, yhje, hkje,
// gtype (the kind's cash text), dnote, dsort ("1" trading, "2" return),
// checker, chkrq, u_sn, u_name, a_name, ck_sn, ck_name, the partner's code,
// name and short code (and telephone) under their own names, and the
// trading header's own columns gl_djh2, ht_sn and <cols>_th, _yf, _bzf,
// _yffs, _lr where it has them (the return's, else '' or 0).
QString documentsSql(const Pair &p, const Filter &f, Params &ps);
QString summarySql(const Pair &p, const Filter &f, Params &ps);
QString linesSql(const Pair &p, const Filter &f, Params &ps);
// The ledger rows of one product of the summary.
QString productLinesSql(const Pair &p, const QString &gSn, const Filter &f, Params &ps);

// The refusal of a whole return of a document that is not of the trading
// kind ("" none).
QString wholeReturnKindRefusal(const Pair &p, const QString &no);

} // namespace pairq
