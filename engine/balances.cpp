/*
 * Keeps running balances in three ledgers: jxc_ysyfk, jxc_fpdjb (rows with fp_check<>0) and
 * jxc_xjyh (rows with xj_chk='1'). Each recalc opens a transaction and calls walkBalance.
 * walkBalance takes the balance of the last row before the date, then adds each later row's
 * increment in date-then-id order. It rewrites only the stored balances that differ. The get
 * functions read a stored balance back as text. recalcYsyfk also copies the final balance onto the
 * customer or supplier record.
 */
#include "engine/balances.h"
#include "base/fast_sql.h"
#include "engine/post_env.h"
#include "books/data_module.h"
#include "base/numbers.h"
#include "base/refusal.h"

namespace {

// No earlier row reads as a zero balance.
QString orZero(const QString &s) { return s.isEmpty() ? QStringLiteral("0") : s; }

// An empty or "0" id means the Before lookups apply no id bound.
bool hasId(const QString &id) { return !id.isEmpty() && id != QLatin1String("0"); }

// One running-balance ledger: the statements of its walk.
struct LedgerDef {
    const char *start;  // balance before the date: partner..., date
    const char *rows;   // rows from the date on: id, increment, stored balance
    const char *update; // balance, id
    const char *what;   // the balance as a refusal names it
};

// A row's increment is k_qcje + k_yfje - k_sfje, with nulls counted as 0. Rows are picked by
// k_type, then k_ghskh.
const LedgerDef kYsyfk = {
    "select k_ljje from jxc_ysyfk where k_type=? and k_ghskh=? and k_rq<? order by k_rq desc,id desc limit 1",
    "select id,ifnull(k_qcje,0)+ifnull(k_yfje,0)-ifnull(k_sfje,0),k_ljje from jxc_ysyfk "
    "where k_type=? and k_ghskh=? and k_rq>=? order by k_rq,id",
    "update jxc_ysyfk set k_ljje=? where id=?", "累计欠款"};
const LedgerDef kFpdjb = {
    "select fp_ljje from jxc_fpdjb where fp_check<>0 and fp_type=? and fp_ghskh=? and fp_rq<? "
    "order by fp_rq desc,id desc limit 1",
    "select id,ifnull(fp_qcje,0)+ifnull(fp_yfje,0)-ifnull(fp_kpje,0),fp_ljje from jxc_fpdjb "
    "where fp_check<>0 and fp_type=? and fp_ghskh=? and fp_rq>=? order by fp_rq,id",
    "update jxc_fpdjb set fp_ljje=? where id=?", "累计发票金额"};
const LedgerDef kXjyh = {
    "select xj_ljje from jxc_xjyh where xj_chk='1' and xj_kmmc=? and xj_rq<? order by xj_rq desc,id desc limit 1",
    "select id,ifnull(xj_je,0),xj_ljje from jxc_xjyh where xj_chk='1' and xj_kmmc=? and xj_rq>=? order by xj_rq,id",
    "update jxc_xjyh set xj_ljje=? where id=?", "账户余额"};

// Walks the ledger selected by `keys` (kind and partner, or the account)
// from `date` on; returns the last balance. A balance that would pass the
// storable range is refused (Refusal) before the walk writes anything; the
// caller's transaction then leaves the ledger as it was.
double walkBalance(const LedgerDef &def, const QList<QByteArray> &keys, const QByteArray &date)
{
    Connection &c = db();
    double bal = 0;
    {
        FastStmt st(c, def.start);
        // The keys bind first, in order, then the date, matching the placeholders. With no earlier
        // row the start stays 0.
        int i = 1;
        for (const QByteArray &k : keys) st.bind(i++, k);
        st.bind(i, date);
        if (st.step()) bal = st.num(0);
    }
    // All rows are read before any update runs, so the select is finished before its table is
    // written.
    struct Row { qint64 id; double inc, old; bool null; };
    std::vector<Row> rows;
    {
        FastStmt st(c, def.rows);
        int i = 1;
        for (const QByteArray &k : keys) st.bind(i++, k);
        st.bind(i, date);
        while (st.step()) rows.push_back({st.int64(0), st.num(1), st.num(2), st.isNull(2)});
    }
    {
        // A dry pass checks every running value before anything is written, so a refusal leaves no
        // half-walked ledger. E.g. start 100 with increments +50 and -30 checks 150, then 120.
        double b = bal;
        for (const Row &r : rows) {
            b += r.inc;
            if (const QString bad = impossibleNumber(b, QString::fromUtf8(def.what)); !bad.isEmpty())
                throw Refusal(bad + QStringLiteral("，不能保存！"));
        }
    }
    FastStmt upd(c, def.update);
    for (const Row &r : rows) {
        bal += r.inc;
        // A stored balance that already equals the new one is skipped. A null stored balance is
        // always written, even when the new balance is 0.
        if (!r.null && r.old == bal) continue; // already right
        upd.reset();
        upd.bind(1, bal).bind(2, r.id);
        upd.run();
    }
    return bal;
}

} // namespace

