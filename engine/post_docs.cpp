#include "engine/post_docs.h"
#include "engine/batch_realloc.h"
#include "engine/post_frame.h"
#include "engine/balances.h"
#include "engine/fix_doc_no.h"
#include "engine/ledger_walk.h"
#include "engine/line_numbers.h"
#include "engine/stock_check.h"
#include "engine/stock_ledger.h"
#include "engine/stock_rows.h"
#include "books/batch_expiry.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "base/clock.h"
#include "books/combos.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "base/money_shares.h"
#include "base/numbers.h"
#include "books/rights.h"
#include "books/sale_line_left.h"
#include "books/settlement.h"

#include <QDate>
#include <cmath>

namespace {

const QString kPseudo = QStringLiteral("00000000");
const QString kWePayFreight = QStringLiteral("我方付运费");

double toNum(const QString &s) { return s.isEmpty() ? 0.0 : s.toDouble(); }

// The header joined with its handler, partner and warehouse, or a refusal.
ResultSet readHeader(const QString &sql, const QString &table, const QString &djh)
{
    ResultSet h = openSelect(sql, {djh});
    if (!h.isEmpty()) return h;
    if (queryScalar(QStringLiteral("select gl_djh from %1 where gl_djh=? limit 1").arg(table), {djh}).isEmpty())
        throw PostingRefused(QStringLiteral("单据%1不存在，不能审核！").arg(djh));
    throw PostingRefused(QStringLiteral("单据%1的经手人、往来单位或仓库资料已不存在，不能审核！").arg(djh));
}

} // namespace

void postframe::refuseMissingProducts(const QString &lineTable, const QString &djh)
{
    const QString gone = queryScalar(QStringLiteral("select '*'||ifnull(a.g_sn,'') from %1 a left join jxc_goods b "
                                                    "on a.g_sn=b.g_sn where a.gl_djh=? and b.g_sn is null order by a.id limit 1")
                                         .arg(lineTable),
                                     {djh});
    if (!gone.isEmpty())
        throw PostingRefused(QStringLiteral("单据%1中的商品“%2”在商品资料中已不存在，不能审核！\r\n\r\n请先修改或删除该商品。")
                                 .arg(djh, gone.mid(1)));
}

void postframe::refuseShortStock(const QString &djh, const QString &ckSn, const char *prefix)
{
    if (isTrue(csKc)) return;
    const QString shortage = checkStockEnough(djh, ckSn, QLatin1String(prefix));
    if (!shortage.isEmpty()) throw PostingRefused(shortage);
}

QVector<postframe::PostedRow> postframe::postedRows(const QString &djh)
{
    const ResultSet rs = openSelect(QStringLiteral("select g_sn,ck_sn,gl_sl,gl_dj,gl_zje,t_yxq,t_ph,t_mjph,t_scrq "
                                                   "from jxc_goodslist where gl_djh=? order by id"),
                                    {djh});
    QVector<PostedRow> rows;
    rows.reserve(rs.rowCount());
    for (int i = 0; i < rs.rowCount(); ++i)
        rows << PostedRow{rs.text(i, 0), rs.text(i, 1), rs.text(i, 2), rs.text(i, 5), rs.text(i, 6), rs.text(i, 7),
                          rs.text(i, 8), rs.num(i, 2), rs.num(i, 3), rs.num(i, 4)};
    return rows;
}

