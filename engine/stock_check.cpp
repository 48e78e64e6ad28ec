#include "engine/stock_check.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "base/prompter.h"
#include "base/refusal.h"

namespace {

struct StockKind {
    const char *kind;
    const char *lines;    // line table
    const char *qty;      // quantity in base units (SQL expression on the line table)
    const char *question; // suffix with cs_kc on
    const char *refusal;  // suffix with cs_kc off
};

// Names are fixed here; nothing of the caller's text reaches the statement
// other than bound values.
const StockKind kKinds[] = {
    {"CJ", "jxc_jhsp", "jh_zsl", "”：出库将会出现负库存，是否继续？", "”：不能出库！"},
    {"CT", "jxc_thsp", "th_zsl", "”：退货将会出现负库存，是否继续？", "”：不能退货！"},
    {"XS", "jxc_lsxssp", "ls_zsl", "”：销售将会出现负库存，是否继续？", "”：不能销售！"},
    {"XT", "jxc_xsthsp", "th_zsl", "”：出库将会出现负库存，是否继续？", "”：不能出库！"},
    {"DB", "jxc_dbsp", "db_zsl", "”：出库将会出现负库存，是否继续？", "”：不能出库！"},
    {"BS", "jxc_bssp", "bs_sl", "”：报损将会出现负库存，是否继续？", "”：不能报损！"},
    // Requisition lines keep the base quantity in ly_zsl (older lines only ly_sl).
    {"LY", "jxc_bmlysp", "coalesce(ly_zsl,ly_sl)", "”：领用将会出现负库存，是否继续？", "”：不能领用！"},
    {"LT", "jxc_bmlysp", "coalesce(ly_zsl,ly_sl)", "”：出库将会出现负库存，是否继续？", "”：不能出库！"},
    {"SC", "jxc_scrksp", "sc_sl", "”：出库将会出现负库存，是否继续？", "”：不能出库！"},
    {"ST", "jxc_scrksp", "sc_sl", "”：退货将会出现负库存，是否继续？", "”：不能退货！"},
};

const StockKind *findKind(const QString &kind)
{
    for (const StockKind &k : kKinds)
        if (kind == QLatin1String(k.kind)) return &k;
    return nullptr;
}

} // namespace

QString checkStockEnough(const QString &djh, const QString &ckSn, const QString &kind)
{
    const StockKind *k = findKind(kind);
    if (!k) return {};
    const QString sql =
        QStringLiteral("select a.g_sn from (select g_sn,sum(%1) as sl from %2 where gl_djh=? and g_sn<>'00000000' "
                       "group by g_sn) a left join jxc_kcsp b on b.g_sn=a.g_sn and b.ck_sn=? "
                       "where a.sl>coalesce(b.kc_sl,0) order by a.g_sn limit 1")
            .arg(QLatin1String(k->qty), QLatin1String(k->lines));
    const QString gSn = queryScalar(sql, {djh, ckSn});
    if (gSn.isEmpty()) return {};
    return QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“") + gSn +
           QString::fromUtf8(isTrue(csKc) ? k->question : k->refusal);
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
