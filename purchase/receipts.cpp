#include "purchase/receipts.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/refusal.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_refit.h"
#include "books/login_state.h"
#include "books/prices.h"
#include "books/rights.h"
#include "books/serials.h"
#include "engine/fix_doc_no.h"
#include "engine/line_numbers.h"
#include "engine/post_docs.h"

#include <cmath>
#include <limits>

namespace receipt {

namespace {
const QString kLines = QStringLiteral("jxc_jhsp");
const QString kHeaders = QStringLiteral("jxc_jhd");
const QString kNo = QStringLiteral("gl_djh");

const DocKind &cj() { return *docKind(kPrefix); }

bool sprkOn() { return isTrue(csSprk); }
} // namespace

bool ownWarehousesOnly() { return csCgyh == QLatin1String("1") && roleSn != kAdminRole; }

QString linesSql()
{
    return QStringLiteral(
        "select b.*,b.jh_dj*b.jh_dzl as dj,a.g_name,a.g_jm,a.gg_name,a.color_name,a.g_sccs,a.g_zczh5,"
        "a.g_kc,a.g_bz,a.g_bzq,a.g_yjlx,a.hj_name from jxc_goods a,jxc_jhsp b where a.g_sn=b.g_sn"
        " and b.gl_djh=? and b.a_name=? order by b.id");
}

Params linesParams(const QString &docNo) { return {docNo, adminName}; }

QString allLinesSql()
{
    return QStringLiteral(
        "select a.*,a.jh_dj*a.jh_dzl as dj,b.g_name,b.gg_name,b.color_name,b.g_sccs,b.g_kc,b.g_bz,b.g_yjlx,b.g_zczh5,"
        "b.hj_name from jxc_jhsp a,jxc_goods b where a.g_sn=b.g_sn and gl_djh=? order by a.id");
}

int unitPlaces() { return csXsws; }
int linePlaces() { return isTrue(csZjews) ? strToIntDef(csJews, 0) : csXsws; }

QString provisionalNo(const QString &date) { return nextDocNo(kHeaders, kNo, kPrefix, date); }

QString refitDocNo(const QString &docNo, const QString &date) { return ::refitDocNo(cj(), docNo, date); }

QString redateDocNo(const QString &docNo, const QString &newDate) { return ::redateDocNo(cj(), docNo, newDate); }

QString pendingRefusal(const QString &docNo)
{
    const ResultSet rs = openSelect(QStringLiteral("select count(*),sum(case when ifnull(j_status,0)=1 then 1 else 0 end) "
                                                   "from jxc_jhd where gl_djh=?"),
                                    {docNo});
    if (rs.num(0, 1) > 0) return QStringLiteral("该单据已被审核，不能修改！");
    if (rs.num(0, 0) <= 0) return QStringLiteral("该单据已被删除，不能修改！");
    return QString();
}

QString setChange(qint64 lineId, const QString &field, const QString &typed, const QString &pendingNo)
{
    const QString t = typed.trimmed();
    double v = 0;
    if (!t.isEmpty()) {
        try {
            v = strToFloat(t);
        } catch (const ConvertError &e) {
            return e.message();
        }
    }
    const int P = unitPlaces(), N = linePlaces();
    const QString unitAmounts = QStringLiteral(
        "update jxc_jhsp set jh_je=round(jh_dj*jh_dzl+0.000000001,%1),jh_zje=round(jh_taxdj*jh_dzl+0.000000001,%1),"
        "jh_taxje=round((jh_taxdj-jh_dj)*jh_dzl+0.000000001,%1) where id=?").arg(P);
    const QString lineAmounts = QStringLiteral(
        "update jxc_jhsp set jh_je=round(jh_je*jh_sl+0.000000001,%1),jh_zje=round(jh_zje*jh_sl+0.000000001,%1),"
        "jh_taxje=round(jh_taxje*jh_sl+0.000000001,%1) where id=?").arg(N);
    Transaction tx(db());
    if (!pendingNo.isEmpty()) {
        const QString refusal = pendingRefusal(pendingNo);
        if (!refusal.isEmpty()) return refusal;
        if (queryScalar(QStringLiteral("select gl_djh from jxc_jhsp where id=?"), {lineId}) != pendingNo)
            return QStringLiteral("该记录已被删除，不能修改！");
    }
    if (field == QLatin1String("dj")) {
        if (t.isEmpty() || v < 0) v = 0;
        execSql(QStringLiteral("update jxc_jhsp set jh_dj=?,jh_taxdj=round(?*(1+jh_tax/100.00)+0.000000001,%1) where id=?").arg(P),
                {v, v, lineId});
    } else if (field == QLatin1String("sl")) {
        if (t.isEmpty() || v <= 0) v = 1;
        double f = 1;
        if (isTrue(csFzdw)) {
            const ResultSet rs = openSelect(QStringLiteral("select g_sn,dw_name from jxc_jhsp where id=?"), {lineId});
            if (rs.rowCount() > 0) f = dwFactor(rs.text(0, 0), rs.text(0, 1));
        }
        execSql(QStringLiteral("update jxc_jhsp set jh_sl=?,jh_zsl=?,jh_rksl=? where id=?"),
                {v, v * f, sprkOn() ? 0.0 : v, lineId});
    } else if (field == QLatin1String("taxdj")) {
        if (t.isEmpty() || v < 0) v = 0;
        execSql(QStringLiteral("update jxc_jhsp set jh_taxdj=?,jh_dj=round(?/(1+jh_tax/100.00)+0.000000001,%1) where id=?").arg(P),
                {v, v, lineId});
    } else if (field == QLatin1String("tax")) {
        if (t.isEmpty() || v < 0) v = 0;
        execSql(QStringLiteral("update jxc_jhsp set jh_tax=?,jh_taxdj=round(jh_dj*(1+?/100.00)+0.000000001,%1) where id=?").arg(P),
                {v, v, lineId});
        execSql(QStringLiteral("update jxc_jhsp set jh_zje=round(jh_taxdj*jh_dzl+0.000000001,%1),"
                               "jh_taxje=round((jh_taxdj-jh_dj)*jh_dzl+0.000000001,%1) where id=?").arg(P),
                {lineId});
        execSql(QStringLiteral("update jxc_jhsp set jh_zje=round(jh_zje*jh_sl+0.000000001,%1),"
                               "jh_taxje=round(jh_taxje*jh_sl+0.000000001,%1) where id=?").arg(N),
                {lineId});
        tx.commit();
        return QString();
    } else if (field == QLatin1String("dzl")) {
        if (t.isEmpty() || v <= 0) v = 1;
        execSql(QStringLiteral("update jxc_jhsp set jh_dzl=?,jh_je=round(jh_dj*?+0.000000001,%1),jh_zje=round(jh_taxdj*?+0.000000001,%1),"
                               "jh_taxje=round((jh_taxdj-jh_dj)*?+0.000000001,%1) where id=?").arg(P),
                {v, v, v, v, lineId});
        execSql(lineAmounts, {lineId});
        tx.commit();
        return QString();
    } else {
        return QString();
    }
    execSql(unitAmounts, {lineId});
    execSql(lineAmounts, {lineId});
    tx.commit();
    return QString();
}

namespace {
// A sum of line amounts; one that is not finite stays so (shown as "Inf",
// never as 0).
double sumOf(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}
} // namespace

double payable(const QString &docNo)
{
    double v = sumOf(
        queryScalar(QStringLiteral("select sum(jh_zje) from jxc_jhsp where g_sn<>? and gl_djh=?"), {kDiscountGoods, docNo}));
    if (isTrue(csZjews)) v = roundN(v, strToIntDef(csJews, 0));
    return v;
}

void updatePendingTotals(const QString &docNo)
{
    double pay =
        sumOf(queryScalar(QStringLiteral("select sum(jh_zje) from jxc_jhsp where g_sn<>? and gl_djh=?"), {kDiscountGoods, docNo}));
    double paid = sumOf(queryScalar(QStringLiteral("select sum(jh_zje) from jxc_jhsp where gl_djh=?"), {docNo}));
    if (isTrue(csZjews)) {
        pay = roundN(pay, strToIntDef(csJews, 0));
        paid = roundN(paid, strToIntDef(csJews, 0));
    }
    // An audited header keeps the amounts it was posted with.
    const QString jsfs =
        queryScalar(QStringLiteral("select j_jsfs from jxc_jhd where gl_djh=? and ifnull(j_status,0)=0"), {docNo});
    if (jsfs == QLatin1String("1") && isTrue(csCgje))
        execSql(QStringLiteral("update jxc_jhd set j_yfje=? where gl_djh=? and ifnull(j_status,0)=0"), {pay, docNo});
    else
        execSql(QStringLiteral("update jxc_jhd set j_yfje=?,j_sfje=? where gl_djh=? and ifnull(j_status,0)=0"), {pay, paid, docNo});
}

double purchasePrice(const QString &gSn, const QString &auxBarcode)
{
    const QString col = csCgdj == QLatin1String("1") ? QStringLiteral("g_scjj")
                        : csCgdj == QLatin1String("2") ? QStringLiteral("g_jj")
                                                       : QStringLiteral("g_pjjj");
    QString v;
    if (!auxBarcode.isEmpty())
        v = queryScalar(QStringLiteral("select %1 from jxc_goodsdw where g_sn=? and g_sptm=?").arg(col), {gSn, auxBarcode});
    if (v.isEmpty()) v = queryScalar(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(col), {gSn});
    return roundN(strToFloatDef(v, 0), csXsws);
}

QString insertLines(const QString &docNo, const QString &date, const QVector<NewLine> &lines, const QString &handler)
{
    Transaction tx(db());
    const QString no = refitDocNo(docNo, date);
    const int P = unitPlaces(), N = linePlaces();
    const QString today = todayText();
    for (const NewLine &l : lines) {
        const double taxdj = roundN(l.price * (1 + l.tax / 100.0), P);
        const double je = roundN(roundN(l.price * l.discount, P) * l.qty, N);
        const double zje = roundN(roundN(taxdj * l.discount, P) * l.qty, N);
        const double taxje = roundN(roundN((taxdj - l.price) * l.discount, P) * l.qty, N);
        execSql(QStringLiteral(
                    "insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_je,jh_zje,jh_tax,jh_taxdj,jh_taxje,jh_rksl,jh_zsl,"
                    "dw_name,g_sptm,jh_dzl,t_jhrq,t_zlzk,t_ccbg,t_ysjl,t_ysrq,t_ysr) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {no, l.gSn, adminName, l.price, l.qty, je, zje, l.tax, taxdj, taxje, sprkOn() ? 0.0 : l.qty, l.qty * l.factor,
                 l.unit, l.barcode, l.discount, today, QStringLiteral("良好"), QStringLiteral("有出厂报告"),
                 QStringLiteral("验收合格"), today, handler});
    }
    tx.commit();
    return no;
}

QString insertKit(const QString &docNo, const QString &date, const QString &kitSn, double kits, const QString &handler)
{
    Transaction tx(db());
    const QString no = refitDocNo(docNo, date);
    execSql(QStringLiteral(
                "insert into jxc_jhsp (gl_djh,jh_dj,jh_sl,jh_zje,g_sn,a_name,jh_je,jh_tax,jh_taxdj,jh_taxje,jh_rksl,jh_zsl,"
                "dw_name,g_sptm,jh_dzl,jh_bz,t_jhrq,t_ccbg,t_zlzk,t_ysjl,t_ysr,t_ysrq) "
                "select ?,d.g_jj,c.pl_sl*?,d.g_jj*c.pl_sl*?,c.pl_gsn,?,d.g_jj*c.pl_sl*?,0,d.g_jj,0,%1,c.pl_sl*?,d.dw_name,d.g_sptm,"
                "1,'',?,'有出厂报告','良好','验收合格',?,? from jxc_plxx c,jxc_goods d where c.pl_gsn=d.g_sn and c.g_sn=? "
                "order by c.id")
                .arg(sprkOn() ? QStringLiteral("0") : QStringLiteral("c.pl_sl*?")),
            sprkOn() ? Params{no, kits, kits, adminName, kits, kits, date, handler, date, kitSn}
                     : Params{no, kits, kits, adminName, kits, kits, kits, date, handler, date, kitSn});
    execSql(QStringLiteral("update jxc_jhsp set jh_zje=round(jh_zje+0.000000001,%1) where gl_djh=?").arg(linePlaces()), {no});
    tx.commit();
    return no;
}

ScanResult scanBarcode(const QString &docNo, const QString &date, const QString &code, bool noDuplicates,
                       const QString &handler)
{
    ScanResult r;
    r.docNo = docNo;
    const QString c = code.trimmed();
    if (c.isEmpty()) return r;
    QString sql = QStringLiteral("select g_sn from jxc_goods where g_sptm=?");
    Params ps{c};
    if (isTrue(csFzdw)) {
        sql += QStringLiteral(" union select g_sn from jxc_goodsdw where g_sptm=? union select g_sn from jxc_goodstm where g_sptm=?");
        ps << c << c;
    }
    const QString gSn = queryScalar(sql, ps);
    if (gSn.isEmpty()) {
        r.message = QStringLiteral("没有找到与该条码匹配的商品，请检查！");
        return r;
    }
    if (noDuplicates && !queryScalar(QStringLiteral("select g_sn from jxc_jhsp where g_sn=? and gl_djh=?"), {gSn, docNo}).isEmpty()) {
        r.message = QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");
        r.clearBox = true;
        return r;
    }
    NewLine l;
    l.gSn = gSn;
    l.barcode = c;
    l.unit = queryScalar(QStringLiteral("select dw_name from jxc_goods where g_sn=?"), {gSn});
    bool aux = false;
    if (isTrue(csFzdw)) {
        const ResultSet rs = openSelect(QStringLiteral("select dw_name,g_zhxs from jxc_goodsdw where g_sn=? and g_sptm=?"), {gSn, c});
        if (rs.rowCount() > 0) {
            aux = true;
            l.unit = rs.text(0, 0);
            l.factor = strToFloatDef(rs.text(0, 1), 1);
        }
    }
    l.price = purchasePrice(gSn, aux ? c : QString());

    Transaction tx(db());
    r.docNo = refitDocNo(docNo, date);
    if (isTrue(csPossk)) {
        const QString id = queryScalar(QStringLiteral("select id from jxc_jhsp where gl_djh=? and g_sn=? and g_sptm=? and a_name=?"),
                                       {r.docNo, gSn, c, adminName});
        if (!id.isEmpty()) {
            const int P = unitPlaces(), N = linePlaces();
            execSql(QStringLiteral("update jxc_jhsp set jh_sl=jh_sl+1,jh_zsl=jh_zsl+?%1 where id=?")
                        .arg(sprkOn() ? QString() : QStringLiteral(",jh_rksl=jh_rksl+1")),
                    {l.factor, id.toLongLong()});
            execSql(QStringLiteral("update jxc_jhsp set jh_je=round(round(jh_dj*jh_dzl+0.000000001,%1)*jh_sl+0.000000001,%2),"
                                   "jh_zje=round(round(jh_taxdj*jh_dzl+0.000000001,%1)*jh_sl+0.000000001,%2),"
                                   "jh_taxje=round(round((jh_taxdj-jh_dj)*jh_dzl+0.000000001,%1)*jh_sl+0.000000001,%2) where id=?")
                        .arg(P)
                        .arg(N),
                    {id.toLongLong()});
            tx.commit();
            r.clearBox = true;
            r.lineId = id.toLongLong();
            return r;
        }
    }
    insertLines(r.docNo, date, {l}, handler);
    r.lineId = queryScalar(QStringLiteral("select max(id) from jxc_jhsp where gl_djh=? and a_name=?"), {r.docNo, adminName}).toLongLong();
    tx.commit();
    r.clearBox = true;
    return r;
}

QString linesRefusal(const QString &docNo)
{
    const ResultSet rs = openSelect(linesSql(), linesParams(docNo));
    // A number that could not be stored is NULL: it is no number either.
    const auto value = [&rs](int r, const char *name) {
        const int c = rs.col(QString::fromLatin1(name));
        return rs.isNull(r, c) ? std::numeric_limits<double>::quiet_NaN() : rs.num(r, c);
    };
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString bad = lineNumbersRefusal(r + 1, {{"数量", value(r, "jh_sl")},
                                                       {"数量", value(r, "jh_zsl")},
                                                       {"单价", value(r, "jh_dj")},
                                                       {"金额", rs.num(r, QStringLiteral("jh_zje"))},
                                                       {"金额", rs.num(r, QStringLiteral("jh_je"))}});
        if (!bad.isEmpty()) return bad;
    }
    return QString();
}

