#include "engine/un_check_common.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "ui/msg_box.h"
#include "engine/balances.h"
#include "engine/fix_doc_no.h"
#include "engine/ledger_walk.h"
#include "engine/stock_rows.h"

namespace uncheck {

bool rightOk(const QString &module, int position, const QString &name)
{
    if (hasRight(module, position)) return true;
    Msg::info(QStringLiteral("您没有取消审核") + name + QStringLiteral("的权限！"));
    return false;
}

bool auditorOk(const QString &djh, const QString &checker, const QString &module, int position)
{
    if (roleSn == kAdminRole || checker == adminName || hasRightOf(module, position, checker)) return true;
    Msg::info(QStringLiteral("单据：") + djh + QStringLiteral("，的审核人：") + checker +
              QStringLiteral("\r\n\r\n不允许其他人取消审核！"));
    return false;
}

bool vetoOk(const QString &djh)
{
    const QString v = verifyUnCheckDj(djh);
    if (v == QLatin1String("ok")) return true;
    Msg::info(v);
    return false;
}

bool confirmed(const QString &text)
{
    if (passFlag == QLatin1String("kcpd")) return true;
    return Msg::yesNo(text);
}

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
    const QString key = gSn + QChar(0x1f) + ckSn;
    if (m_done.contains(key)) return;
    m_done.insert(key);
    recalcGoodsList(id, QStringLiteral("1"));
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

void finish(Transaction &tx, const QString &logNote)
{
    writeLog(logNote);
    tx.commit();
    unChkResult = QStringLiteral("ok");
}

} // namespace uncheck