QString getYsyfkLjjeBefore(const QString &partner, const QString &kind, const QString &id, const QString &date)
{
    // With an id, only rows below that id count, whatever their date. The latest of them, by date
    // then id, gives the balance.
    if (hasId(id))
        return orZero(queryScalar(QStringLiteral("select k_ljje from jxc_ysyfk where k_type=? and k_ghskh=? and k_rq<=? "
                                                 "and id<? order by k_rq desc,id desc limit 1"),
                                  {kind, partner, date, id.toLongLong()}));
    return orZero(queryScalar(QStringLiteral("select k_ljje from jxc_ysyfk where k_type=? and k_ghskh=? and k_rq<=? "
                                             "order by k_rq desc,id desc limit 1"),
                              {kind, partner, date}));
}

QString getYsyfkLjje(const QString &partner, const QString &kind)
{
    const QString v = queryScalar(QStringLiteral("select k_ljje from jxc_ysyfk where k_type=? and k_ghskh=? "
                                                 "order by k_rq desc,id desc limit 1"),
                                  {kind, partner});
    // Only this getter rounds, to postenv::totalDecimals(); with no row it still gives a plain
    // "0".
    if (v.isEmpty()) return QStringLiteral("0");
    return roundText(v.toDouble(), postenv::totalDecimals());
}

void recalcYsyfk(const QString &partner, const QString &kind, const QString &date)
{
    Transaction tx(db());
    const double bal = walkBalance(kYsyfk, {kind.toUtf8(), partner.toUtf8()}, date.toUtf8());
    // Only kinds "kh" and "ghs" update a partner record, inside the same transaction as the walk.
    // Any other kind recomputes the ledger alone.
    if (kind == QLatin1String("kh"))
        execSql(QStringLiteral("update jxc_khxx set kh_lwje=? where kh_sn=?"), {bal, partner});
    else if (kind == QLatin1String("ghs"))
        execSql(QStringLiteral("update jxc_ghsxx set ghs_lwje=? where ghs_sn=?"), {bal, partner});
    tx.commit();
}

QString getFpdjbLjjeBefore(const QString &partner, const QString &kind, const QString &id, const QString &date)
{
    // The same lookup as getYsyfkLjjeBefore, limited to rows with fp_check<>0.
    if (hasId(id))
        return orZero(queryScalar(QStringLiteral("select fp_ljje from jxc_fpdjb where fp_check<>0 and fp_type=? and "
                                                 "fp_ghskh=? and fp_rq<=? and id<? order by fp_rq desc,id desc limit 1"),
                                  {kind, partner, date, id.toLongLong()}));
    return orZero(queryScalar(QStringLiteral("select fp_ljje from jxc_fpdjb where fp_check<>0 and fp_type=? and "
                                             "fp_ghskh=? and fp_rq<=? order by fp_rq desc,id desc limit 1"),
                              {kind, partner, date}));
}

void recalcFpdjb(const QString &partner, const QString &kind, const QString &date)
{
    Transaction tx(db());
    // The final balance is not copied elsewhere; only the ledger rows are rewritten.
    walkBalance(kFpdjb, {kind.toUtf8(), partner.toUtf8()}, date.toUtf8());
    tx.commit();
}

QString getXjyhLjje(const QString &account)
{
    return orZero(queryScalar(
        QStringLiteral("select xj_ljje from jxc_xjyh where xj_chk='1' and xj_kmmc=? order by xj_rq desc,id desc limit 1"),
        {account}));
}

void recalcXjyh(const QString &account, const QString &date)
{
    Transaction tx(db());
    walkBalance(kXjyh, {account.toUtf8()}, date.toUtf8());
    tx.commit();
}
