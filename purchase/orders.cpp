#include "purchase/orders.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/refusal.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_refit.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "books/serials.h"
#include "engine/doc_orders.h"
#include "engine/doc_pending.h"
#include "engine/line_numbers.h"

#include <QDate>

namespace porder {

namespace {
const QString kPrefix = QStringLiteral("CD");
const DocKind &cj() { return *docKind(QStringLiteral("CJ")); }

QString like(const QString &k) { return QLatin1Char('%') + k.trimmed() + QLatin1Char('%'); }
} // namespace

const DocKind &kind() { return *docKind(kPrefix); }

QString linesSql() { return docs::entryLinesSql(kind()); }

QString provisionalNo(const QString &date) { return docs::provisionalNo(kind(), date); }

QString setChange(qint64 lineId, const QString &field, const QString &typed, const QString &pendingNo)
{
    std::function<QString()> refusal;
    if (!pendingNo.isEmpty()) refusal = [&] { return docs::pendingLineRefusal(kind(), pendingNo, lineId); };
    return editLineValue(docLineTable(kind()), lineId, field, typed, LineRounding::OneStep, refusal);
}

double payable(const QString &docNo) { return docs::payable(kind(), docNo); }

bool keepPaidOnCredit() { return isTrue(csCgje); }

void updatePendingTotals(qint64 headerId) { docs::updatePendingTotals(kind(), headerId, keepPaidOnCredit()); }

docs::ScanResult scanBarcode(const QString &docNo, const QString &date, const QString &code, bool noDuplicates)
{
    docs::ScanHooks hooks;
    hooks.noDuplicates = noDuplicates;
    return docs::scanBarcode(kind(), docNo, date, code, hooks);
}

QString saveRefusal(const OrderHeader &h, int operatorLines)
{
    if (operatorLines <= 0) return QStringLiteral("单据中没有业务发生，不能保存！");
    if (h.ghsName.trimmed().isEmpty()) return QStringLiteral("请选择供货商！");
    if (h.uName.isEmpty()) return QStringLiteral("请选择经办人！");
    if (h.ckName.isEmpty()) return QStringLiteral("请选择仓库！");
    return docs::linesRefusal(kind(), h.docNo);
}

bool auditOnSave() { return csShdj != QLatin1String("0") && csShdj != QLatin1String("False"); }

QString saveOrder(const OrderHeader &h, qint64 *headerId)
{
    if (const QString bad = headerNumbersRefusal({{"应付金额", h.payable}, {"实付金额", h.paid}}); !bad.isEmpty())
        throw Refusal(bad);
    Transaction tx(db());
    const QString no = refitDocNo(kind(), h.docNo, h.date);
    if (queryScalar(QStringLiteral("select 1 from jxc_ghsxx where ghs_sn=?"), {h.ghsSn}).isEmpty())
        throw Refusal(QStringLiteral("该供货商已被删除，不能保存！"));
    const int lines = queryScalar(QStringLiteral("select count(*) from jxc_cgsp where gl_djh=? and a_name=?"), {no, adminName}).toInt();
    double paid = h.paid;
    if (isTrue(csZjews)) paid = roundN(paid, strToIntDef(csJews, 0));
    const double payableStored = (h.settle == 0 && csXsjgts == QLatin1String("0")) ? paid : h.payable;
    execSql(QStringLiteral("insert into jxc_cgd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,j_note,a_name,j_qk,j_status,"
                           "j_checker,j_chkrq,j_yhje,j_jsfs,j_kmmc,j_hkje,j_th,gl_djh2) values (?,?,?,?,?,?,?,?,?,0,0,'','',0,?,?,0,0,?)"),
            {no, h.ghsSn, h.ckSn, h.date + QLatin1Char(' ') + sysNow().toString(QStringLiteral("HH:mm")), payableStored, paid,
             h.uSn, h.note.trimmed(), adminName, h.settle, h.account, h.origNo.trimmed()});
    if (headerId) *headerId = db().lastInsertId();
    if (!auditOnSave())
        writeLog(QStringLiteral("增加未审核采购订单") + no + QStringLiteral("，共") + QString::number(lines) + QStringLiteral("种商品"));
    tx.commit();
    return no;
}

QString checkDj(qint64 headerId, const QString &docNo) { return docs::checkOrder(kind(), headerId, docNo); }

QString unCheck(const QString &docNo) { return docs::unCheckOrder(kind(), docNo, kReceivedAgainst); }

void setVoid(const QString &docNo, bool isVoid) { docs::setOrderVoid(kind(), docNo, isVoid); }

bool ownWarehousesOnly() { return csCgyh == QLatin1String("1") && roleSn != kAdminRole; }

// ---------------------------------------------------------------- import into a receipt

QString importOrdersSql(const QString &from, const QString &to, const QString &ckSn, const QString &key, bool finished,
                        Params &params)
{
    const QString toExclusive = QDate::fromString(to, QStringLiteral("yyyy-MM-dd")).addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    params = {from, toExclusive};
    QString sql = QStringLiteral("select a.*,c.ck_name,d.u_name,b.ghs_name from jxc_cgd a,jxc_ghsxx b,jxc_ckxx c,jxc_user d "
                                 "where a.ck_sn=c.ck_sn and a.u_sn=d.u_sn and a.ghs_sn=b.ghs_sn and a.j_status=1 "
                                 "and a.j_jhrq>=? and a.j_jhrq<? ");
    if (!finished)
        sql += QStringLiteral("and ifnull(a.j_qk,0)=0 and exists (select 1 from jxc_cgsp x where x.gl_djh=a.gl_djh "
                              "and x.jh_sl>ifnull(x.jh_rksl,0)) ");
    if (ckSn != QLatin1String("-1")) {
        sql += QStringLiteral("and a.ck_sn=? ");
        params << ckSn;
    }
    sql += QStringLiteral("and (a.gl_djh like ? or b.ghs_name like ? or b.ghs_jm like ? or b.ghs_sn like ?) "
                          "order by a.gl_djh desc,a.id desc");
    for (int i = 0; i < 4; ++i) params << like(key);
    return sql;
}

QString importOrderLinesSql()
{
    return QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name,a.jh_sl-ifnull(a.jh_rksl,0) as dsl from jxc_cgsp a,"
                          "jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=? order by a.id");
}

