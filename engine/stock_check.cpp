#include "engine/stock_check.h"
#include "books/batch_expiry.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/login_state.h"
#include "base/prompter.h"
#include "base/refusal.h"
#include "engine/batch_realloc.h"

namespace {
// The batch short first (by product and batch) or an empty result: each
// line's batch is the row of jxc_tkc with the same batch texts (a line
// without batch number takes the row without one), summed per batch. A
// product with no batch row in the warehouse at all is kept by its total
// only.
struct ShortBatch {
    QString gSn, ph;
};
// The batch texts of a table as the batch rows keep them: the number
// ("" for NULL), the other texts only with a number; a text the table lacks
// is "".
QString batchTexts(const QString &table, const QString &phColumn)
{
    const QString ph = QStringLiteral("ifnull(%1,'')").arg(phColumn);
    auto text = [&](const char *c) {
        return tableHasColumn(table, QLatin1String(c))
                   ? QStringLiteral("case when %1='' then '' else ifnull(%2,'') end").arg(ph, QLatin1String(c))
                   : QStringLiteral("''");
    };
    return QStringLiteral("%1 as ph,%2 as yxq,%3 as scrq,%4 as mjph").arg(ph, text("t_yxq"), text("t_scrq"), text("t_mjph"));
}

// The first short batch of `leaving`, a select of the goods that leave, one
// row per line: g_sn, ck_sn, the batch texts (batchTexts) and sl in base
// units. Lines of one batch are summed; `countBack` adds their quantity to
// the batch's stock. Sum and stock are compared at the quantity decimals.
ShortBatch firstShortBatch(const QString &leaving, const Params &params, bool countBack)
{
    const QString stock = QStringLiteral("(select coalesce(sum(b.t_sl),0) from jxc_tkc b where b.g_sn=a.g_sn and "
                                         "b.ck_sn=a.ck_sn and ifnull(b.t_ph,'')=a.ph and ifnull(b.t_yxq,'')=a.yxq and "
                                         "ifnull(b.t_scrq,'')=a.scrq and ifnull(b.t_mjph,'')=a.mjph)") +
                          (countBack ? QStringLiteral("+a.sl") : QString());
    const QString sql =
        QStringLiteral("select a.g_sn,a.ph from (select g_sn,ck_sn,ph,yxq,scrq,mjph,sum(sl) as sl from (%1) "
                       "where g_sn<>'00000000' group by 1,2,3,4,5,6) a "
                       "where %2>%3 and exists (select 1 from jxc_tkc c where c.g_sn=a.g_sn and c.ck_sn=a.ck_sn) "
                       "order by a.g_sn,a.ph limit 1")
            .arg(leaving, lineQtySql(QStringLiteral("a.sl")), lineQtySql(stock));
    const ResultSet r = openSelect(sql, params);
    if (r.isEmpty()) return {};
    return {r.text(0, 0), r.text(0, 1)};
}

ShortBatch shortBatch(const DocKind &k, const QString &djh, const QString &ckSn, bool countBack)
{
    const QString lines = QLatin1String(k.lines);
    // Lines without a batch column leave the batches to their posting.
    if (!tableHasColumn(lines, QLatin1String(k.lineBatch))) return {};
    const QString leaving = QStringLiteral("select g_sn,? as ck_sn,%1,%2 as sl from %3 where gl_djh=?")
                                .arg(batchTexts(lines, QLatin1String(k.lineBatch)), lineBaseQtySql(k), lines);
    return firstShortBatch(leaving, {ckSn, djh}, countBack);
}

// What a cancel takes out again: the document's ledger rows that entered
// stock. Columns as firstShortBatch reads them; bound: the number.
QString ledgerRowsIn()
{
    return QStringLiteral("select g_sn,ck_sn,%1,gl_sl as sl from jxc_goodslist where gl_djh=? and gl_sl>0")
        .arg(batchTexts(QStringLiteral("jxc_goodslist"), QStringLiteral("t_ph")));
}

// What a split or bundle's audit takes out of stock: the split's product
// (the header row) or the bundle's parts (the lines, each in its own
// warehouse). Columns as firstShortBatch reads them; bound: the number.
QString splitBundleLeaving(const DocKind &k)
{
    const bool split = QLatin1String(k.prefix) == QLatin1String("CF");
    const QString table = QLatin1String(split ? k.header : k.lines);
    // Of the header only the row the audit posts (the audited one, else the last).
    const QString where = split ? QStringLiteral("id=(select id from %1 where gl_djh=? order by (%2=1) desc,id desc limit 1)")
                                      .arg(table, QLatin1String(k.status))
                                : QStringLiteral("gl_djh=?");
    return QStringLiteral("select g_sn,ck_sn,%1,%2_sl as sl from %3 where %4")
        .arg(batchTexts(table, QStringLiteral("t_ph")), QLatin1String(k.cols), table, where);
}

bool isSplitOrBundle(const QString &kind) { return kind == QLatin1String("CF") || kind == QLatin1String("KB"); }

// The product, and its batch number where the line has one.
QString namedBatch(const ShortBatch &b)
{
    const QString product = QStringLiteral("“") + b.gSn + QStringLiteral("”");
    return b.ph.isEmpty() ? product : product + QStringLiteral("批号“") + b.ph + QStringLiteral("”");
}

const QString kCancelShort = QStringLiteral("库存不足，不能取消审核！");
const QString kBatchShortHead = QStringLiteral("该单据中至少一种商品库存批次不足，\r\n\r\n");

// The refusal for the first short batch ("" none): goods leaving name the
// verb of the kind, a cancel of goods that came in is refused as such.
QString batchMessage(const DocKind &k, const QString &djh, const QString &ckSn, bool countBack)
{
    const ShortBatch b = shortBatch(k, djh, ckSn, countBack);
    if (b.gSn.isEmpty()) return {};
    if (k.stockSign > 0) return QStringLiteral("该单据中商品") + namedBatch(b) + kCancelShort;
    return kBatchShortHead + namedBatch(b) + QStringLiteral("：不能") + QString::fromUtf8(k.shortVerb) + QStringLiteral("！");
}

// The message for the first short product; `countBack` adds the document's
// own quantities to the stock.
QString stockMessage(const QString &djh, const QString &ckSn, const QString &kind, bool countBack)
{
    // Names come from the kind; nothing of the caller's text reaches the
    // statement other than bound values.
    const DocKind *k = docKind(kind);
    if (!k || !k->checksStock) return {};
    const QString sql =
        QStringLiteral("select a.g_sn from (select g_sn,sum(%1) as sl from %2 where gl_djh=? and g_sn<>'00000000' "
                       "group by g_sn) a left join jxc_kcsp b on b.g_sn=a.g_sn and b.ck_sn=? "
                       "where %3>%4 order by a.g_sn limit 1")
            .arg(lineBaseQtySql(*k), QLatin1String(k->lines), lineQtySql(QStringLiteral("a.sl")),
                 lineQtySql(QStringLiteral("coalesce(b.kc_sl,0)") + (countBack ? QStringLiteral("+a.sl") : QString())));
    const QString gSn = queryScalar(sql, {djh, ckSn});
    if (gSn.isEmpty()) return isTrue(csKc) ? QString() : batchMessage(*k, djh, ckSn, countBack);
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

QString checkBatchStockEnough(const QString &djh, const QString &ckSn, const QString &kind)
{
    if (isSplitOrBundle(kind)) {
        // Its goods leave from the warehouses of their own rows.
        const DocKind &k = *docKind(kind);
        const ShortBatch b = firstShortBatch(splitBundleLeaving(k), {djh}, false);
        if (b.gSn.isEmpty()) return {};
        return kBatchShortHead + namedBatch(b) +
               (kind == QLatin1String("CF") ? QStringLiteral("：不能拆分！") : QStringLiteral("：不能捆绑！"));
    }
    const DocKind *k = docKind(kind);
    if (!k || !k->checksStock || !*k->lines) return {};
    return batchMessage(*k, djh, ckSn, false);
}

QString checkGoodsInCancel(const QString &djh, const QString &kind)
{
    const bool loanReturn = kind == QLatin1String("HH");
    if (!isSplitOrBundle(kind) && !loanReturn && kind != QLatin1String("PD")) return {};
    const QString leaving = ledgerRowsIn();
    const QString gSn = queryScalar(QStringLiteral("select a.g_sn from (select g_sn,ck_sn,sum(sl) as sl from (%1) "
                                                   "where g_sn<>'00000000' group by 1,2) a left join jxc_kcsp b on "
                                                   "b.g_sn=a.g_sn and b.ck_sn=a.ck_sn where %2>%3 "
                                                   "order by a.g_sn limit 1")
                                        .arg(leaving, lineQtySql(QStringLiteral("a.sl")),
                                             lineQtySql(QStringLiteral("coalesce(b.kc_sl,0)"))),
                                    {djh});
    if (!gSn.isEmpty())
        return QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“") + gSn +
               (isTrue(csKc) ? QStringLiteral("”：出库将会出现负库存，是否继续？") : QStringLiteral("”：不能出库！"));
    if (isTrue(csKc) || loanReturn) return {};
    const ShortBatch b = firstShortBatch(leaving, {djh}, false);
    return b.gSn.isEmpty() ? QString() : QStringLiteral("该单据中商品") + namedBatch(b) + kCancelShort;
}

QString checkRklistEnough(const QString &djh, const QString &ckSn, const QString &kind)
{
    Q_UNUSED(ckSn);
    if (kind != QLatin1String("BY")) return {};
    const QString gSn = queryScalar(
        QStringLiteral("select a.g_sn from jxc_bysp a,jxc_rklist b where a.gl_djh=b.gl_djh and a.idck=b.id2 "
                       "and %1>%2 and a.gl_djh=? order by a.g_sn limit 1")
            .arg(lineQtySql(QStringLiteral("a.by_sl")), lineQtySql(QStringLiteral("b.gl_sysl"))),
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

QString stockAfterReallocation(const DocKind &k, const QString &djh, const QString &ckSn, bool expiredAllowed, bool everyLine)
{
    Transaction trial(db()); // never committed: the lines stay as they are
    reallocateProposedLines(k, djh, ckSn, expiredAllowed, everyLine);
    return checkStockEnough(djh, ckSn, QString::fromLatin1(k.prefix));
}

bool saleStockAllows(const QString &djh, const QString &ckSn, Prompter &prompter, QSet<QString> *answered, bool everyLine)
{
    const DocKind &xs = *docKind(QStringLiteral("XS"));
    // An expired batch is sold only as the sales picker has it: asked (once
    // for the bill or window), or refused.
    const QSet<QString> expired = reallocationExpired(xs, djh, ckSn, everyLine);
    if (!expired.isEmpty()) {
        if (sysParams.refuseExpiredSale) throw Refusal(kSaleExpiredRefused);
        const bool askedBefore = answered && answered->contains(expired);
        if (!askedBefore && !prompter.yesNo(kSaleExpiredAsk, kQuestionCaption)) return false;
    }
    if (!stockMessageAllows(stockAfterReallocation(xs, djh, ckSn, !sysParams.refuseExpiredSale, everyLine), prompter)) return false;
    if (answered) *answered += expired;
    return true;
}
