#include "engine/post_split_docs.h"
#include "engine/batch_realloc.h"
#include "engine/ledger_walk.h"
#include "engine/line_numbers.h"
#include "engine/post_docs.h"
#include "engine/post_env.h"
#include "engine/post_frame.h"
#include "engine/stock_check.h"
#include "engine/stock_ledger.h"
#include "engine/stock_rows.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "books/rights.h"

namespace {

// What differs between the split and the bundle.
struct Side {
    const char *prefix;      // "CF"
    int headerSign;          // the header's row: -1 the split's source leaves, +1 the bundle product enters
    const char *headerGhs;   // "被拆分出库" / "捆绑入库"
    const char *lineGhs;     // "拆分入库" / "被捆绑出库"
    const char *logWhat;     // "增加已审核商品拆分单"
    const char *noteWord;    // "拆分单"
};

const Side kSplit = {"CF", -1, "被拆分出库", "拆分入库", "增加已审核商品拆分单", "拆分单"};
const Side kBundle = {"KB", 1, "捆绑入库", "被捆绑出库", "增加已审核商品捆绑单", "捆绑单"};

// The header of the number (the audited row first) with its handler's and
// warehouse's names; refused when it, its product, its handler or its
// warehouse is gone.
ResultSet readHeader(const DocKind &k, const QString &djh)
{
    const ResultSet h = openSelect(
        QStringLiteral("select a.*,u.u_name,w.ck_name,g.g_sn as goods_sn from %1 a left join jxc_user u on u.u_sn=a.u_sn "
                       "left join jxc_ckxx w on w.ck_sn=a.ck_sn left join jxc_goods g on g.g_sn=a.g_sn "
                       "where a.gl_djh=? order by (a.%2=1) desc,a.id desc limit 1")
            .arg(L(k.header), L(k.status)),
        {djh});
    if (h.isEmpty()) throw PostingRefused(QStringLiteral("单据%1不存在，不能审核！").arg(djh));
    if (h.value(0, "goods_sn").isNull())
        throw PostingRefused(QStringLiteral("单据%1中的商品“%2”在商品资料中已不存在，不能审核！")
                                 .arg(djh, h.text(0, "g_sn")));
    if (h.value(0, "u_name").isNull() || h.value(0, "ck_name").isNull())
        throw PostingRefused(QStringLiteral("单据%1的经办人或仓库资料已不存在，不能审核！").arg(djh));
    return h;
}

// Lines: every product and warehouse must exist, every number be storable.
void refuseBadLines(const DocKind &k, const QString &djh)
{
    postframe::refuseMissingProducts(L(k.lines), djh);
    const QString ck = queryScalar(QStringLiteral("select '*'||ifnull(a.ck_sn,'') from %1 a left join jxc_ckxx w "
                                                  "on w.ck_sn=a.ck_sn where a.gl_djh=? and w.ck_sn is null order by a.id limit 1")
                                       .arg(L(k.lines)),
                                   {djh});
    if (!ck.isEmpty())
        throw PostingRefused(QStringLiteral("单据%1中的仓库“%2”在仓库资料中已不存在，不能审核！").arg(djh, ck.mid(1)));
    const QString impossible = storedLineNumbersRefusal(k, djh);
    if (!impossible.isEmpty()) throw PostingRefused(impossible);
}

// Made again inside the posting: the goods that leave (the split's source,
// the bundle's components, per product and warehouse) must still be in
// stock, negative stock or not; another workstation may have taken them
// since the lines were entered. Where negative stock is refused each batch
// that leaves must hold its quantity too.
void refuseShortStock(const Side &s, const DocKind &k, qint64 headerId, const QString &djh)
{
    const QString p = L(k.cols);
    const QString out = s.headerSign < 0
                            ? QStringLiteral("select %1_sl as sl,g_sn,ck_sn from %2 where id=?").arg(p, L(k.header))
                            : QStringLiteral("select sum(%1_sl) as sl,g_sn,ck_sn from %2 where gl_djh=? group by g_sn,ck_sn")
                                  .arg(p, L(k.lines));
    const QString gSn = queryScalar(QStringLiteral("select a.g_sn from (%1) a left join jxc_kcsp b on b.g_sn=a.g_sn and "
                                                   "b.ck_sn=a.ck_sn where %2>%3 order by a.g_sn limit 1")
                                        .arg(out, lineQtySql(QStringLiteral("a.sl")),
                                             lineQtySql(QStringLiteral("coalesce(b.kc_sl,0)"))),
                                    {s.headerSign < 0 ? QVariant(headerId) : QVariant(djh)});
    if (!gSn.isEmpty())
        throw PostingRefused(QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“") + gSn +
                             (s.headerSign < 0 ? QStringLiteral("”：不能拆分！") : QStringLiteral("”：不能捆绑！")));
    if (isTrue(csKc)) return;
    if (const QString batch = checkBatchStockEnough(djh, {}, L(k.prefix)); !batch.isEmpty()) throw PostingRefused(batch);
}

using postframe::PostedRow;
using postframe::postedRows;

void post(const Side &s, const QString &djh)
{
    const DocKind &k = *docKind(QLatin1String(s.prefix));
    const QString p = L(k.cols);
    Transaction tx(db());
    const ResultSet h = readHeader(k, djh);
    refuseBadLines(k, djh);
    const qint64 headerId = h.value(0, "id").toLongLong();
    // A bundle's parts the allocation proposed take their batches from the
    // stock as it is now, each from its own warehouse.
    if (s.headerSign > 0) reallocateProposedLines(k, djh, QString(), true);
    refuseShortStock(s, k, headerId, djh);
    const QString rq = h.text(0, L(k.date));
    const QString note = h.text(0, headerColumn(k, "note"));
    const QString today = todayText();

    execSql(QStringLiteral("update %1 set idck=id where idck is null and gl_djh=?").arg(L(k.header)), {djh});
    execSql(QStringLiteral("update %1 set idck=id where idck is null and gl_djh=?").arg(L(k.lines)), {djh});

    // The columns both kinds of row share; `b` is the header or the line, `d` its product.
    // The header's row costs its quantity at its unit cost as every line is
    // costed (lineCost: 1.5 at 17.75 is 26.63 with totals rounded to 2
    // places), the lines' rows their stored amounts.
    const auto rows = [&](const QString &from, int sign, const char *ghsName, const Params &tail) {
        const QString sg = sign < 0 ? QStringLiteral("-1*") : QString();
        const QString dj = from == L(k.header) ? p + QStringLiteral("_cbj") : p + QStringLiteral("_dj");
        const QString zje = from == L(k.header) ? lineCostSql(QStringLiteral("b.%1_sl").arg(p), QStringLiteral("b.") + dj)
                                                : QStringLiteral("b.%1_zje").arg(p);
        Params params{L(k.flag), djh, rq, h.text(0, "u_name"), QString::fromUtf8(ghsName), adminName, today, note};
        params << tail;
        writeStockLedgerRows(
            QStringLiteral("select ? as gl_flag,? as gl_djh,? as gl_kdrq,b.g_sn,d.g_name,d.g_jm,d.dw_name,d.gg_name,"
                           "d.color_name,b.%1 as gl_dj,b.%1 as gl_taxdj,%2b.%3_sl as gl_sl,%2%4 as gl_zje,%2%4 as gl_je,"
                           "b.%3_sl as gl_sysl,0 as gl_lr,1 as gl_dzl,? as u_name,b.a_name,b.ck_sn,f.ck_name,'' as ghs_sn,"
                           "? as ghs_name,'' as gl_fdmc,0 as gl_dqkc,0 as gl_kc,d.g_pjjj as gl_pjjj,0 as gl_kczje,"
                           "? as gl_checker,? as gl_chkrq,0 as gl_sqsl,0 as gl_sqje,? as gl_note,0 as gl_tax,"
                           "0 as gl_taxje,0 as gl_lsj,d.g_pjjj as gl_cbj,b.gl_djh2,b.idck,b.t_yxq,b.t_ph,b.t_scrq,b.t_mjph "
                           "from %5 b join jxc_goods d on d.g_sn=b.g_sn join jxc_ckxx f on f.ck_sn=b.ck_sn %6")
                .arg(dj, sg, p, zje, from,
                     from == L(k.header) ? QStringLiteral("where b.id=?") : QStringLiteral("where b.gl_djh=? order by b.id")),
            params);
    };
    rows(L(k.header), s.headerSign, s.headerGhs, {headerId});
    rows(L(k.lines), -s.headerSign, s.lineGhs, {djh});

    const QString month = rq.left(7);
    ensureYhspKcsp(month);
    const QVector<PostedRow> posted = postedRows(djh);
    PostingWalks walks;
    double d = 0;
    for (const PostedRow &r : posted) {
        d += r.zje;
        if (execSql(QStringLiteral("update jxc_kcsp set kc_sl=round(ifnull(kc_sl,0)+(?),8),kc_zsl=round(ifnull(kc_zsl,0)+(?),8) "
                                   "where ck_sn=? and g_sn=?"),
                    {r.q, r.q, r.ckSn, r.gSn}) == 0)
            execSql(QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn,kc_zsl) values (?,?,0,?,?,?)"),
                    {r.q, r.dj, r.gSn, r.ckSn, r.q});
        // The walk first, so the average reads the warehouse cost this row made.
        walks.walkFor(r.gSn, r.ckSn, rq);
        // A split recomputes the average of what it receives, a bundle of what it takes apart from stock.
        const bool averaged = s.headerSign < 0 ? r.q > 0 : r.q < 0;
        if (averaged)
            setAverage(r.gSn, r.dj, QStringLiteral("g_kc=round(ifnull(g_kc,0)+(?),8)"), {r.q});
        else
            execSql(QStringLiteral("update jxc_goods set g_kc=round(ifnull(g_kc,0)+(?),8) where g_sn=?"), {r.q, r.gSn});
        execSql(QStringLiteral("update jxc_kcjs set js_sl=round(ifnull(js_sl,0)+(?),8),js_zje=round(ifnull(js_zje,0)+(?),8) "
                               "where js_rq=? and ck_sn=?"),
                {r.q, r.zje, month, r.ckSn});
        addTkcsl(r.gSn, r.ckSn, r.sl, r.yxq, r.ph, r.mjph, r.scrq);
    }
    writeLog(QString::fromUtf8(s.logWhat) + djh + QStringLiteral("，共") + QString::number(posted.size()) +
             QStringLiteral("种商品"));