QString importDetailSql(const QString &from, const QString &to, const QString &ckSn, const QString &key, bool finished,
                        Params &params)
{
    const QString toExclusive = QDate::fromString(to, QStringLiteral("yyyy-MM-dd")).addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    params = {from, toExclusive};
    QString sql = QStringLiteral(
        "select a.*,b.j_jhrq,b.ck_sn,b.u_sn,b.ghs_sn,c.ck_name,d.u_name,e.ghs_name,f.g_name,f.gg_name,f.color_name,"
        "a.jh_sl-ifnull(a.jh_rksl,0) as dsl from jxc_cgd b cross join jxc_cgsp a on a.gl_djh=b.gl_djh "
        "join jxc_ghsxx e on b.ghs_sn=e.ghs_sn join jxc_ckxx c on b.ck_sn=c.ck_sn join jxc_user d on b.u_sn=d.u_sn "
        "join jxc_goods f on a.g_sn=f.g_sn where b.j_status=1 and b.j_jhrq>=? and b.j_jhrq<? ");
    if (!finished) sql += QStringLiteral("and a.jh_sl>ifnull(a.jh_rksl,0) and ifnull(b.j_qk,0)=0 ");
    if (ckSn != QLatin1String("-1")) {
        sql += QStringLiteral("and b.ck_sn=? ");
        params << ckSn;
    }
    if (!key.trimmed().isEmpty()) {
        sql += QStringLiteral("and (b.gl_djh like ? or e.ghs_name like ? or e.ghs_jm like ? or e.ghs_sn like ? or a.g_sn like ? "
                              "or f.g_name like ? or f.g_jm like ?) ");
        for (int i = 0; i < 7; ++i) params << like(key);
    }
    return sql + QStringLiteral("order by a.gl_djh desc,a.id desc");
}