QString saveRefusal(const ReceiptHeader &h, int operatorLines)
{
    if (operatorLines <= 0) return kSaveNoLines;
    if (h.ghsName.trimmed().isEmpty()) return kSaveNoSupplier;
    if (h.uName.isEmpty()) return kSaveNoHandler;
    if (h.ckName.isEmpty()) return kSaveNoWarehouse;
    return linesRefusal(h.docNo);
}

bool auditOnSave() { return csShdj != QLatin1String("0") && csShdj != QLatin1String("False"); }

QString saveReceipt(const ReceiptHeader &h, qint64 *headerId)
{
    Transaction tx(db());
    const QString no = refitDocNo(h.docNo, h.date);
    // Chosen from lists that another workstation may have changed since:
    // a header naming what is gone would drop out of every list.
    if (queryScalar(QStringLiteral("select 1 from jxc_ghsxx where ghs_sn=?"), {h.ghsSn}).isEmpty()) throw Refusal(kSaveSupplierGone);
    if (queryScalar(QStringLiteral("select 1 from jxc_ckxx where ck_sn=?"), {h.ckSn}).isEmpty()) throw Refusal(kSaveWarehouseGone);
    if (queryScalar(QStringLiteral("select 1 from jxc_user where u_sn=?"), {h.uSn}).isEmpty()) throw Refusal(kSaveHandlerGone);
    if (!queryScalar(QStringLiteral("select 1 from jxc_jhsp a left join jxc_goods b on a.g_sn=b.g_sn "
                                    "where a.gl_djh=? and a.a_name=? and b.g_sn is null limit 1"),
                     {no, adminName})
             .isEmpty())
        throw Refusal(kSaveGoodsGone);
    const int lines = queryScalar(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=? and a_name=?"), {no, adminName}).toInt();
    double paid = h.paid;
    if (isTrue(csZjews)) paid = roundN(paid, strToIntDef(csJews, 0));
    const double payableStored = (h.settle == 0 && csXsjgts == QLatin1String("0")) ? paid : h.payable;
    const QString yffs = (h.freight > 0 || h.packing > 0) ? QStringLiteral("我方付运费") : QString();
    execSql(QStringLiteral(
                "insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,gl_djh2,a_name,j_status,j_checker,"
                "j_chkrq,j_yhje,j_fpno,j_fpje,j_yf,j_bzf,j_jsfs,j_kmmc,j_hkje,j_th,j_crk,j_qk,j_yffs,ht_sn) "
                "values (?,?,?,?,?,?,?,?,?,?,0,'','',0,?,?,?,?,?,?,0,0,1,1,?,?)"),
            {no, h.ghsSn, h.ckSn, h.date + QLatin1Char(' ') + sysNow().toString(QStringLiteral("HH:mm")), payableStored, paid,
             h.uSn, h.note.trimmed(), h.origNo.trimmed(), adminName, h.invoiceNo.trimmed(), h.invoiceAmount, h.freight,
             h.packing, h.settle, h.account, yffs, h.contract});
    if (headerId) *headerId = db().lastInsertId();
    if (!sprkOn()) execSql(QStringLiteral("update jxc_jhsp set jh_rksl=jh_sl,jh_qxsl=0 where gl_djh=?"), {no});
    if (!h.contract.isEmpty()) bindContract(h.contract, h.ghsSn, no);
    if (h.settle == 0 && std::abs(h.payable - paid) > 1e-9) balanceCjLines(no, paid, h.payable);
    if (!auditOnSave())
        writeLog(QStringLiteral("增加未审核进货单") + no + QStringLiteral("，共") + QString::number(lines) + QStringLiteral("种商品"));
    tx.commit();
    return no;
}

QString checkDj(qint64 headerId, const QString &docNo)
{
    if (firstId(kLines, kNo, docNo).isEmpty()) return QString();
    const QString owner = queryScalar(QStringLiteral("select a_name from jxc_jhd where id=? and gl_djh=?"), {headerId, docNo});
    fixDuplicateDocNo(docNo, kPrefix);
    // The operator's copy of a receipt he audited already went with the repair.
    if (!owner.isEmpty() &&
        queryScalar(QStringLiteral("select 1 from jxc_jhd where id=?"), {headerId}).isEmpty() &&
        !queryScalar(QStringLiteral("select 1 from jxc_jhd where gl_djh=? and j_status=1 and a_name=? limit 1"),
                     {docNo, owner})
             .isEmpty())
        return QString();
    Transaction tx(db());
    execSql(QStringLiteral("update jxc_jhd set j_yhje=case when ifnull(j_jsfs,0)=0 then ifnull(j_yfje,0)-ifnull(j_sfje,0) else 0 end "
                           "where id=? and gl_djh=? and ifnull(j_status,0)<>1"),
            {headerId, docNo});
    const QString refusal = auditCj(headerId, docNo);
    if (!refusal.isEmpty()) return refusal; // rolled back with the discount
    tx.commit();
    return QString();
}

QString deletePending(const QString &docNo)
{
    fixDuplicateDocNo(docNo, kPrefix);
    Transaction tx(db());
    const ResultSet rs = openSelect(QStringLiteral("select id,ht_sn from jxc_jhd where gl_djh=? and ifnull(j_status,0)=0 order by id limit 1"),
                                    {docNo});
    if (rs.rowCount() == 0) {
        if (!queryScalar(QStringLiteral("select 1 from jxc_jhd where gl_djh=? and j_status=1 limit 1"), {docNo}).isEmpty())
            return QStringLiteral("该单据已被审核，不能删除！");
        return QString();
    }
    execSql(QStringLiteral("delete from jxc_jhd where id=?"), {rs.value(0, 0)});
    execSql(QStringLiteral("delete from jxc_jhsp where gl_djh=?"), {docNo});
    writeLog(QStringLiteral("删除采购进货单：") + docNo);
    if (!rs.text(0, 1).isEmpty()) deleteContract(rs.text(0, 1));
    tx.commit();
    return QString();
}

QString deletePendingLine(const QString &docNo, qint64 lineId)
{
    Transaction tx(db());
    if (const QString refusal = pendingRefusal(docNo); !refusal.isEmpty()) return refusal;
    execSql(QStringLiteral("delete from jxc_jhsp where id=?"), {lineId});
    if (queryScalar(QStringLiteral("select 1 from jxc_jhsp where gl_djh=? limit 1"), {docNo}).isEmpty()) {
        execSql(QStringLiteral("delete from jxc_jhd where gl_djh=? and ifnull(j_status,0)=0"), {docNo});
        writeLog(QStringLiteral("因删除单据的所有商品而删除采购进货单：") + docNo);
    } else {
        updatePendingTotals(docNo);
    }
    tx.commit();
    return QString();
}

void discardOperatorLines(const QString &docNo)
{
    execSql(QStringLiteral("delete from jxc_jhsp where gl_djh=? and a_name=?"), {docNo, adminName});
}

QString pendingSql(const QString &supplier, const QString &key, bool descending, Params &params)
{
    QString s = supplier.trimmed();
    if (s == QLatin1String("全部供货商") || s == QLatin1String("当前供货商")) s.clear();
    const QString k = key.trimmed();
    QString sql = QStringLiteral(
        "select a.*,a.j_yfje-a.j_sfje-a.j_yhje as wfje,b.ghs_name,c.ck_name,d.u_name from jxc_jhd a,jxc_ghsxx b,"
        "jxc_ckxx c,jxc_user d where a.ghs_sn=b.ghs_sn and a.ck_sn=c.ck_sn and a.u_sn=d.u_sn and a.j_status=0 ");
    params.clear();
    if (ownWarehousesOnly()) {
        sql += QStringLiteral(" and ") + operatorListedIn(QStringLiteral("c.ck_asn")) + QLatin1Char(' ');
        params << adminSn;
    }
    sql += QStringLiteral("and (b.ghs_name like ? or b.ghs_jm like ? or b.ghs_sn like ?)"
                          " and (a.gl_djh like ? or c.ck_name like ? or c.ck_sn like ? or a.j_note like ?)");
    const QString ls = QLatin1Char('%') + s + QLatin1Char('%'), lk = QLatin1Char('%') + k + QLatin1Char('%');
    params << ls << ls << ls << lk << lk << lk << lk;
    sql += descending ? QStringLiteral(" order by a.j_jhrq desc,a.gl_djh desc,a.id desc") : QStringLiteral(" order by a.j_jhrq,a.gl_djh,a.id");
    return sql;
}

QString querySql(QueryView view, const QString &from, const QString &toExclusive, const QString &supplier,
                 const QString &key, Params &params)
{
    const QString s = supplier.trimmed() == QLatin1String("全部供货商") ? QString() : supplier.trimmed();
    const QString k = key.trimmed();
    const QString ls = QLatin1Char('%') + s + QLatin1Char('%'), lk = QLatin1Char('%') + k + QLatin1Char('%');
    params = {from, toExclusive};
    QString sql;
    auto own = [&params](const QString &col) {
        if (!ownWarehousesOnly()) return QString();
        params << adminSn;
        return QStringLiteral(" and ") + operatorListedIn(col) + QLatin1Char(' ');
    };
    switch (view) {
    case QueryView::Documents:
        sql = QStringLiteral(
            "select a.gl_djh as djh,a.ghs_sn,a.ck_sn,a.j_jhrq as rq,a.j_yfje as yfje,a.j_sfje as sfje,"
            "(a.j_yfje-a.j_sfje-a.j_yhje-a.j_hkje) as wfje,a.j_yhje as yhje,'采购进货' as gtype,a.u_sn,"
            "a.j_note as dnote,a.a_name,a.gl_djh2,a.j_th,b.ghs_name,b.ghs_jm,c.u_name,d.ck_name,'1' as dsort,"
            "a.j_checker as checker,a.j_chkrq as chkrq,a.j_hkje as hkje,a.j_yf,a.j_bzf,a.j_yffs,a.ht_sn from jxc_jhd a,"
            "jxc_ghsxx b,jxc_user c,jxc_ckxx d where a.ghs_sn=b.ghs_sn and a.u_sn=c.u_sn and a.ck_sn=d.ck_sn "
            "and a.j_status=1 and a.j_jhrq>=? and a.j_jhrq<? ");
        sql += own(QStringLiteral("d.ck_asn"));
        if (!s.isEmpty()) {
            sql += QStringLiteral(" and (b.ghs_sn like ? or b.ghs_name like ? or b.ghs_jm like ?) ");
            params << ls << ls << ls;
        }
        if (!k.isEmpty()) {
            sql += QStringLiteral(" and (a.gl_djh like ? or a.gl_djh2 like ? or a.j_note like ?) ");
            params << lk << lk << lk;
        }
        return sql + QStringLiteral(" order by a.j_jhrq desc,a.gl_djh desc");
    case QueryView::Summary:
        sql = QStringLiteral(
            "select a.g_sn,a.g_name,a.dw_name,a.g_kc,a.gg_name,a.color_name,a.g_sccs,a.g_bz,b.sl,b.zje,b.je,b.taxje,g.gc_name "
            "from jxc_goods a,jxc_goodsclass g,(select c.g_sn,sum(c.gl_sl) as sl,sum(c.gl_zje) as zje,sum(c.gl_je) as je,"
            "sum(c.gl_taxje) as taxje from jxc_goodslist c,jxc_ghsxx d,jxc_ckxx e where c.ghs_sn=d.ghs_sn and "
            "c.ck_sn=e.ck_sn and c.gl_flag='cj' and c.gl_kdrq>=? and c.gl_kdrq<? ");
        sql += own(QStringLiteral("e.ck_asn"));
        if (!s.isEmpty()) {
            sql += QStringLiteral(" and (d.ghs_sn like ? or d.ghs_name like ? or d.ghs_jm like ?) ");
            params << ls << ls << ls;
        }
        if (!k.isEmpty()) {
            sql += QStringLiteral(" and (c.g_sn like ? or c.g_name like ? or c.g_jm like ? or c.gl_bz like ?) ");
            params << lk << lk << lk << lk;
        }
        return sql + QStringLiteral(" group by c.g_sn) b where a.g_sn=b.g_sn and a.gc_sn=g.gc_sn order by a.id");
    case QueryView::Lines:
        sql = QStringLiteral(
            "select a.*,c.gc_name from jxc_goodslist a,jxc_goods b,jxc_goodsclass c,jxc_ckxx d where a.g_sn=b.g_sn and "
            "b.gc_sn=c.gc_sn and a.ck_sn=d.ck_sn and gl_flag='cj' and a.gl_kdrq>=? and a.gl_kdrq<?");
        sql += own(QStringLiteral("d.ck_asn"));
        if (!s.isEmpty()) {
            sql += QStringLiteral(" and a.gl_djh<>'' and (a.ghs_sn like ? or a.ghs_name like ?) ");
            params << ls << ls;
        }
        if (!k.isEmpty()) {
            sql += QStringLiteral(" and (a.g_sn like ? or a.g_name like ? or a.g_jm like ? or a.gl_bz like ?) ");
            params << lk << lk << lk << lk;
        }
        return sql + QStringLiteral(" order by a.gl_kdrq,a.gl_djh,a.id");
    }
    return QString();
}

QString documentLinesSql()
{
    return QStringLiteral("select a.*,b.hj_name from jxc_goodslist a,jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=? order by a.id");
}

QString productLinesSql(const QString &gSn, const QString &from, const QString &toExclusive, const QString &supplier,
                        Params &params)
{
    QString sql = QStringLiteral(
        "select a.*,d.hj_name from jxc_goodslist a,jxc_ghsxx b,jxc_ckxx c,jxc_goods d where a.g_sn=d.g_sn and "
        "a.ghs_sn=b.ghs_sn and a.ck_sn=c.ck_sn and (a.gl_flag='cj') ");
    params.clear();
    if (ownWarehousesOnly()) {
        sql += QStringLiteral(" and ") + operatorListedIn(QStringLiteral("c.ck_asn")) + QLatin1Char(' ');
        params << adminSn;
    }
    const QString s = supplier.trimmed() == QLatin1String("全部供货商") ? QString() : supplier.trimmed();
    const QString t = QLatin1Char('%') + s + QLatin1Char('%');
    sql += QStringLiteral(" and a.g_sn=? and (b.ghs_sn like ? or b.ghs_name like ?) and a.gl_kdrq>=? and a.gl_kdrq<? order by a.id");
    params << gSn << t << t << from << toExclusive;
    return sql;
}

QString wholeReturnRefusal(const QString &docNo)
{
    const QString th = queryScalar(QStringLiteral("select ifnull(j_th,0) from jxc_jhd where gl_djh=? and j_status=1"), {docNo});
    if (strToIntDef(th, 0) != 0) return kReturnedWhole;
    return QString();
}

} // namespace receipt
