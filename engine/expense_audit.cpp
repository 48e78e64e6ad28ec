/*
 * Audits, cancels and deletes the expense or income records of jxc_yyfy kept under one number.
 * Each entry refuses numbers that are not its own records before opening a transaction, then
 * checks the rows again inside it. The audit marks the pending rows audited and, unless the
 * account is kNoAccount, writes one cash journal row from the first pending row and recalculates
 * that account. The cancel marks the audited rows pending, deletes the number's cash rows and
 * recalculates every account they were on. The delete removes the pending rows only while no row
 * under the number is audited.
 */
#include "engine/expense_audit.h"
#include "engine/balances.h"
#include "engine/cash_kinds.h"
#include "engine/post_docs.h"
#include "books/data_module.h"
#include "books/login_state.h"

namespace {
// Refuses any number isExpenseRecordNo rejects, before a transaction opens.
void requireOwn(const QString &djh)
{
    if (!isExpenseRecordNo(djh)) throw PostingRefused(kOnlyOwnRecords);
}

// Two operators' unaudited records under one number: neither may be touched.
void requireUnshared(const QString &djh)
{
    // Counts distinct operators among the pending rows, with a null name counted as ''. For
    // example, rows saved by A and by B give 2, and the number is refused.
    if (db().scalar(QStringLiteral("select count(distinct coalesce(a_name,'')) from jxc_yyfy where gl_djh=? and fy_chk='0'"),
                    {djh}).toInt() > 1)
        throw PostingRefused(kRecordNumberShared.arg(djh));
}
} // namespace

bool auditExpenseRecord(const QString &djh)
{
    requireOwn(djh);
    Transaction tx(db());
    // Checked inside the transaction, so a row saved meanwhile is seen before anything is written.
    requireUnshared(djh);
    // Only the first pending row (lowest id) supplies the flag, date, amount, account and names
    // for the cash row.
    const ResultSet r = db().select(
        QStringLiteral("select a.fy_flag,a.fy_rq,a.fy_je,a.fy_kmmc,a.fy_note,b.u_name,c.de_name from jxc_yyfy a "
                       "left join jxc_user b on a.u_sn=b.u_sn left join jxc_dept c on a.de_sn=c.de_sn "
                       "where a.gl_djh=? and a.fy_chk='0' order by a.id limit 1"),
        {djh});
    if (r.isEmpty()) return false;
    const QString account = r.text(0, "fy_kmmc"), date = r.text(0, "fy_rq");
    db().exec(QStringLiteral("update jxc_yyfy set fy_chk='1' where gl_djh=? and fy_chk='0'"), {djh});
    // kNoAccount writes no cash row and recalculates nothing.
    if (account != kNoAccount) {
        // Flag '1' writes a payment; any other flag writes an income receipt.
        const QString kind = r.text(0, "fy_flag") == QLatin1String("1") ? QStringLiteral("费用付款")
                                                                        : QStringLiteral("收入收款");
        db().exec(QStringLiteral("insert into jxc_xjyh (gl_djh,xj_rq,xj_chk,xj_dlx,u_name,xj_je,xj_ljje,xj_kmmc,"
                                 "ghs_name,ghs_sn,ck_name,xj_note,a_name) values (?,?,'1',?,?,?,0,?,?,'','',?,?)"),
                  {djh, date, kind, r.text(0, "u_name"), r.num(0, "fy_je"), account, r.text(0, "de_name"),
                   r.text(0, "fy_note"), adminName});
        // Recalculates the account's balances from the record's date on.
        recalcXjyh(account, date);
    }
    tx.commit();
    return true;
}

bool cancelExpenseRecord(const QString &djh)
{
    requireOwn(djh);
    Transaction tx(db());
    requireUnshared(djh);
    const ResultSet r = db().select(
        QStringLiteral("select fy_rq,fy_kmmc from jxc_yyfy where gl_djh=? and fy_chk='1' and fy_flag in ('1','2') "
                       "order by id limit 1"),
        {djh});
    // Only audited rows with flag 1 or 2 qualify; without one, the cancel returns false and
    // changes nothing.
    if (r.isEmpty()) return false;
    db().exec(QStringLiteral("update jxc_yyfy set fy_chk='0' where gl_djh=? and fy_chk='1'"), {djh});
    // The record's cash row: by number, on whatever account it was written
    // (the record's account may not name one any more).
    const ResultSet rows =
        db().select(QStringLiteral("select xj_kmmc,min(xj_rq) from jxc_xjyh where gl_djh=? group by xj_kmmc"), {djh});
    // The accounts and their earliest dates are read before this delete, so each account can be
    // recalculated afterwards.
    db().exec(QStringLiteral("delete from jxc_xjyh where gl_djh=?"), {djh});
    for (int i = 0; i < rows.rowCount(); ++i) recalcXjyh(rows.text(i, 0), rows.text(i, 1));
    tx.commit();
    return true;
}

bool deletePendingRecord(const QString &djh)
{
    requireOwn(djh);
    Transaction tx(db());
    // Any audited row under the number refuses the whole delete.
    if (!db().scalar(QStringLiteral("select id from jxc_yyfy where gl_djh=? and fy_chk='1' limit 1"), {djh}).isEmpty())
        throw PostingRefused(kRecordAuditedMeanwhile);
    const int n = db().exec(QStringLiteral("delete from jxc_yyfy where gl_djh=? and fy_chk='0'"), {djh});
    tx.commit();
    // False when no pending row was there to delete.
    return n > 0;
}
