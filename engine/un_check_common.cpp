#include "engine/un_check_common.h"
#include "base/prompter.h"
#include "base/refusal.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "engine/balances.h"
#include "engine/fix_doc_no.h"
#include "engine/ledger_walk.h"
#include "engine/stock_check.h"
#include "engine/stock_rows.h"

namespace uncheck {

void refuse(const QString &text) { throw Refusal(text); }

void requireRight(const QString &module, int position, const QString &name)
{
    if (!hasRight(module, position)) refuse(QStringLiteral("您没有取消审核") + name + QStringLiteral("的权限！"));
}

void requireAuditor(const QString &djh, const QString &checker, const QString &module, int position)
{
    if (roleSn == kAdminRole || checker == adminName || hasRightOf(module, position, checker)) return;
    refuse(QStringLiteral("单据：") + djh + QStringLiteral("，的审核人：") + checker +
           QStringLiteral("\r\n\r\n不允许其他人取消审核！"));
}

void requireNoVeto(const QString &djh)
{
    const QString v = verifyUnCheckDj(djh);
    if (v != QLatin1String("ok")) refuse(v);
}

bool Asking::confirmed(const QString &text) const
{
    return !options.confirm || prompter.yesNo(text, kQuestionCaption);
}

bool Asking::stockAllows(const QString &message) const { return stockMessageAllows(message, prompter); }

QString confirmText(const QString &djh)
{
    return QStringLiteral("您的操作将取消当前选中的已审核单据：") + djh + QStringLiteral("，确认吗？");
}

ResultSet auditedHeader(const DocKind &k, const QString &djh)
{
    return openSelect(QStringLiteral("select * from %1 where %2=1 and gl_djh=? order by id limit 1").arg(L(k.header), L(k.status)),
                      {djh});
}

ResultSet anyHeader(const DocKind &k, const QString &djh)
{
    return openSelect(
        QStringLiteral("select * from %1 where gl_djh=? order by (%2=1) desc,id limit 1").arg(L(k.header), L(k.status)),
        {djh});
}

bool hasLedgerRows(const QString &djh)
{
    return !queryScalar(QStringLiteral("select 1 from jxc_goodslist where gl_djh=? limit 1"), {djh}).isEmpty();
}

bool startReversal(const DocKind &k, const QString &djh)
{
    if (auditedHeader(k, djh).isEmpty() && !hasLedgerRows(djh)) return false;
    repairDuplicateDocNo(k, djh);
    return true;
}

void resetHeader(const DocKind &k, const QString &djh, const QString &extraSet)
{
    execSql(QStringLiteral("update %1 set %2%3=0,%4='',%5='' where gl_djh=?")
                .arg(L(k.header), extraSet.isEmpty() ? QString() : extraSet + QLatin1Char(','), L(k.status),
                     L(k.chkrq), L(k.checker)),
            {djh});
}

void ReverseWalks::walk(const QString &id, const QString &gSn, const QString &ckSn)
{
    const ResultSet row = openSelect(QStringLiteral("select gl_djh,gl_kdrq from jxc_goodslist where id=?"), {id.toLongLong()});
    if (row.isEmpty()) return;
    const QString date = row.text(0, 1);
    const QString key = gSn + QChar(0x1f) + ckSn + QChar(0x1f) + date;
    if (m_done.contains(key)) return;
    // The rows of the document are left out, as recalcGoodsList(id, "1") does.
    if (recalcGoodsListPair(gSn, ckSn, date, row.text(0, 0))) m_done.insert(key);
}

void deleteCashRows(const QString &djh)
{
    const ResultSet acc = openSelect(
        QStringLiteral("select coalesce(xj_kmmc,''),min(coalesce(xj_rq,'')) from jxc_xjyh where gl_djh=? group by 1"), {djh});
    execSql(QStringLiteral("delete from jxc_xjyh where gl_djh=?"), {djh});
    for (int r = 0; r < acc.rowCount(); ++r) recalcXjyh(acc.text(r, 0), acc.text(r, 1));
}

void deleteYsyfkRows(const QString &djh)
{
    const ResultSet led = openSelect(QStringLiteral("select coalesce(k_ghskh,''),coalesce(k_type,''),min(coalesce(k_rq,'')) "
                                                    "from jxc_ysyfk where gl_djh=? group by 1,2"),
                                     {djh});
    execSql(QStringLiteral("delete from jxc_ysyfk where gl_djh=?"), {djh});
    for (int r = 0; r < led.rowCount(); ++r) recalcYsyfk(led.text(r, 0), led.text(r, 1), led.text(r, 2));
}

void deleteInvoiceRows(const QString &djh)
{
    const ResultSet led = openSelect(QStringLiteral("select coalesce(fp_ghskh,''),coalesce(fp_type,''),min(coalesce(fp_rq,'')) "
                                                    "from jxc_fpdjb where gl_djh=? group by 1,2"),
                                     {djh});
    execSql(QStringLiteral("delete from jxc_fpdjb where gl_djh=?"), {djh});
    for (int r = 0; r < led.rowCount(); ++r) recalcFpdjb(led.text(r, 0), led.text(r, 1), led.text(r, 2));
}

UnCheckResult finish(Transaction &tx, const QString &logNote)
{
    writeLog(logNote);
    tx.commit();
    return UnCheckResult::Cancelled;
}

} // namespace uncheck