namespace {
using postframe::refuseMissingProducts;

void insertCashRow(const QString &rq, const QString &djh, const QString &dlx, double je, const QString &uName,
                   const QString &partnerName, const QString &partnerSn, const QString &ckName, const QString &kmmc,
                   const QString &note, const QString &aName)
{
    execSql(QStringLiteral("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,"
                           "xj_kmmc,xj_note,a_name,xj_chk,xj_ljje) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {rq, djh, dlx, je, uName, partnerName, partnerSn, ckName, kmmc, note, aName, QStringLiteral("1"), 0});
}

struct MoneyRow {
    QString partner, uSn, kmmc, note, rq, djh, kind, djlx, djtxt;
    double sfje = 0, yfje = 0, ljje = 0;
};

void insertYsyfkRow(const MoneyRow &m)
{
    execSql(QStringLiteral("insert into jxc_ysyfk (k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yhje,k_qcje,k_ljje,k_yfje,"
                           "k_type,k_djlx,k_djtxt,k_note,k_flag,k_rq,gl_djh) values (?,?,?,?,?,0,0,?,?,?,?,?,?,1,?,?)"),
            {m.partner, adminName, m.uSn, m.kmmc, m.sfje, m.ljje, m.yfje, m.kind, m.djlx, m.djtxt, m.note,
             m.rq, m.djh});
}

void insertFpdjbRow(const MoneyRow &m, double fpje, const QString &fpno, const QString &chkrq)
{
    execSql(QStringLiteral("insert into jxc_fpdjb (fp_ghskh,a_name,u_sn,fp_sfje,fp_qcje,fp_ljje,fp_yfje,fp_kpje,fp_no,"
                           "fp_type,fp_djlx,fp_djtxt,fp_note,fp_flag,fp_rq,gl_djh,fp_check,fp_checker,fp_chkrq) "
                           "values (?,?,?,?,0,?,?,?,?,?,?,?,?,1,?,?,1,?,?)"),
            {m.partner, adminName, m.uSn, m.sfje, m.ljje, m.yfje, fpje, fpno, m.kind, m.djlx, m.djtxt,
             m.note, m.rq, m.djh, adminName, chkrq});
}

// Freight and packing paid by us: an expense and a cash row each.
void postFreight(const QString &djh, const QString &docWord, const QString &rq, double yf, double bzf,
                 const QString &uSn, const QString &uName, const QString &partnerSn, const QString &partnerName,
                 const QString &kmmc)
{
    const struct { double amount; const char *type; const char *what; } charges[] = {
        {yf, "运费", "产生的运费"}, {bzf, "包装费", "产生的包装费"}};
    for (const auto &ch : charges) {
        if (!(ch.amount > 0)) continue;
        const QString note = docWord + djh + QString::fromUtf8(ch.what);
        execSql(QStringLiteral("insert into jxc_yyfy (gl_djh,fy_rq,fy_lx,fy_je,u_sn,fy_note,a_name,fy_sc,de_sn,fy_kmmc,"
                               "fy_chk,fy_flag) values (?,?,?,?,?,?,?,'费用','100001','现金','1','1')"),
                {djh, rq, QString::fromUtf8(ch.type), -1 * ch.amount, uSn, note, adminName});
        execSql(QStringLiteral("insert into jxc_xjyh (gl_djh,ghs_sn,ghs_name,xj_rq,xj_dlx,u_name,xj_je,xj_kmmc,xj_note,"
                               "a_name,xj_chk,xj_ljje) values (?,?,?,?,'费用付款',?,?,?,?,?,'1',0)"),
                {djh, partnerSn, partnerName, rq, uName, -1 * ch.amount, kmmc, note, adminName});
    }
    recalcXjyh(kmmc, rq);
}

// Warehouse stock row: update, or insert when the product has none there.
void moveKcsp(const QString &ckSn, const QString &gSn, const QString &setSql, const Params &setValues, double newSl,
              double newCbj, double newXssl, double newZsl)
{
    Params p = setValues;
    p << ckSn << gSn;
    if (execSql(QStringLiteral("update jxc_kcsp set %1 where ck_sn=? and g_sn=?").arg(setSql), p) > 0) return;
    execSql(QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,kc_zsl,ck_sn,g_sn) values (?,?,?,?,?,?)"),
            {newSl, newCbj, newXssl, newZsl, ckSn, gSn});
}

QString logLine(const char *what, const QString &djh, int n)
{
    return QString::fromUtf8(what) + djh + QStringLiteral("，共") + QString::number(n) + QStringLiteral("种商品");
}

// A central document's header as its posting reads it: the header row joined
// with handler, partner and warehouse, and the fields every posting uses.
struct DocHead {
    ResultSet h;
    QString kind, rq, partnerSn, partnerName, uSn, uName, ckSn, ckName, kmmc, note, jsfs, admin, today;
    double sfje = 0, yfje = 0, fpje = 0;
};

// The kind's header joined with its handler, partner (a supplier or a
// customer) and warehouse.
DocHead openDoc(const DocKind &k, const QString &djh)
{
    const QString T = QString::fromLatin1(k.header), P = QString::fromLatin1(k.cols);
    const bool supplier = k.partnerKind == PartnerKind::Supplier;
    const QString K = supplier ? QStringLiteral("ghs") : QStringLiteral("kh");
    const QString partners = supplier ? QStringLiteral("jxc_ghsxx") : QStringLiteral("jxc_khxx");
    DocHead d;
    d.h = readHeader(QStringLiteral("select a.*,b.u_name,c.%2_name,d.ck_name from %1 a,jxc_user b,%3 c,jxc_ckxx d "
                                    "where a.u_sn=b.u_sn and a.%2_sn=c.%2_sn and a.ck_sn=d.ck_sn and a.gl_djh=? "
                                    "order by a.id limit 1")
                         .arg(T, K, partners),
                     T, djh);
    refuseMissingProducts(QString::fromLatin1(k.lines), djh);
    const QString impossible = storedLineNumbersRefusal(k, djh);
    if (!impossible.isEmpty()) throw PostingRefused(impossible);
    const ResultSet &h = d.h;
    const auto col = [&P](const char *name) { return P + QLatin1Char('_') + QString::fromLatin1(name); };
    d.kind = K;
    d.rq = h.text(0, QString::fromLatin1(k.date));
    d.partnerSn = h.text(0, K + QStringLiteral("_sn"));
    d.partnerName = h.text(0, K + QStringLiteral("_name"));
    d.uSn = h.text(0, "u_sn");
    d.uName = h.text(0, "u_name");
    d.ckSn = h.text(0, "ck_sn");
    d.ckName = h.text(0, "ck_name");
    d.kmmc = h.text(0, col("kmmc"));
    d.note = h.text(0, col("note"));
    d.jsfs = h.text(0, col("jsfs"));
    d.sfje = h.num(0, col("sfje"));
    d.yfje = h.num(0, col("yfje"));
    d.fpje = h.num(0, col("fpje"));
    d.admin = adminName;
    d.today = todayText();
    return d;
}

// The money side of a central document: the cash journal row (also when
// nothing was paid; money paid to a supplier goes out of the cash journal,
// money from a customer comes in), the payables/receivables row and, when
// invoices are kept, the invoice row. A receipt or sale settled on account
// adds what is owed less what was paid, one settled at once owes what was
// paid; a return (its amounts stored negative) books what was paid less what
// is owed.
void postMoney(const DocKind &k, const DocHead &d, const QString &djh, const QString &fpno, const QString &fpChkrq)
{
    const double cashSign = k.partnerKind == PartnerKind::Supplier ? -1 : 1;
    const bool isReturn = k.negativeAmounts;
    const QString &kind = d.kind;
    double cash = d.sfje;
    // The stored-value part of a till sale is no cash taken: it was booked as
    // cash when the card was topped up. Nor is the part of a till return
    // refunded to the card cash given back (stored negative, as the refund).
    const QLatin1String prefix(k.prefix);
    if ((prefix == QLatin1String("XS") && d.h.num(0, "ls_dhbz") == 1) || prefix == QLatin1String("XT"))
        cash -= d.h.num(0, "pos_czk");
    insertCashRow(d.rq, djh, QString::fromUtf8(k.cashText), cashSign * cash, d.uName, d.partnerName, d.partnerSn, d.ckName,
                  d.kmmc, d.note, d.admin);
    recalcXjyh(d.kmmc, d.rq);

    const bool onAccount = d.jsfs != QLatin1String("0");
    double yfje = d.yfje;
    if (!isReturn && !onAccount) yfje = d.sfje;
    MoneyRow m;
    m.partner = d.partnerSn; m.uSn = d.uSn; m.kmmc = d.kmmc; m.note = d.note; m.rq = d.rq; m.djh = djh;
    m.kind = kind; m.djlx = QString::fromLatin1(k.prefix); m.djtxt = k.nameText();
    m.sfje = d.sfje;
    m.yfje = yfje;
    double b = toNum(getYsyfkLjjeBefore(d.partnerSn, kind, QStringLiteral("0"), d.rq));
    if (isReturn)
        b = b + d.sfje - yfje;
    else if (onAccount)
        b = b + yfje - d.sfje;
    m.ljje = b;
    insertYsyfkRow(m);
    recalcYsyfk(d.partnerSn, kind, d.rq);

    if (isTrue(csKp)) {
        double f = toNum(getFpdjbLjjeBefore(d.partnerSn, kind, QStringLiteral("0"), d.rq));
        if (onAccount) f = f + yfje - d.fpje;
        m.ljje = f;
        insertFpdjbRow(m, d.fpje, fpno, fpChkrq);
        recalcFpdjb(d.partnerSn, kind, d.rq);
    }
}

// The parameters of a posting's ledger-row select (stock_ledger.h), in
// order: number, date, handler, warehouse number and name, partner number
// and name, auditor, audit date, note, number.
Params ledgerParams(const DocHead &d, const QString &djh)
{
    return {djh, d.rq, d.uName, d.ckSn, d.ckName, d.partnerSn, d.partnerName, d.admin, d.today, d.note, djh};
}

const QString kGone = QStringLiteral("单据%1不存在，不能审核！");
const QString kAudited = QStringLiteral("单据%1已审核，不能重复审核！");

// Why the header row `id`, which the caller shows as number `djh`, cannot be
// audited ("" when it is pending under that number).
QString headerRefusal(const DocKind &k, qint64 id, const QString &djh)
{
    const ResultSet r =
        openSelect(QStringLiteral("select gl_djh,ifnull(%1,0) from %2 where id=?").arg(L(k.status), L(k.header)), {id});
    if (r.isEmpty()) return kGone.arg(djh);
    const QString now = r.text(0, 0);
    if (now != djh) return kRenumbered.arg(djh, now);
    if (r.value(0, 1).toInt() == 1) return kAudited.arg(djh);
    return QString();
}

// Marks the caller's header audited and runs the posting, all in one
// transaction. Right before, a number two workstations saved twice is
// repaired (when the lines hold it); the caller's header is then read again
// by its row: moved to another number or gone, it is refused. Inside the
// transaction whatever pending header still carries the number is moved out
// of the way (another operator's to a fresh number, the caller's own copies
// deleted), so the posting reads only the caller's header.
} // namespace

AuditOutcome postframe::auditDoc(const DocKind &k, qint64 id, const QString &djh, void (*post)(const QString &),
                                 const std::function<bool()> &gate)
{
    QString refusal = headerRefusal(k, id, djh);
    if (!refusal.isEmpty()) return AuditOutcome::refusedWith(refusal);
    if (!queryScalar(QStringLiteral("select 1 from %1 where gl_djh=? limit 1").arg(L(k.lines)), {djh}).isEmpty())
        fixDuplicateDocNo(djh, L(k.prefix));
    if (gate) {
        // The repair may have moved the caller's header: ask only for the document still under the number.
        refusal = headerRefusal(k, id, djh);
        if (!refusal.isEmpty()) return AuditOutcome::refusedWith(refusal);
        try {
            if (!gate()) return AuditOutcome::declinedQuietly();
        } catch (const Refusal &r) {
            return AuditOutcome::refusedWith(r.message());
        }
    }
    try {
        Transaction tx(db());
        refusal = headerRefusal(k, id, djh);
        if (!refusal.isEmpty()) return AuditOutcome::refusedWith(refusal);
        execSql(QStringLiteral("update %1 set %2=1,%3=?,%4=? where id=?").arg(L(k.header), L(k.status), L(k.checker), L(k.chkrq)),
                {adminName, todayText(), id});
        repairDuplicateDocNo(k, djh);
        post(djh);
        tx.commit();
        return {};
    } catch (const PostingRefused &r) {
        return AuditOutcome::refusedWith(r.message());
    }
}

namespace {
// The number alone names a document only while one operator's pending
// header carries it.
QString auditNumber(const DocKind &k, const QString &djh, void (*post)(const QString &))
{
    const ResultSet pending = openSelect(QStringLiteral("select coalesce(a_name,''),min(id) from %1 where gl_djh=? "
                                                        "and ifnull(%2,0)<>1 group by coalesce(a_name,'') order by 2")
                                             .arg(L(k.header), L(k.status)),
                                         {djh});
    if (pending.rowCount() > 1) return kNumberShared.arg(djh).arg(pending.rowCount());
    if (pending.isEmpty()) {
        if (!queryScalar(QStringLiteral("select 1 from %1 where gl_djh=? limit 1").arg(L(k.header)), {djh}).isEmpty())
            return kAudited.arg(djh);
        return kGone.arg(djh);
    }
    return postframe::auditDoc(k, pending.value(0, 1).toLongLong(), djh, post).refusal;
}

} // namespace

void updateUserCgpl(const QString &uSn)
{
    execSql(QStringLiteral("update jxc_user set u_cgpl=ifnull(u_cgpl,0)+1 where u_sn=?"), {uSn});
}

void updateUserXspl(const QString &uSn)
{
    execSql(QStringLiteral("update jxc_user set u_xspl=ifnull(u_xspl,0)+1 where u_sn=?"), {uSn});
}

// ---------------------------------------------------------------- purchase receipt

namespace {
// Made again inside the posting: what is left of each order the lines were
// imported from (another document may have taken it since the import).
void refuseOrderOverdrawn(const OrderProgress &o, bool ordersOn, const QString &djh)
{
    if (!ordersOn) return;
    if (const QString refusal = orderOverdrawnRefusal(o, djh); !refusal.isEmpty()) throw PostingRefused(refusal);
}
} // namespace

void checkCj(const QString &djh)
{
    const DocKind &k = *docKind(QStringLiteral("CJ"));
    Transaction tx(db());
    const DocHead d = openDoc(k, djh);
    const ResultSet &h = d.h;
    const QString &rq = d.rq, &ghsSn = d.partnerSn, &ghsName = d.partnerName, &uSn = d.uSn, &uName = d.uName;
    const QString &ckSn = d.ckSn, &kmmc = d.kmmc;
    refuseOrderOverdrawn(kPurchaseOrderProgress, sysParams.purchaseOrders, djh);

    // Cash journal (the payment), payables, invoices.
    postMoney(k, d, djh, h.text(0, "j_fpno"), rq);

    if (h.text(0, "j_yffs") == kWePayFreight)
        postFreight(djh, QStringLiteral("采购单"), rq, h.num(0, "j_yf"), h.num(0, "j_bzf"), uSn, uName, ghsSn, ghsName, kmmc);

    execSql(QStringLiteral("update jxc_jhsp set id2=id,jh_qxsl=0 where gl_djh=?"), {djh});

    writeStockLedgerRows(QStringLiteral(
                "select 'cj' as gl_flag,? as gl_djh,? as gl_kdrq,l.g_sn,g.g_name,g.g_jm,g.dw_name,g.gg_name,g.color_name,"
                "l.jh_dj*1.0/%1 as gl_dj,"
                "l.jh_zsl as gl_sl,l.jh_zje as gl_zje,0 as gl_lr,l.jh_dzl as gl_dzl,? as u_name,l.a_name,? as ck_sn,"
                "? as ck_name,? as ghs_sn,? as ghs_name,l.jh_sl as gl_sysl,'' as gl_fdmc,0 as gl_dqkc,0 as gl_kc,"
                "g.g_pjjj as gl_pjjj,l.jh_je as gl_kczje,? as gl_checker,? as gl_chkrq,0 as gl_sqsl,0 as gl_sqje,"
                "l.jh_bz as gl_bz,? as gl_note,l.jh_tax as gl_tax,"
                "case when l.jh_zsl>0 then l.jh_zje*1.0/l.jh_zsl else 0 end as gl_taxdj,l.jh_taxje as gl_taxje,"
                "l.jh_je as gl_je,0 as gl_lsj,g.g_pjjj as gl_cbj,l.id2,l.id2 as idck,l.gl_djh2,l.jh_qxsl as gl_qxsl,l.t_yxq,l.t_ph,l.t_scrq,"
                "l.t_mjph,l.t_jhrq,l.t_ccbg,l.t_zlzk,l.t_ysjl,l.t_ysr,"
                "l.t_ysrq from jxc_jhsp l join jxc_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id")
                             .arg(lineFactorSql(k, QStringLiteral("l."))),
                         ledgerParams(d, djh));

    const ResultSet rows = openSelect(
        QStringLiteral("select a.id,a.g_sn,a.gl_sl,a.gl_dj,a.t_yxq,a.t_ph,a.t_mjph,a.t_scrq,"
                       "case when b.jh_rksl=0 then b.jh_rksl else b.jh_zsl end as rksl "
                       "from jxc_goodslist a,jxc_jhsp b where a.gl_djh=b.gl_djh and a.id2=b.id2 and a.g_sn=b.g_sn "
                       "and a.g_sn<>'00000000' and a.gl_djh=? order by a.id"),
        {djh});
    PostingWalks walks;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QString gSn = rows.text(i, 1);
        const double sl = rows.num(i, 2), dj = rows.num(i, 3), rk = rows.num(i, 8);
        moveKcsp(ckSn, gSn, QStringLiteral("kc_sl=round(ifnull(kc_sl,0)+(?),8),kc_zsl=round(ifnull(kc_zsl,0)+(?),8)"), {rk, sl}, rk, dj, 0, sl);
        walks.walkFor(gSn, ckSn, rq);
        setAverage(gSn, dj, QStringLiteral("g_kc=round(ifnull(g_kc,0)+(?),8),g_cgpl=ifnull(g_cgpl,0)+1,g_scjj=?,ghs_sn=?"),
                   {rk, dj, ghsSn});
        addTkcsl(gSn, ckSn, rows.text(i, 2), rows.text(i, 4), rows.text(i, 5), rows.text(i, 6), rows.text(i, 7));
    }
    writeLog(logLine("审核采购进货单", djh, rows.rowCount()));
    monthHooks(ckSn, rq);
    updateUserCgpl(uSn);

