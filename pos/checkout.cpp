#include "pos/checkout.h"
#include "base/clock.h"
#include "base/money_shares.h"
#include "base/numbers.h"
#include "base/text_safe.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_refit.h"
#include "books/unsaved_lines.h"
#include "books/line_owner.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "engine/batch_realloc.h"
#include "engine/member_postings.h"
#include "engine/post_docs.h"
#include "base/refusal.h"
#include "pos/open_bill.h"

namespace pos {
namespace {
constexpr double kEps = 0.000001;

// A payment as it is stored: every amount in whole cents.
Payment inCents(Payment p)
{
    for (double *v : {&p.due, &p.cash, &p.card, &p.bank, &p.voucher, &p.wechat, &p.alipay, &p.writeOff, &p.limit})
        *v = roundN(*v, 2);
    return p;
}

// The bill's lines at whole cents, adding up to the total the till shows
// (billTotal): each line's amount its share of it, the rest on the last
// line that has an amount (a gift stays at 0). Returns that total.
double centLines(const Params &scope)
{
    const ResultSet rows = db().select(QStringLiteral("select id,ls_zje from jxc_lsxssp where gl_djh=? and a_name=? and "
                                                      "a_owner=? and ls_zje<>0 order by id"),
                                       scope);
    QVector<double> amounts;
    double total = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        amounts << rows.num(r, 1);
        total += amounts.back();
    }
    total = roundN(total, 2);
    const QVector<double> cents = sharesOf(total, amounts, 2);
    for (int r = 0; r < rows.rowCount(); ++r)
        if (std::abs(cents[r] - amounts[r]) > 1e-9)
            db().exec(QStringLiteral("update jxc_lsxssp set ls_zje=?,ls_je=? where id=?"), {cents[r], cents[r], rows.value(r, 0)});
    return total;
}

SaleSmsHook &smsHook()
{
    static SaleSmsHook h;
    return h;
}
} // namespace

QString tillMoney(double v) { return formatFloat(QStringLiteral("0.00"), v); }

QString dueOf(const QString &total, const QString &fkws)
{
    const QString t = total.trimmed();
    const int p = t.contains(QLatin1Char('.')) ? int(t.indexOf(QLatin1Char('.'))) : int(t.size());
    if (fkws.trimmed() == QLatin1String("0")) return t.left(p);
    const int n = std::max(0, intOfText(fkws));
    QString due = t.left(p + (n > 0 ? 1 + n : 0));
    if (due.endsWith(QLatin1Char('.'))) due.chop(1);
    return due;
}

QString billDue(const QString &djh)
{
    return dueOf(tillMoney(strToFloatDef(billTotal(djh), 0)), csPosfkws);
}

QString paymentRefusal(const Payment &p)
{
    if (p.cash < 0 || p.bank < 0 || p.voucher < 0 || p.card < 0 || p.wechat < 0 || p.alipay < 0)
        return QStringLiteral("付款金额不能为负数，不能保存！");
    if (p.change() < -kEps) return QStringLiteral("付款金额不足，不能保存！");
    if (p.writeOff > p.limit + kEps)
        return QStringLiteral("您的最大抹零金额为：") + numText(p.limit) + QStringLiteral("元，不能超过这一数值！");
    // Change is given only from cash.
    if (p.nonCash() > p.due - p.writeOff + kEps) return QStringLiteral("非现金付款金额不能超过应付金额，不能保存！");
    if (p.cash > p.due && p.cash > 99999) return QStringLiteral("付款金额太高，不能保存！");
    return {};
}

QString belowCostLine(const QString &djh)
{
    return db().scalar(QStringLiteral("select a.g_sn||','||b.g_name from jxc_lsxssp a,jxc_goods b where a.g_sn=b.g_sn and "
                                      "a.ls_cbj>a.ls_dj*a.ls_dzl and ifnull(a.t_zp,'')='' and a.gl_djh=? and a.a_name=? "
                                      "and a.a_owner=? order by a.id limit 1"),
                       {djh, adminName, tillOwner()});
}

