/*
 * Reads and updates the tips table jxc_mryt and the start-up flag in jxc_txdisp. mr_state marks
 * with '1' the tip shown last, and mr_rq holds the day it was shown. startTip reads these marks,
 * nextTip and prevTip step by id, and markTipShown rewrites them.
 */
#include "shell/tips.h"
#include "books/data_module.h"

static QString dayText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

static Tip tipOf(const ResultSet &rs, int row = 0)
{
    // A row past the end gives the default Tip: id 0 and empty text.
    if (rs.rowCount() <= row) return {};
    return {rs.text(row, QStringLiteral("id")).toInt(), rs.text(row, QStringLiteral("mr_ts"))};
}

Tip startTip(const QDate &today)
{
    // Sorting on mr_state puts unmarked '0' rows first. Example: with tips 1, 2, 3 and 2 marked,
    // rows come back as 1 then 3. Tip 1 is shown if its date is empty or today, else tip 3.
    const ResultSet rs = openSelect(QStringLiteral("select id,mr_ts,mr_rq from jxc_mryt order by mr_state,id limit 2"));
    if (rs.isEmpty()) return {};
    const QString rq = rs.text(0, QStringLiteral("mr_rq"));
    if (rq.isEmpty() || rq == dayText(today)) return tipOf(rs);
    if (rs.rowCount() > 1) return tipOf(rs, 1);
    return tipOf(openSelect(QStringLiteral("select id,mr_ts from jxc_mryt order by id limit 1")));
}

Tip nextTip(int currentId)
{
    ResultSet rs = openSelect(QStringLiteral("select id,mr_ts from jxc_mryt where id>? order by id limit 1"), {currentId});
    // Past the highest id, this wraps to the lowest; prevTip does the reverse.
    if (rs.isEmpty()) rs = openSelect(QStringLiteral("select id,mr_ts from jxc_mryt order by id limit 1"));
    return tipOf(rs);
}

Tip prevTip(int currentId)
{
    ResultSet rs = openSelect(QStringLiteral("select id,mr_ts from jxc_mryt where id<? order by id desc limit 1"), {currentId});
    if (rs.isEmpty()) rs = openSelect(QStringLiteral("select id,mr_ts from jxc_mryt order by id desc limit 1"));
    return tipOf(rs);
}

void markTipShown(int id, bool showAtStart, const QDate &today)
{
    // The two updates and the flag write share one transaction, so they commit together.
    Transaction tx(db());
    execSql(QStringLiteral("update jxc_mryt set mr_state='0'"));
    execSql(QStringLiteral("update jxc_mryt set mr_state='1',mr_rq=? where id=?"), {dayText(today), id});
    setTipsShownAtStart(showAtStart);
    tx.commit();
}

bool tipsShownAtStart() { return queryScalar(QStringLiteral("select t_mryt from jxc_txdisp")) == QLatin1String("1"); }

void setTipsShownAtStart(bool on)
{
    execSql(QStringLiteral("update jxc_txdisp set t_mryt=?"), {on ? QStringLiteral("1") : QStringLiteral("0")});
}