    if (sysParams.purchaseOrders) creditOrderProgress(kPurchaseOrderProgress, djh);
    tx.commit();
}

// ---------------------------------------------------------------- purchase return

namespace {

void postCt(const QString &djh, bool allocateAgain)
{
    const DocKind &k = *docKind(QStringLiteral("CT"));
    Transaction tx(db());
    const DocHead d = openDoc(k, djh);
    const QString &rq = d.rq, &uSn = d.uSn, &ckSn = d.ckSn;
    // Batches the allocation proposed are taken from the stock as it is now.
    if (allocateAgain) reallocateProposedLines(k, djh, ckSn, true);
    postframe::refuseShortStock(djh, ckSn, "CT");

    updateUserCgpl(uSn);

    // The refund comes in: th_sfje is stored negated.
    postMoney(k, d, djh, d.h.text(0, "th_fpno"), rq);

    writeStockLedgerRows(QStringLiteral(
                "select 'ct' as gl_flag,? as gl_djh,? as gl_kdrq,l.g_sn,g.g_name,g.g_jm,g.dw_name,g.gg_name,g.color_name,"
                "l.th_dj*1.0/%1 as gl_dj,"
                "-1*l.th_zsl as gl_sl,-1*l.th_zje as gl_zje,0 as gl_lr,l.th_dzl as gl_dzl,? as u_name,l.a_name,"
                "? as ck_sn,? as ck_name,? as ghs_sn,? as ghs_name,-1*l.th_sl as gl_sysl,'' as gl_fdmc,0 as gl_dqkc,"
                "0 as gl_kc,g.g_pjjj as gl_pjjj,0 as gl_kczje,? as gl_checker,? as gl_chkrq,0 as gl_sqsl,0 as gl_sqje,"
                "l.th_bz as gl_bz,? as gl_note,l.th_tax as gl_tax,"
                "case when l.th_zsl>0 then l.th_zje*1.0/l.th_zsl else 0 end as gl_taxdj,-1*l.th_taxje as gl_taxje,"
                "-1*l.th_je as gl_je,0 as gl_lsj,g.g_pjjj as gl_cbj,l.gl_djh2,l.idck,l.t_yxq,l.t_ph,l.t_scrq,"
                "l.t_mjph from jxc_thsp l join jxc_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id")
                             .arg(lineFactorSql(k, QStringLiteral("l."))),
                         ledgerParams(d, djh));

    const ResultSet rows = openSelect(QStringLiteral("select id,g_sn,gl_sl,gl_dj,t_yxq,t_ph,t_mjph,t_scrq from jxc_goodslist "
                                                     "where gl_djh=? order by id"),
                                      {djh});
    PostingWalks walks;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QString gSn = rows.text(i, 1);
        const double sl = rows.num(i, 2), dj = rows.num(i, 3);
        moveKcsp(ckSn, gSn, QStringLiteral("kc_sl=round(ifnull(kc_sl,0)+(?),8),kc_zsl=round(ifnull(kc_zsl,0)+(?),8)"), {sl, sl}, sl, dj, 0, sl);
        walks.walkFor(gSn, ckSn, rq);
        setAverage(gSn, dj, QStringLiteral("g_kc=round(ifnull(g_kc,0)+(?),8),g_cgpl=ifnull(g_cgpl,0)-1"), {sl});
        addTkcsl(gSn, ckSn, rows.text(i, 2), rows.text(i, 4), rows.text(i, 5), rows.text(i, 6), rows.text(i, 7));
    }
    writeLog(logLine("增加采购退货单", djh, rows.rowCount()));
    monthHooks(ckSn, rq);
    tx.commit();
}

} // namespace

