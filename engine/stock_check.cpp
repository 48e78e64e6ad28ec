#include "engine/stock_check.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "base/prompter.h"
#include "base/refusal.h"

namespace {
// The message for the first short product; `countBack` adds the document's
// own quantities to the stock.
QString stockMessage(const QString &djh, const QString &ckSn, const QString &kind, bool countBack)
{
    // Names come from the kind; nothing of the caller's text reaches the
    // statement other than bound values.
    const DocKind *k = docKind(kind);
    if (!k || !k->baseQty) return {};
    const QString sql =
        QStringLiteral("select a.g_sn from (select g_sn,sum(%1) as sl from %2 where gl_djh=? and g_sn<>'00000000' "
                       "group by g_sn) a left join jxc_kcsp b on b.g_sn=a.g_sn and b.ck_sn=? "
                       "where a.sl>coalesce(b.kc_sl,0)%3 order by a.g_sn limit 1")
            .arg(QLatin1String(k->baseQty), QLatin1String(k->lines), countBack ? QStringLiteral("+a.sl") : QString());
    const QString gSn = queryScalar(sql, {djh, ckSn});
    if (gSn.isEmpty()) return {};
    const QString verb = QString::fromUtf8(k->shortVerb);
    return QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“") + gSn +
           (isTrue(csKc) ? QStringLiteral("”：") + verb + QStringLiteral("将会出现负库存，是否继续？")
                         : QStringLiteral("”：不能") + verb + QStringLiteral("！"));
}
} // namespace

QString checkStockEnough(const QString &djh, const QString &ckSn, const QString &kind)
{
    return stockMessage(djh, ckSn, kind, false);
}

QString checkStockEnoughCountingBack(const QString &djh, const QString &ckSn, const QString &kind, const QString &postedCkSn)
{
    return stockMessage(djh, ckSn, kind, ckSn == postedCkSn);
}

QString checkRklistEnough(const QString &djh, const QString &ckSn, const QString &kind)
{
    Q_UNUSED(ckSn);
    if (kind != QLatin1String("BY")) return {};
    const QString gSn = queryScalar(
        QStringLiteral("select a.g_sn from jxc_bysp a,jxc_rklist b where a.gl_djh=b.gl_djh and a.idck=b.id2 "
                       "and a.by_sl>b.gl_sysl and a.gl_djh=? order by a.g_sn limit 1"),
        {djh});
    if (gSn.isEmpty()) return {};
    return QStringLiteral("该单据中至少一种商品库存批次不足，\r\n\r\n“") + gSn +
           (isTrue(csKc) ? QStringLiteral("”：出库将会出现负库存，是否继续？") : QStringLiteral("”：不能出库！"));
}

bool stockMessageAllows(const QString &message, Prompter &prompter)
{
    if (message.isEmpty()) return true;
    if (isTrue(csKc)) return prompter.yesNo(message, kQuestionCaption);
    throw Refusal(message);
}