ImportedHeader importedHeader(const QString &orderNo)
{
    ImportedHeader h;
    const ResultSet r = openSelect(QStringLiteral("select a.gl_djh,a.ghs_sn,b.ghs_name,a.ck_sn,c.ck_name,a.u_sn,d.u_name,a.j_note,"
                                                  "a.j_kmmc,a.j_jsfs from jxc_cgd a left join jxc_ghsxx b on a.ghs_sn=b.ghs_sn "
                                                  "left join jxc_ckxx c on a.ck_sn=c.ck_sn left join jxc_user d on a.u_sn=d.u_sn "
                                                  "where a.gl_djh=? order by a.j_status desc,a.id limit 1"),
                                   {orderNo});
    if (r.rowCount() == 0) return h;
    h.found = true;
    h.orderNo = r.text(0, 0);
    h.ghsSn = r.text(0, 1);
    h.ghsName = r.text(0, 2);
    h.ckSn = r.text(0, 3);
    h.ckName = r.text(0, 4);
    h.uSn = r.text(0, 5);
    h.uName = r.text(0, 6);
    h.note = r.text(0, 7);
    h.account = r.text(0, 8);
    h.settle = strToIntDef(r.text(0, 9), 0);
    return h;
}

namespace {
// One insert-select of order lines `where` into the receipt's lines: q the
// remaining quantity, or the ordered one with `original`.
void copyOrderLines(const ImportTarget &t, const QString &no, const QString &where, const Params &whereParams, bool original)
{
    const QString q = original ? QStringLiteral("a.jh_sl") : QStringLiteral("(a.jh_sl-ifnull(a.jh_rksl,0))");
    const QString received = isTrue(csSprk) ? QStringLiteral("0") : q;
    const QString sql =
        QStringLiteral("insert into jxc_jhsp (gl_djh,jh_dj,jh_sl,jh_zje,g_sn,a_name,jh_je,jh_tax,jh_taxdj,jh_taxje,jh_rksl,jh_zsl,"
                       "dw_name,g_sptm,jh_dzl,jh_bz,gl_djh2,id3,g_tmbz,t_yxq,t_ph,t_scrq,t_mjph,t_jhrq,t_ccbg,t_zlzk,t_ysjl,t_ysr,"
                       "t_ysrq) select ?,a.jh_dj,%1,a.jh_taxdj*%1*a.jh_dzl,a.g_sn,?,a.jh_dj*%1*a.jh_dzl,a.jh_tax,a.jh_taxdj,"
                       "(a.jh_taxdj-a.jh_dj)*%1*a.jh_dzl,%2,case when ifnull(a.jh_sl,0)=0 then %1 else a.jh_zsl/a.jh_sl*%1 end,"
                       "a.dw_name,a.g_sptm,a.jh_dzl,a.jh_bz,a.gl_djh,a.id2,'',a.t_yxq,a.t_ph,a.t_scrq,a.t_mjph,?,'有出厂报告','良好',"
                       "'验收合格',?,? from jxc_cgsp a where exists (select 1 from jxc_cgd b where b.gl_djh=a.gl_djh and b.j_status=1) and %3%4 order by a.id")
            .arg(q, received, where, original ? QString() : QStringLiteral(" and a.jh_sl>ifnull(a.jh_rksl,0)"));
    Params ps{no, adminName, t.date, t.handler, t.date};
    ps += whereParams;
    execSql(sql, ps);
}
} // namespace

QString importWholeOrder(const ImportTarget &t, const QString &orderNo, bool original)
{
    Transaction tx(db());
    const QString no = refitDocNo(cj(), t.receiptNo, t.date);
    execSql(QStringLiteral("delete from jxc_jhsp where gl_djh=? and a_name=?"), {no, adminName});
    copyOrderLines(t, no, QStringLiteral("a.gl_djh=?"), {orderNo}, original);
    tx.commit();
    return no;
}

QString importOrderLines(const ImportTarget &t, const QList<qint64> &orderLineIds, bool original)
{
    Transaction tx(db());
    const QString no = refitDocNo(cj(), t.receiptNo, t.date);
    for (qint64 id : orderLineIds) copyOrderLines(t, no, QStringLiteral("a.id=?"), {id}, original);
    tx.commit();
    return no;
}

} // namespace porder