void checkCt(const QString &djh) { postCt(djh, true); }

void checkCtAsAllocated(const QString &djh) { postCt(djh, false); }

// ---------------------------------------------------------------- sale

namespace {

void postXs(const QString &djh, bool allocateAgain)
{
    const DocKind &k = *docKind(QStringLiteral("XS"));
    Transaction tx(db());
    const DocHead d = openDoc(k, djh);
    const ResultSet &h = d.h;
    const QString &rq = d.rq, &khSn = d.partnerSn, &khName = d.partnerName, &uSn = d.uSn, &uName = d.uName;
    const QString &ckSn = d.ckSn, &kmmc = d.kmmc;
    // Batches the allocation proposed are taken from the stock as it is now;
    // an expired one leaves only where expired goods may be sold.
    if (allocateAgain && !reallocateProposedLines(k, djh, ckSn, false).expired.isEmpty() && sysParams.refuseExpiredSale)
        throw PostingRefused(kSaleExpiredRefused);
    postframe::refuseShortStock(djh, ckSn, "XS");
    refuseOrderOverdrawn(kSalesOrderProgress, sysParams.salesOrders, djh);

    updateUserXspl(uSn);

    postMoney(k, d, djh, h.text(0, "ls_fpno"), rq.left(10));

    if (h.text(0, "ls_yffs") == kWePayFreight)
        postFreight(djh, QStringLiteral("销售单"), rq, h.num(0, "ls_yf"), h.num(0, "ls_bzf"), uSn, uName, khSn, khName, kmmc);

    execSql(QStringLiteral("update jxc_lsxssp set id2=id,ls_qxsl=0 where gl_djh=?"), {djh});

    const QString lr = queryScalar(QStringLiteral("select sum(ls_je-ls_zcb) from jxc_lsxssp where gl_djh=?"), {djh});
    execSql(QStringLiteral("update jxc_lsxsd set ls_lr=? where gl_djh=?"), {toNum(lr), djh});

    writeStockLedgerRows(QStringLiteral(
                "select 'xs' as gl_flag,? as gl_djh,? as gl_kdrq,l.g_sn,ifnull(g.g_name,'')||ifnull(l.g_tmbz,"
                "'')||ifnull(l.t_zp,'') as g_name,g.g_jm,g.dw_name,g.gg_name,g.color_name,l.ls_dj*1.0/%1 as gl_dj,"
                "l.ls_zsl as gl_sl,l.ls_zje as gl_zje,l.ls_je-l.ls_zcb as gl_lr,l.ls_dzl as gl_dzl,? as u_name,l.a_name,"
                "? as ck_sn,? as ck_name,? as ghs_sn,? as ghs_name,l.ls_sl as gl_sysl,'' as gl_fdmc,0 as gl_dqkc,"
                "0 as gl_kc,g.g_pjjj as gl_pjjj,l.ls_je as gl_kczje,? as gl_checker,? as gl_chkrq,0 as gl_sqsl,"
                "0 as gl_sqje,l.ls_bz as gl_bz,? as gl_note,l.ls_tax as gl_tax,l.ls_taxdj*1.0/%1 as gl_taxdj,"
                "l.ls_taxje as gl_taxje,l.ls_je as gl_je,l.ls_lsj*1.0/%1 as gl_lsj,l.ls_cbj*1.0/%1 as gl_cbj,"
                "l.ls_zcb as gl_zcb,l.id2,l.gl_djh2,l.ls_qxsl as gl_qxsl,l.idck,l.t_yxq,l.t_ph,l.t_scrq,l.t_mjph,"
                "l.t_jhrq,l.t_ccbg,l.t_zlzk,l.t_ysjl,l.t_ysr,"
                "l.t_ysrq from jxc_lsxssp l join jxc_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id")
                             .arg(lineFactorSql(k, QStringLiteral("l."))),
                         ledgerParams(d, djh));
    execSql(QStringLiteral("update jxc_goodslist set gl_lr=gl_je where g_sn='00000000' and gl_djh=?"), {djh});

    const ResultSet rows = openSelect(
        QStringLiteral("select distinct a.id,a.g_sn,a.gl_sl,a.gl_cbj,case when c.ls_cksl=0 then c.ls_cksl else c.ls_zsl end,"
                       "a.t_yxq,a.t_ph,a.t_mjph,a.t_scrq from jxc_goodslist a,jxc_lsxssp c where a.gl_djh=c.gl_djh "
                       "and a.id2=c.id2 and a.g_sn=c.g_sn and a.g_sn<>'00000000' and a.gl_djh=? order by a.id"),
        {djh});
    PostingWalks walks;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QString gSn = rows.text(i, 1);
        const double sl = rows.num(i, 2), cbj = rows.num(i, 3), k = rows.num(i, 4);
        moveKcsp(ckSn, gSn,
                 QStringLiteral("kc_xssl=round(ifnull(kc_xssl,0)+(?),8),kc_sl=round(ifnull(kc_sl,0)-(?),8),kc_zsl=round(ifnull(kc_zsl,0)-(?),8)"),
                 {sl, k, sl}, -k, cbj, sl, -sl);
        execSql(QStringLiteral("update jxc_goods set g_kc=round(ifnull(g_kc,0)-(?),8),g_xspl=ifnull(g_xspl,0)+1 where g_sn=?"),
                {k, gSn});
        walks.walkFor(gSn, ckSn, rq);
        subTkcsl(gSn, ckSn, rows.text(i, 2), rows.text(i, 5), rows.text(i, 6), rows.text(i, 7), rows.text(i, 8));
    }
    writeLog(logLine("审核销售单", djh, rows.rowCount()));
    monthHooks(ckSn, rq);