    d = roundN(d, postenv::totalDecimals());
    if (d != 0)
        execSql(QStringLiteral("insert into jxc_yyfy (gl_djh,fy_rq,fy_lx,fy_sc,fy_je,fy_flag,u_sn,fy_note,a_name,de_sn,"
                               "fy_kmmc,fy_chk) values (?,?,'费用','费用',?,'1',?,?,?,'100001','现金','1')"),
                {djh, rq, d, h.text(0, "u_sn"), QString::fromUtf8(s.noteWord) + djh + QStringLiteral("成本差额"), adminName});
    tx.commit();
}

QString audit(const char *prefix, qint64 id, const QString &djh, void (*postIt)(const QString &))
{
    const DocKind &k = *docKind(QLatin1String(prefix));
    // An audited document is left as it is, without a word.
    if (queryScalar(QStringLiteral("select ifnull(%1,0) from %2 where id=? and gl_djh=?").arg(L(k.status), L(k.header)),
                    {id, djh}) == QLatin1String("1"))
        return QString();
    return postframe::auditDoc(k, id, djh, postIt).refusal;
}

} // namespace

void checkCf(const QString &djh) { post(kSplit, djh); }
void checkKb(const QString &djh) { post(kBundle, djh); }

QString auditCf(qint64 headerId, const QString &djh) { return audit("CF", headerId, djh, checkCf); }
QString auditKb(qint64 headerId, const QString &djh) { return audit("KB", headerId, djh, checkKb); }
