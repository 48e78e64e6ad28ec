/*
 * Holds the routines pending documents of every kind share: header totals, removal of a document
 * or of one line, checks of line numbers, and the audit frame checkDoc. Each routine that writes
 * first reads the header's number and runs repairDuplicateDocNo outside its transaction, then
 * reads the header again inside a Transaction, because the repair may give the header another
 * number or remove it. Totals and removals touch only headers still pending (status 0).
 */
#include "engine/doc_pending.h"
#include "base/numbers.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "engine/fix_doc_no.h"
#include "engine/line_numbers.h"

#include <limits>

namespace docs {

namespace {
// Text that does not parse, blank text included, counts as 0.
double sumOf(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

bool auditedUnder(const DocKind &k, const QString &no)
{
    return !queryScalar(QStringLiteral("select 1 from %1 where %2=? and %3=1 limit 1").arg(L(k.header), L(k.number), L(k.status)), {no})
                .isEmpty();
}

// The totals of the pending header `id` under number `no`.
void writeTotals(const DocKind &k, qint64 id, const QString &no, bool keepPaid)
{
    // A kind without a line amount or a payable column gets no totals.
    const QString zje = lineColumnIf(k, "zje"), yf = headerColumnIf(k, "yfje"), sf = headerColumnIf(k, "sfje");
    if (zje.isEmpty() || yf.isEmpty()) return;
    const QString sum = QStringLiteral("select sum(%1) from %2 where %3%4=?").arg(zje, L(k.lines));
    // Payable sums every line except kDiscountGoods, while paid sums them all. For example, lines
    // of 100 and 30 with a discount line of -10 give payable 130 and paid 120.
    double pay = roundTotal(sumOf(queryScalar(sum.arg(QStringLiteral("g_sn<>? and "), L(k.number)), {kDiscountGoods, no})));
    double paid = roundTotal(sumOf(queryScalar(sum.arg(QString(), L(k.number)), {no})));
    // Returns keep their header money negative, their lines positive.
    if (k.negativeAmounts) {
        pay = -pay;
        paid = -paid;
    }
    // An audited header keeps the amounts it was posted with.
    const QString pending = QStringLiteral(" where id=? and ifnull(%1,0)=0").arg(L(k.status));
    const QString jsfs = headerColumnIf(k, "jsfs");
    // When jsfs reads '1' and keepPaid is set, or when the kind has no paid column, only the
    // payable is written; otherwise both are written.
    const bool credit = !jsfs.isEmpty() &&
                        queryScalar(QStringLiteral("select %1 from %2").arg(jsfs, L(k.header)) + pending, {id}) == QLatin1String("1");
    if ((credit && keepPaid) || sf.isEmpty())
        execSql(QStringLiteral("update %1 set %2=?").arg(L(k.header), yf) + pending, {pay, id});
    else
        execSql(QStringLiteral("update %1 set %2=?,%3=?").arg(L(k.header), yf, sf) + pending, {pay, paid, id});
}
} // namespace

QString headerNumber(const DocKind &k, qint64 headerId)
{
    return queryScalar(QStringLiteral("select %1 from %2 where id=?").arg(L(k.number), L(k.header)), {headerId});
}

QString updatePendingTotals(const DocKind &k, qint64 headerId, bool keepPaid)
{
    const QString before = headerNumber(k, headerId);
    if (before.isEmpty()) return QString();
    repairDuplicateDocNo(k, before);
    Transaction tx(db());
    // The number is read again after the repair, and an empty number writes no totals and returns
    // "".
    const QString no = headerNumber(k, headerId);
    if (!no.isEmpty()) writeTotals(k, headerId, no, keepPaid);
    tx.commit();
    return no;
}

QString deletePending(const DocKind &k, qint64 headerId, const std::function<void(qint64)> &extra)
{
    const QString before = headerNumber(k, headerId);
    if (before.isEmpty()) return QString();
    repairDuplicateDocNo(k, before);
    Transaction tx(db());
    const ResultSet rs = openSelect(QStringLiteral("select %1,ifnull(%2,0) from %3 where id=?").arg(L(k.number), L(k.status), L(k.header)),
                                    {headerId});
    if (rs.rowCount() == 0 || rs.text(0, 1) == QLatin1String("1")) {
        // Gone, or audited meanwhile (a pending copy of an audited document
        // goes with the repair).
        if (rs.rowCount() || auditedUnder(k, before)) return QStringLiteral("该单据已被审核，不能删除！");
        return QString();
    }
    const QString no = rs.text(0, 0);
    // extra runs inside the transaction before the rows go, so it can still read them by id, and
    // whatever it writes rolls back with a failure.
    if (extra) extra(headerId);
    execSql(QStringLiteral("delete from %1 where id=?").arg(L(k.header)), {headerId});
    // The lines go by the number read inside the transaction, which the repair may have changed
    // from `before`.
    execSql(QStringLiteral("delete from %1 where %2=?").arg(L(k.lines), L(k.number)), {no});
    writeLog(QStringLiteral("删除") + k.nameText() + QStringLiteral("：") + no);
    tx.commit();
    return QString();
}

QString deletePendingLine(const DocKind &k, qint64 headerId, qint64 lineId, bool keepPaid)
{
    const QString before = headerNumber(k, headerId);
    if (before.isEmpty()) return QStringLiteral("该单据已被删除，不能修改！");
    repairDuplicateDocNo(k, before);
    Transaction tx(db());
    const QString no = headerNumber(k, headerId);
    // A number that vanished in the repair falls back to the former one, so the refusal check
    // still has a number to test.
    if (const QString refusal = pendingLineRefusal(k, no.isEmpty() ? before : no, lineId); !refusal.isEmpty()) return refusal;
    execSql(QStringLiteral("delete from %1 where id=?").arg(L(k.lines)), {lineId});
    // Removing the last line takes the pending header with it; otherwise the totals are rewritten
    // from the remaining lines.
    if (queryScalar(QStringLiteral("select 1 from %1 where %2=? limit 1").arg(L(k.lines), L(k.number)), {no}).isEmpty()) {
        execSql(QStringLiteral("delete from %1 where id=? and ifnull(%2,0)=0").arg(L(k.header), L(k.status)), {headerId});
        writeLog(QStringLiteral("因删除单据的所有商品而删除") + k.nameText() + QStringLiteral("：") + no);
    } else {
        writeTotals(k, headerId, no, keepPaid);
    }
    tx.commit();
    return QString();
}

QString linesRefusal(const DocKind &k, const QString &docNo)
{
    const BoundSql q = entryLines(k, docNo);
    const ResultSet rs = openSelect(q.sql, q.params);
    // A number that could not be stored is NULL: it is no number either.
    const auto value = [&rs, &k](int r, const char *suffix) {
        const QString c = lineColumnIf(k, suffix);
        if (c.isEmpty()) return 0.0;
        const int i = rs.col(c);
        return rs.isNull(r, i) ? std::numeric_limits<double>::quiet_NaN() : rs.num(r, i);
    };
    const auto amount = [&rs, &k](int r, const char *suffix) {
        const QString c = lineColumnIf(k, suffix);
        return c.isEmpty() ? 0.0 : rs.num(r, c);
    };
    double sl = 0, zsl = 0, zje = 0, je = 0;
    for (int r = 0; r < rs.rowCount(); ++r) {
        // Rows are numbered from 1 in the message, and the first bad line stops the check before
        // the totals are checked.
        const QString bad = lineNumbersRefusal(r + 1, {{"数量", value(r, "sl")},
                                                       {"数量", value(r, "zsl")},
                                                       {"单价", value(r, "dj")},
                                                       {"金额", amount(r, "zje")},
                                                       {"金额", amount(r, "je")}});
        if (!bad.isEmpty()) return bad;
        sl += value(r, "sl");
        zsl += value(r, "zsl");
        zje += amount(r, "zje");
        je += amount(r, "je");
    }
    return totalsRefusal({{"合计数量", sl}, {"合计数量", zsl}, {"合计金额", zje}, {"合计金额", je}});
}

AuditOutcome checkDoc(const DocKind &k, qint64 headerId, const QString &docNo, const std::function<void()> &before,
                 const std::function<QString(qint64, const QString &)> &audit)
{
    // A number with no lines counts as nothing to audit and returns the default outcome.
    if (queryScalar(QStringLiteral("select id from %1 where %2=? limit 1").arg(L(k.lines), L(k.number)), {docNo}).isEmpty())
        return {};
    // The owner is read before the repair, which may renumber or remove this header.
    const QString owner = queryScalar(QStringLiteral("select a_name from %1 where id=? and %2=?").arg(L(k.header), L(k.number)),
                                      {headerId, docNo});
    repairDuplicateDocNo(k, docNo);
    // The operator's copy of a document he audited already went with the repair.
    if (!owner.isEmpty() && headerNumber(k, headerId).isEmpty() &&
        !queryScalar(QStringLiteral("select 1 from %1 where %2=? and %3=1 and a_name=? limit 1").arg(L(k.header), L(k.number), L(k.status)),
                     {docNo, owner})
             .isEmpty())
        return {};
    // The repair ran outside; from here `before` and `audit` share one transaction, committed only
    // when audit returns "".
    Transaction tx(db());
    if (before) before();
    const QString refusal = audit(headerId, docNo);
    if (!refusal.isEmpty()) return AuditOutcome::refusedWith(refusal); // rolled back with what `before` wrote
    tx.commit();
    return {};
}

} // namespace docs