    if (sysParams.salesOrders) creditOrderProgress(kSalesOrderProgress, djh);
    tx.commit();
}

} // namespace

void checkXs(const QString &djh) { postXs(djh, true); }

void checkXsAsAllocated(const QString &djh) { postXs(djh, false); }

// ---------------------------------------------------------------- sales return

namespace {
// A return takes back goods of the sales its lines name (by number, or by
// a sale line): a sale cancelled since the return was saved no longer
// stands, and its goods would come back without ever having gone; so does
// a sale cancelled and deleted. A sale a settlement took away (neither
// header nor lines left, dated on or before the last settlement's cut-off)
// stood.
void refuseReturnOfCancelledSale(const QString &djh)
{
    const ResultSet sales = openSelect(
        QStringLiteral("select s.gl_djh,exists (select 1 from jxc_lsxsd h where h.gl_djh=s.gl_djh and h.ls_status=1),"
                       "exists (select 1 from jxc_lsxsd h where h.gl_djh=s.gl_djh) or exists (select 1 from jxc_lsxssp x where "
                       "x.gl_djh=s.gl_djh) from (select l.gl_djh2 as gl_djh from jxc_xsthsp l where l.gl_djh=? and "
                       "ifnull(l.gl_djh2,'')<>'' union select x.gl_djh from jxc_lsxssp x where x.id2 in (select l.id2 from "
                       "jxc_xsthsp l where l.gl_djh=? and ifnull(l.id2,0)<>0)) s order by s.gl_djh"),
        {djh, djh});
    for (int r = 0; r < sales.rowCount(); ++r) {
        if (sales.value(r, 1).toInt() != 0) continue;
        const QString sale = sales.text(r, 0);
        if (sales.value(r, 2).toInt() != 0) throw PostingRefused(kReturnedSaleNotAudited.arg(sale));
        // The sale's number carries its day (XSyyMMdd...).
        const QDate day = QDate::fromString(QStringLiteral("20") + sale.mid(2, 6), QStringLiteral("yyyyMMdd"));
        if (!day.isValid() || !settledOnOrAfter(day.toString(QStringLiteral("yyyy-MM-dd"))))
            throw PostingRefused(kReturnedSaleGone.arg(sale));
    }
    // What is left of each sale line: the returns audited before took
    // their part (at the till or on the sales road).
    if (const auto over = saleleft::firstExcess(djh, {}, {}, saleleft::Counted{.except = djh}))
        throw PostingRefused(kReturnAboveLeft.arg(
            over->saleNo, queryScalar(QStringLiteral("select g_name from jxc_goods where g_sn=?"), {over->gSn})));
}
} // namespace