QString expiredQuestion(const QString &djh, const QString &ckSn, const QSet<QString> &answered, QSet<QString> *toAsk)
{
    if (toAsk) toAsk->clear();
    if (sysParams.refuseExpiredSale) return {};
    const QSet<QString> left = reallocationExpired(*docKind(QStringLiteral("XS")), djh, ckSn) - answered;
    if (toAsk) *toAsk = left;
    return left.isEmpty() ? QString() : kExpiredAsk;
}

Posted postSale(const Sale &s)
{
    Posted out;
    const Payment p = inCents(s.pay);
    const QString now = nowText();
    const QString nowShort = now.left(16);
    Transaction tx(db());
    // A paid bill is never posted again, nor its lines moved by the refit.
    if (billSaved(s.djh)) throw Refusal(kBillSaved);
    // A bill whose lines are gone is no sale.
    QString djh;
    try {
        djh = refitForSave(*docKind(QStringLiteral("XS")), s.djh, todayText(), tillOwner());
    } catch (const Refusal &r) {
        throw PostingRefused(r.text());
    }
    const Params scope = {djh, adminName, tillOwner()};
    // The due is taken from the lines as the till shows their total: a
    // payment made against another amount sells them for what it says.
    if (std::abs(billDue(djh).toDouble() - p.due) > kEps) throw PostingRefused(kDueNotLines);
    // Another till may have sold a proposed batch since the scan, and a
    // batch may have expired since the question.
    if (const QString r = reallocateSaleLines(*docKind(QStringLiteral("XS")), djh, s.ckSn, s.expiredAnswered); !r.isEmpty())
        throw PostingRefused(r);
    const QString khSn = defaultKhSn();
    const QString uSn = s.uSn == QLatin1String("-1") ? QString() : s.uSn;
    // A recalled line of an older book that lost its factor leaves stock
    // as its pieces and keeps the factor it was read by.
    const QString factor = billLineFactorSql();
    db().exec(QStringLiteral("update jxc_lsxssp set ls_cksl=ls_sl,ls_zcb=%1,ls_zsl=ls_sl*%2,ls_je=ls_zje,"
                             "ls_taxdj=ls_dj,ls_cbj2=ls_cbj/%2,g_zhxs=%2 where gl_djh=? and a_name=? and a_owner=?")
                  .arg(tillLineCostSql(QStringLiteral("ls_sl"), QStringLiteral("ls_cbj")), factor),
              scope);
    const QString hySn =
        s.cardNo.isEmpty() ? QString() : db().scalar(QStringLiteral("select hy_sn from jxc_hyxx where hy_bh=?"), {s.cardNo});
    if (p.card > kEps) {
        // The balance shown (with the instalment this purchase releases) was
        // read when the member was chosen; another till may have spent it since.
        const double balance = hySn.isEmpty() ? 0 : cardBalance(hySn);
        if (hySn.isEmpty() || p.card > balance + kEps) throw PostingRefused(kCardSpent.arg(numText(balance)));
    }
    db().exec(QStringLiteral("delete from jxc_posxssp where gl_djh=?"), {djh});
    db().exec(QStringLiteral("delete from jxc_posxsd where gl_djh=?"), {djh});
    db().exec(QStringLiteral("delete from jxc_lsxssp where gl_djh=? and a_name=? and a_owner=? and ls_sl=0"), scope);
    db().exec(QStringLiteral("delete from jxc_lsxsd where gl_djh=?"), {djh});
    const double discount =
        db().scalar(QStringLiteral("select sum(ls_dj*ls_sl-ls_zje) from jxc_lsxssp where gl_djh=? and a_name=? and a_owner=?"),
                    scope)
            .toDouble();
    // What was paid is what the lines say: the rounding of the due and the
    // write-off are taken off as a settlement discount is.
    const double lines = centLines(scope);
    const double paid = roundN(p.due - p.writeOff, 2);
    if (std::abs(lines - paid) > kEps) balanceXsLines(djh, paid, lines);
    const double payable = csXsjgts == QLatin1String("0") ? paid : lines;
    db().exec(QStringLiteral("insert into jxc_posxssp (gl_djh,g_sn,pos_dj,pos_sl,pos_zje,pos_dzl,pos_zhje,a_name,t_yxq,t_ph,"
                             "t_scrq,pos_cbj,pos_zcb,pos_lsj,pos_zsl,dw_name,g_sptm,g_zhxs,t_zp,g_tmbz,gl_djh2,idck,t_mjph) "
                             "select gl_djh,g_sn,ls_dj,ls_sl,ls_zje,ls_dzl,ls_zhje,a_name,t_yxq,t_ph,t_scrq,ls_cbj,ls_zcb,"
                             "ls_lsj,ls_zsl,dw_name,g_sptm,g_zhxs,ifnull(t_zp,''),g_tmbz,gl_djh3,idck,t_mjph from jxc_lsxssp "
                             "where gl_djh=? and a_name=? and a_owner=? order by id"),
              scope);
    QString note = s.question;
    if (!s.note.trimmed().isEmpty()) note += QLatin1Char(' ') + s.note.trimmed();
    db().exec(QStringLiteral("insert into jxc_posxsd (gl_djh,hy_sn,pos_xsrq,kh_sn,ck_sn,pos_yfje,pos_sfje,pos_mlje,a_name,"
                             "u_sn,pos_note,pos_zffs,pos_xj,pos_czk,pos_yhk,pos_djq,pos_yhje,pos_yhzkje,pos_wxje,pos_zfbje,"
                             "pos_rjid,pos_bcjf,pos_jfye,pos_zlje,pos_zjf) values "
                             "(?,?,?,?,?,?,?,?,?,?,?,5,?,?,?,?,?,?,?,?,'',0,0,?,0)"),
              {djh, hySn, now, khSn, s.ckSn, paid, paid, p.writeOff, adminName, uSn, note, p.cash, p.card, p.bank,
               p.voucher, p.writeOff, roundN(discount + lines - paid, 2), p.wechat, p.alipay,
               std::max(0.0, roundN(p.change(), 2))});
    const QString checker = s.checker.trimmed().isEmpty() ? adminName : s.checker.trimmed();
    if (!hySn.isEmpty()) member::updateHyXf(djh, hySn, QStringLiteral("XS"));
    const double profit = db().scalar(QStringLiteral("select sum(a.pos_zje-a.pos_sl*b.g_pjjj) from jxc_posxssp a,jxc_goods b "
                                                     "where a.g_sn=b.g_sn and a.gl_djh=?"),
                                      {djh})
                              .toDouble();
    db().exec(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,ls_yhje,"
                             "ls_th,ls_qk,ls_lr,hy_sn,pos_zffs,pos_xj,pos_czk,pos_yhk,pos_djq,pos_rjid,ls_jsfs,ls_kmmc,"
                             "ls_status,ls_checker,ls_chkrq,ls_dhbz,ls_hkje,ls_fpno,ls_fpje,ls_yf,ls_bzf) values "
                             "(?,?,?,?,?,?,?,?,?,?,0,0,?,?,5,?,?,?,?,'',0,'现金',1,?,?,1,0,'',0,0,0)"),
              {djh, khSn, s.ckSn, nowShort, payable, paid, uSn, note, adminName, roundN(payable - paid, 2), profit, hySn,
               p.cash, p.card, p.bank, p.voucher, checker, nowShort});
    // Allocated once, above: the sale posts the lines the bill recorded.
    checkXsAsAllocated(djh);
    if (isTrue(csSpck)) db().exec(QStringLiteral("update jxc_lsxssp set ls_cksl=ls_sl where gl_djh=?"), {djh});
    db().exec(QStringLiteral("update jxc_goodslist set gl_fdmc='99' where gl_djh=?"), {djh});
    // Paid: the lines are the sale's, and the till's mark leaves them.
    releaseSavedLines(*docKind(QStringLiteral("XS")), djh, tillOwner());
    tx.commit();
    out.djh = djh;
    out.hySn = hySn;
    return out;
}

void setSaleSmsHook(SaleSmsHook hook) { smsHook() = std::move(hook); }

void sendSaleSms(const QString &djh, const QString &hySn, double amount)
{
    if (!smsHook() || hySn.isEmpty()) return;
    try {
        smsHook()(djh, hySn, amount);
    } catch (const std::exception &) {
        // a message that could not be sent never touches the sale
    }
}

} // namespace pos
