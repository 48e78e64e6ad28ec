/*
 * Builds the ledger window's three queries over jxc_xjyh from one JournalFilter. Each optional
 * condition appends its text and its bound values in the same order, so the placeholders and
 * Params stay aligned. Pending and detail lists differ only in xj_chk and sort order. The summary
 * joins per-account sums for the period with each account's balance after its last audited row
 * before the period's end.
 */
#include "accounts/cash_journal_queries.h"
#include "base/text_safe.h"
#include "ui/dataset.h"
#include "ui/date_ranges.h"

namespace {

QString accountCond(const JournalFilter &f, Params &p, const QString &col = QStringLiteral("xj_kmmc"))
{
    // An empty account or kAllAccounts adds neither a condition nor a parameter; col names the
    // column tested.
    if (f.account.isEmpty() || f.account == kAllAccounts) return {};
    p << f.account;
    return QStringLiteral(" and ") + col + QStringLiteral("=? ");
}

QString keyCond(const JournalFilter &f, Params &p)
{
    // An empty key after trimming adds nothing. Otherwise one %key% pattern is pushed for each of
    // the four columns, so a key of 12 matches any number, kind, counterparty or note containing
    // 12.
    const QString k = sqlSafe(f.key.trimmed());
    if (k.isEmpty()) return {};
    const QString like = QLatin1Char('%') + k + QLatin1Char('%');
    p << like << like << like << like;
    return QStringLiteral(" and (gl_djh like ? or xj_dlx like ? or ghs_name like ? or xj_note like ?) ");
}

void openList(Dataset &q, const JournalFilter &f, const char *chk, const char *order)
{
    // The upper bound is exclusive and set at the day after `to`, so a row stamped at any time on
    // the last day is kept.
    Params p{f.from, DateRange::dayAfter(f.to)};
    // chk is written into the text from the two fixed literals below; only dates and filter values
    // are bound.
    QString sql = QStringLiteral("select * from jxc_xjyh where xj_chk='%1' and xj_rq>=? and xj_rq<? ").arg(QLatin1String(chk));
    sql += accountCond(f, p);
    sql += keyCond(f, p);
    sql += QLatin1String(order);
    q.open(sql, p);
}

} // namespace

void openPendingVouchers(Dataset &q, const JournalFilter &f) { openList(q, f, "0", " order by id desc"); }

void openJournalDetail(Dataset &q, const JournalFilter &f) { openList(q, f, "1", " order by xj_kmmc,xj_rq,id"); }

void openJournalSummary(Dataset &q, const JournalFilter &f)
{
    const QString end = DateRange::dayAfter(f.to);
    Params p{f.from, end};
    QString sql = QStringLiteral("select m.xj_kmmc,m.sfje,n.ljje from (select xj_kmmc,sum(xj_je) as sfje from jxc_xjyh "
                                 "where xj_chk='1' and xj_rq>=? and xj_rq<?");
    sql += accountCond(f, p);
    sql += keyCond(f, p);
    sql += QStringLiteral("group by xj_kmmc) m left outer join (select xj_kmmc,xj_ljje as ljje from jxc_xjyh "
                          "where xj_chk='1' and id in (select max(x.id) as rowid from jxc_xjyh x,"
                          "(select max(xj_rq) as kdrq,xj_kmmc from jxc_xjyh where xj_chk='1' and xj_rq<? ");
    // end is pushed again for the balance subquery, which has no lower bound and no key condition:
    // an account's last audited row may lie before the period.
    p << end;
    sql += accountCond(f, p);
    // Among an account's rows on its latest date, the highest id stands for its last row.
    sql += QStringLiteral("group by xj_kmmc) y where x.xj_chk='1' and x.xj_kmmc=y.xj_kmmc and x.xj_rq=y.kdrq "
                          "group by x.xj_kmmc)) n on m.xj_kmmc=n.xj_kmmc order by m.xj_kmmc");
    q.open(sql, p);
}