void checkXt(const QString &djh)
{
    const DocKind &k = *docKind(QStringLiteral("XT"));
    Transaction tx(db());
    refuseReturnOfCancelledSale(djh);
    const DocHead d = openDoc(k, djh);
    const QString &rq = d.rq, &ckSn = d.ckSn;

    updateUserXspl(d.uSn);

    postMoney(k, d, djh, d.h.text(0, "th_fpno"), rq);

    const QString lr = queryScalar(QStringLiteral("select sum(th_zcb-th_je) from jxc_xsthsp where gl_djh=?"), {djh});
    execSql(QStringLiteral("update jxc_xsthd set th_lr=? where gl_djh=?"), {toNum(lr), djh});

    writeStockLedgerRows(QStringLiteral(
                "select 'xt' as gl_flag,? as gl_djh,? as gl_kdrq,l.g_sn,g.g_name,g.g_jm,g.dw_name,g.gg_name,g.color_name,"
                "l.th_dj*1.0/%1 as gl_dj,-1*l.th_zsl as gl_sl,-1*l.th_zje as gl_zje,l.th_zcb-l.th_je as gl_lr,"
                "l.th_dzl as gl_dzl,? as u_name,l.a_name,? as ck_sn,? as ck_name,? as ghs_sn,? as ghs_name,"
                "l.th_sl as gl_sysl,'' as gl_fdmc,0 as gl_dqkc,0 as gl_kc,g.g_pjjj as gl_pjjj,0 as gl_kczje,"
                "? as gl_checker,? as gl_chkrq,0 as gl_sqsl,0 as gl_sqje,l.th_bz as gl_bz,? as gl_note,"
                "l.th_tax as gl_tax,l.th_taxdj*1.0/%1 as gl_taxdj,-1*l.th_taxje as gl_taxje,-1*l.th_je as gl_je,"
                "l.th_lsj*1.0/%1 as gl_lsj,l.th_cbj*1.0/%1 as gl_cbj,-1*l.th_zcb as gl_zcb,l.gl_djh2,l.idck,"
                "l.t_yxq,l.t_ph,l.t_scrq,"
                "l.t_mjph from jxc_xsthsp l join jxc_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id")
                             .arg(lineFactorSql(k, QStringLiteral("l."))),
                         ledgerParams(d, djh));

    const ResultSet rows = openSelect(QStringLiteral("select id,g_sn,gl_sl,gl_cbj,t_yxq,t_ph,t_mjph,t_scrq from jxc_goodslist "
                                                     "where gl_djh=? order by id"),
                                      {djh});
    PostingWalks walks;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QString gSn = rows.text(i, 1);
        const double sl = rows.num(i, 2), cbj = rows.num(i, 3);
        moveKcsp(ckSn, gSn,
                 QStringLiteral("kc_sl=round(ifnull(kc_sl,0)-(?),8),kc_zsl=round(ifnull(kc_zsl,0)-(?),8),kc_xssl=round(ifnull(kc_xssl,0)+(?),8)"),
                 {sl, sl, sl}, -1 * sl, cbj, sl, -1 * sl);
        execSql(QStringLiteral("update jxc_goods set g_kc=round(ifnull(g_kc,0)-(?),8),g_xspl=ifnull(g_xspl,0)+1 where g_sn=?"),
                {sl, gSn});
        walks.walkFor(gSn, ckSn, rq);
        subTkcsl(gSn, ckSn, rows.text(i, 2), rows.text(i, 4), rows.text(i, 5), rows.text(i, 6), rows.text(i, 7));
    }
    writeLog(logLine("审核销售退货单", djh, rows.rowCount()));
    monthHooks(ckSn, rq);
    tx.commit();
}

