#include "accounts/document_payments.h"
#include "base/clock.h"
#include "base/refusal.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "books/serials.h"
#include "engine/collections.h"
#include "accounts/bank_accounts.h"

namespace docpay {

Document document(const QString &no)
{
    Document d;
    d.no = no;
    d.receipt = !no.startsWith(QLatin1String("CT"));
    const ResultSet r = openSelect(
        d.receipt ? QStringLiteral("select a.ghs_sn,b.ghs_name,c.u_name,a.j_kmmc,a.j_note,a.j_yfje,a.j_sfje,a.j_hkje "
                                   "from jxc_jhd a left join jxc_ghsxx b on a.ghs_sn=b.ghs_sn left join jxc_user c on a.u_sn=c.u_sn "
                                   "where a.gl_djh=? order by (a.j_status=1) desc,a.id limit 1")
                  : QStringLiteral("select a.ghs_sn,b.ghs_name,c.u_name,a.th_kmmc,a.th_note,a.th_yfje,a.th_sfje,a.th_hkje "
                                   "from jxc_thd a left join jxc_ghsxx b on a.ghs_sn=b.ghs_sn left join jxc_user c on a.u_sn=c.u_sn "
                                   "where a.gl_djh=? order by (a.th_status=1) desc,a.id limit 1"),
        {no});
    if (r.isEmpty()) return d;
    d.found = true;
    d.ghsSn = r.text(0, 0);
    d.ghsName = r.text(0, 1);
    d.uName = r.text(0, 2);
    d.account = r.text(0, 3);
    d.note = r.text(0, 4);
    d.payable = r.num(0, 5);
    d.paid = r.num(0, 6);
    d.later = r.num(0, 7);
    return d;
}

QString pay(const Payment &p)
{
    if (p.amount == 0) throw Refusal(kZeroAmount);
    if (p.staff.isEmpty() || queryScalar(QStringLiteral("select 1 from jxc_user where u_sn=?"), {p.staff}).isEmpty())
        throw Refusal(kNoHandler);
    requireStorableAmount(p.amount, QStringLiteral("付款金额"));
    Transaction tx(db());
    const Document d = document(p.docNo);
    if (!d.found) throw Refusal(QStringLiteral("单据") + p.docNo + QStringLiteral("不存在！"));
    const QString day = p.date.toString(QStringLiteral("yyyy-MM-dd"));
    const QString when = day + QLatin1Char(' ') + sysNow().toString(QStringLiteral("HH:mm"));
    const QString note = sqlSafe(p.note.trimmed());
    const QString fk = nextDocNo(QStringLiteral("jxc_ysyfk_dj"), QStringLiteral("gl_djh"), QStringLiteral("FK"), day);
    execSql(QStringLiteral("insert into jxc_ysyfk_dj (gl_djh,gl_djh2,k_ghskh,k_type,k_djlx,k_djtxt,k_rq,k_sfje,k_yfje,k_yhje,"
                           "k_qcje,k_ljje,k_mlje,k_flag,k_check,k_checker,k_chkrq,k_fkfs,u_sn,a_name,k_note) "
                           "values (?,?,?,'ghs','FK','单据付款',?,?,0,0,0,0,0,-1,0,'','',?,?,?,?)"),
            {fk, d.no, d.ghsSn, when, p.amount, p.account, p.staff, adminName,
             QStringLiteral("单据【") + d.no + QStringLiteral("】付款 ") + note});
    const QString amount = numText(p.amount);
    writeLog(QStringLiteral("增加付款，供货商：") + d.ghsName + QStringLiteral("，金额：") + amount);
    if (isTrue(csShdj)) checkFk(fk);
    const QString newNote = (d.note + QStringLiteral("  付款:") + fk + QStringLiteral("金额:") + amount +
                             QStringLiteral("，付款日期：") + when + QLatin1Char(' ') + note)
                                .left(200);
    execSql(d.receipt ? QStringLiteral("update jxc_jhd set j_hkje=ifnull(j_hkje,0)+?,j_note=? where gl_djh=?")
                      : QStringLiteral("update jxc_thd set th_hkje=ifnull(th_hkje,0)+?,th_note=? where gl_djh=?"),
            {p.amount, newNote, d.no});
    tx.commit();
    return fk;
}

} // namespace docpay