namespace {
QString audit(const char *prefix, void (*post)(const QString &), qint64 id, const QString &djh)
{
    return postframe::auditDoc(*docKind(QString::fromLatin1(prefix)), id, djh, post).refusal;
}
QString audit(const char *prefix, void (*post)(const QString &), const QString &djh)
{
    return auditNumber(*docKind(QString::fromLatin1(prefix)), djh, post);
}
} // namespace

QString auditCj(qint64 headerId, const QString &djh) { return audit("CJ", checkCj, headerId, djh); }
QString auditCt(qint64 headerId, const QString &djh) { return audit("CT", checkCt, headerId, djh); }
QString auditXs(qint64 headerId, const QString &djh) { return audit("XS", checkXs, headerId, djh); }
QString auditXt(qint64 headerId, const QString &djh) { return audit("XT", checkXt, headerId, djh); }
QString auditCj(const QString &djh) { return audit("CJ", checkCj, djh); }
QString auditCt(const QString &djh) { return audit("CT", checkCt, djh); }
QString auditXs(const QString &djh) { return audit("XS", checkXs, djh); }
QString auditXt(const QString &djh) { return audit("XT", checkXt, djh); }

// ---------------------------------------------------------------- line balancing

namespace {

struct BalanceDef {
    const char *kind;    // the document kind, whose header and lines are balanced
    const char *notGift; // extra condition of the lines that take part ("" or "t_zp='' and ")
    const char *taxdj;   // expression of the price with tax before discount
    int headerSign;      // the header keeps the amount settled as this sign × the lines' total
    // The discount line's other columns and their values (a "?" there: the
    // default supplier).
    const char *discountCols, *discountValues;
};

// The discount line of the amount `diff`. It belongs to the window whose
// lines it balances: it carries their mark (none once they are saved), so
// that whatever copies the window's lines (the till's bill record) copies
// it with them.
void insertDiscount(const BalanceDef &d, const DocKind &k, const QString &djh, double diff)
{
    const QString L = QString::fromLatin1(k.lines), P = QString::fromLatin1(k.lineCols);
    Params p{djh, diff, diff, adminName, djh};
    if (QByteArray(d.discountValues).contains('?')) p << defaultGhsSn();
    execSql(QStringLiteral("insert into %1 (gl_djh,g_sn,%2_zje,%2_je,a_name,a_owner,%3) values (?,'00000000',?,?,?,"
                           "(select a_owner from %1 where gl_djh=? and g_sn<>'00000000' order by id limit 1),%4)")
                .arg(L, P, QLatin1String(d.discountCols), QLatin1String(d.discountValues)),
            p);
}

void balanceLines(const BalanceDef &d, const QString &djh, double target, double lines)
{
    if (std::fabs(target - lines) < 0.000001) return;
    const bool spread = csXsjgts == QLatin1String("0");
    if (!spread && csXsjgts != QLatin1String("1")) return; // no balancing chosen: the lines stand as entered
    const DocKind &k = *docKind(QString::fromLatin1(d.kind));
    Transaction tx(db());
    const QString L = QString::fromLatin1(k.lines), P = QString::fromLatin1(k.lineCols);
    const QString cond = QString::fromLatin1(d.notGift);
    const auto sumOf = [&](const char *where) {
        return toNum(queryScalar(QStringLiteral("select sum(%2_zje) from %1 where %3gl_djh=?").arg(L, P, QLatin1String(where)), {djh}));
    };
    // What the lines hold beside the discount line, and all of them.
    const double goods = sumOf("g_sn<>'00000000' and ");
    double total = sumOf("");
    const auto setHeader = [&] {
        execSql(QStringLiteral("update %1 set %2=?,%3=? where gl_djh=?")
                    .arg(QString::fromLatin1(k.header), headerColumn(k, "yfje"), headerColumn(k, "sfje")),
                {d.headerSign * target, d.headerSign * target, djh});
    };
    if (!spread || target > total + 0.000001) {
        // The discount line carries what the lines and the amount settled
        // differ by: a discount under the discount-line setting, and under
        // either setting an amount received above the lines, so that nothing
        // received is left out of the sale.
        const double diff = roundN(target - goods, 8);
        if (!queryScalar(QStringLiteral("select g_sn from %1 where g_sn='00000000' and gl_djh=? limit 1").arg(L), {djh}).isEmpty())
            execSql(QStringLiteral("update %1 set %2_zje=?,%2_je=? where g_sn='00000000' and gl_djh=?").arg(L, P),
                    {diff, diff, djh});
        else
            insertDiscount(d, k, djh, diff);
        if (spread) setHeader();
        tx.commit();
        return;
    }
    const ResultSet taking =
        openSelect(QStringLiteral("select id,%2_zje from %1 where %3%2_sl>0 and gl_djh=? order by id").arg(L, P, cond), {djh});
    if (taking.isEmpty()) {
        tx.commit();
        return;
    }
    const int dec = csXsws;
    // Line amounts follow the totals setting: so do the shares taken from
    // them and the amounts before tax.
    const int money = linePlaces();
    // What the lines hold above the amount is parted equally over the lines
    // at the money places by the largest remainders (sharesOf): no line
    // gives more than its fair part and a cent, none takes any back; a line
    // gives no more than it holds, and what it could not give the others
    // part again.
    QVector<double> zje(taking.rowCount());
    for (int i = 0; i < zje.size(); ++i) zje[i] = taking.num(i, 1);
    double rest = total - target;
    while (rest > 0.000001) {
        QVector<int> open;
        for (int i = 0; i < zje.size(); ++i)
            if (zje[i] > 0.000001) open << i;
        if (open.isEmpty()) break;
        const QVector<double> shares = sharesOf(rest, QVector<double>(open.size(), 1.0), money);
        double taken = 0;
        for (int k = 0; k < open.size(); ++k) {
            const double take = shares[k] < 0 ? shares[k] : std::min(shares[k], zje[open[k]]);
            zje[open[k]] = roundN(zje[open[k]] - take, 8);
            taken += take;
        }
        if (std::fabs(taken) < 0.000000001) break; // nothing left that a pass could take
        rest = roundN(rest - taken, 8);
    }
    for (int i = 0; i < zje.size(); ++i)
        if (zje[i] != taking.num(i, 1))
            execSql(QStringLiteral("update %1 set %2_zje=? where id=?").arg(L, P), {roundTotal(zje[i]), taking.value(i, 0)});
    // The prices of the lines that take part as their totals now give.
    execSql(QStringLiteral("update %1 set %2_taxdj=round(%4+0.000000001,?) where %3%2_sl>0 and gl_djh=?")
                .arg(L, P, cond, QString::fromLatin1(d.taxdj)),
            {dec, djh});
    execSql(QStringLiteral("update %1 set %2_dj=round(%2_taxdj*1.0/(1+%2_tax/100.0)+0.000000001,?) where %3%2_sl>0 and gl_djh=?")
                .arg(L, P, cond),
            {dec, djh});
    // The amount before tax is what the total holds without the line's
    // tax (the total itself at a rate of 0), not the rounded price × the
    // quantity: the two add up to the total and the stock takes what was paid.
    execSql(QStringLiteral("update %1 set %2_je=case when ifnull(%2_tax,0)=0 then %2_zje else "
                           "round(%2_zje*1.0/(1+%2_tax/100.0)+0.000000001,?) end where %3%2_sl>0 and gl_djh=?")
                .arg(L, P, cond),
            {money, djh});
    // The tax is what the total holds above the amount before tax, at the
    // places the total keeps: unrounded totals (cs_zjews off) may hold more
    // than the money places, and before tax + tax is the total all the same.
    execSql(QStringLiteral("update %1 set %2_taxje=round(%2_zje-%2_je,?) where %3%2_sl>0 and gl_djh=?").arg(L, P, cond),
            {isTrue(csZjews) ? money : 8, djh});
    setHeader();
    tx.commit();
}

} // namespace

QString settleDiscountSql(const DocKind &k)
{
    return QStringLiteral("round(case when ifnull(%1,0)=0 then ifnull(%2,0)-ifnull(%3,0) else 0 end+0.000000001,%4)")
        .arg(headerColumn(k, "jsfs"), headerColumn(k, "yfje"), headerColumn(k, "sfje"))
        .arg(linePlaces());
}

void balanceCjLines(const QString &djh, double target, double lines)
{
    static const BalanceDef d = {"CJ", "", "jh_zje*1.0/jh_sl", 1,
                                 "jh_dj,jh_sl,jh_tax,jh_taxdj,jh_taxje,jh_rksl,jh_zsl,jh_dzl,dw_name,g_sptm,g_tmbz",
                                 "0,0,0,0,0,0,0,1,'','',''"};
    balanceLines(d, djh, target, lines);
}

void balanceXsLines(const QString &djh, double target, double lines)
{
    static const BalanceDef d = {"XS", "t_zp='' and ", "ls_zje*1.0/(ls_dzl*ls_sl)", 1,
                                 "ls_dj,ls_sl,ls_dzl,ls_zhje,t_zp,ghs_sn,ls_tax,ls_taxdj,ls_taxje,ls_cksl,ls_lsj,ls_cbj,ls_zcb,"
                                 "ls_zsl,g_zhxs,dw_name,g_sptm,ls_cbj2,g_tmbz",
                                 "0,0,1,0,'',?,0,0,0,0,0,0,0,0,1,'','',0,''"};
    balanceLines(d, djh, target, lines);
}

void balanceXtLines(const QString &djh, double target, double lines)
{
    static const BalanceDef d = {"XT", "", "th_zje*1.0/(th_dzl*th_sl)", -1,
                                 "th_dj,th_sl,th_dzl,th_zhje,th_tax,th_taxdj,th_taxje,th_lsj,th_cbj,th_zcb,th_zsl,g_zhxs,dw_name,g_sptm",
                                 "0,0,1,0,0,0,0,0,0,0,0,1,'',''"};
    balanceLines(d, djh, target, lines);
}
