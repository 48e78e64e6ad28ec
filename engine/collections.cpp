/*
 * Posts a registered collection or payment from jxc_ysyfk_dj. Both sides share postMoney, driven
 * by a Side record that supplies the partner query, partner table and columns, number prefix,
 * texts, movement kind and cash sign; checkSk and checkFk only pick the record. postMoney claims
 * the registration, copies it into jxc_ysyfk with its running balance, adds the write-off rows
 * when there is a write-off, recalculates the partner's balances, then writes the cash row and the
 * log and recalculates the account.
 */
#include "engine/collections.h"
#include "engine/balances.h"
#include "engine/post_docs.h"
#include "books/data_module.h"
#include "base/clock.h"
#include "books/combos.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "books/serials.h"

namespace {

// kCollection and kPayment fill these fields by position, so reordering a field means reordering
// both initializers.
struct Side {
    const char *partnerSql; // registration joined with its handler and partner
    const char *kind;       // "kh" / "ghs"
    const char *woPrefix;   // write-off number prefix
    const char *woFkfs, *woDjtxt, *woNote;
    const char *flag;       // pseudo-goods movement kind
    bool profit;            // the movement's gl_lr carries the write-off
    const char *partnerTable, *partnerKey, *partnerName;
    const char *cashKind;
    // Applied to k_sfje for the cash row: +1 for money received from a customer, -1 for money paid
    // to a supplier.
    double cashSign;
    const char *logText;
};

const Side kCollection = {
    "select a.*,b.u_name,c.kh_name as partner_name from jxc_ysyfk_dj a,jxc_user b,jxc_khxx c "
    "where a.u_sn=b.u_sn and a.k_ghskh=c.kh_sn and gl_djh=? order by a.id limit 1",
    "kh", "YS", "应收款", "增加应收款(抹零)", "收款单抹零登记：", "xs", true, "jxc_khxx", "kh_sn", "kh_name",
    "收款单", 1.0, "审核收款，客户："};
const Side kPayment = {
    "select a.*,b.u_name,c.ghs_name as partner_name from jxc_ysyfk_dj a,jxc_user b,jxc_ghsxx c "
    "where a.u_sn=b.u_sn and a.k_ghskh=c.ghs_sn and gl_djh=? order by a.id limit 1",
    "ghs", "YF", "应付款", "增加应付款(抹零)", "付款单抹零登记：", "cj", false, "jxc_ghsxx", "ghs_sn", "ghs_name",
    "付款单", -1.0, "审核付款，供货商："};

bool postMoney(const Side &s, const QString &djh)
{
    Transaction tx(db());
    const QString admin = adminName, today = todayText();
    // The mark first and conditional: a registration is posted once.
    if (execSql(QStringLiteral("update jxc_ysyfk_dj set k_check=1,k_checker=?,k_chkrq=? where gl_djh=? and k_check=0"),
                {admin, today, djh}) == 0)
        return false;
    // Inner joins with the user and partner tables give no row when either is gone; the refusal is
    // then raised before the commit, so the mark above does not stay.
    const ResultSet r = openSelect(QString::fromUtf8(s.partnerSql), {djh});
    if (r.isEmpty())
        throw PostingRefused(QStringLiteral("单据%1的经手人或往来单位资料已不存在，不能审核！").arg(djh));

    const QString kind = QString::fromLatin1(s.kind);
    const QString partner = r.text(0, "k_ghskh"), rq = r.text(0, "k_rq"), note = r.text(0, "k_note");
    const QString regAdmin = r.text(0, "a_name"), uSn = r.text(0, "u_sn"), uName = r.text(0, "u_name");
    const QString partnerName = r.text(0, "partner_name"), fkfs = r.text(0, "k_fkfs");
    const double sfje = r.num(0, "k_sfje"), mlje = r.num(0, "k_mlje");
    // This is the partner's balance before the registration date, and an empty result counts as 0.
    // For example, a balance of 500 and sfje of 200 give a k_ljje of 300.
    const QString before = getYsyfkLjjeBefore(partner, kind, QStringLiteral("0"), rq);
    const double bal = (before.isEmpty() ? 0.0 : before.toDouble()) - sfje;

    // The registration row is copied by its id, and only k_ljje is replaced with the computed
    // balance.
    execSql(QStringLiteral("insert into jxc_ysyfk (k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yhje,k_qcje,k_yfje,k_type,k_djlx,"
                           "k_djtxt,k_note,k_flag,gl_djh2,k_rq,k_ljje,gl_djh) "
                           "select k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yhje,k_qcje,k_yfje,k_type,k_djlx,k_djtxt,k_note,"
                           "k_flag,gl_djh2,k_rq,?,gl_djh from jxc_ysyfk_dj where id=?"),
            {bal, r.value(0, "id")});

    // A nonzero mlje gets its own YS or YF number for the registration date, a jxc_ysyfk row with
    // k_yfje = -mlje (mlje 5 gives -5) and gl_djh2 pointing back at N, and a pseudo-goods line.
    if (mlje != 0) {
        const QString woNo = nextDocNo(QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"),
                                                QString::fromLatin1(s.woPrefix), rq);
        execSql(QStringLiteral("insert into jxc_ysyfk (k_ghskh,a_name,u_sn,k_qcje,k_fkfs,k_sfje,k_yhje,k_yfje,k_ljje,"
                               "k_type,k_djlx,k_djtxt,k_note,k_flag,gl_djh2,k_rq,gl_djh) "
                               "values (?,?,?,?,?,0,0,?,?,?,?,?,?,1,?,?,?)"),
                {partner, regAdmin, uSn, r.value(0, "k_qcje"), QString::fromUtf8(s.woFkfs), -1 * mlje, bal, kind,
                 QString::fromLatin1(s.woPrefix), QString::fromUtf8(s.woDjtxt), QString::fromUtf8(s.woNote) + djh,
                 djh, rq, woNo});
        // The line is built from the write-off row just inserted, found through gl_djh2 = N; gl_lr
        // carries k_yfje only when Side.profit is set. The partner table and its columns are
        // spliced into the SQL from the Side constants.
        execSql(QStringLiteral(
                    "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_lr,"
                    "gl_dzl,u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_kc,"
                    "gl_pjjj,gl_kczje,gl_checker,gl_chkrq,gl_sqsl,gl_sqje,gl_bz,gl_note,gl_tax,gl_taxdj,gl_taxje,gl_je,"
                    "gl_lsj,gl_cbj,gl_zcb,id2,gl_djh2,gl_qxsl) "
                    "select ?,?,k.k_rq,'00000000','优惠商品','YHSP','',0,0,k.k_yfje,%1,1,u.u_name,k.a_name,?,?,k.k_ghskh,"
                    "p.%2,'','',0,'',0,0,0,0,k.a_name,?,0,0,'',k.k_note,0,0,0,k.k_yfje,0,0,0,k.id,k.gl_djh2,0 "
                    "from jxc_ysyfk k join %3 p on p.%4=k.k_ghskh join jxc_user u on u.u_sn=k.u_sn "
                    "where k.gl_djh2=? order by k.id")
                    .arg(s.profit ? QStringLiteral("k.k_yfje") : QStringLiteral("0"), QString::fromLatin1(s.partnerName),
                         QString::fromLatin1(s.partnerTable), QString::fromLatin1(s.partnerKey)),
                {QString::fromLatin1(s.flag), woNo, defaultCkSn(), defaultCkName(), today, djh});
    }
    // This runs after both jxc_ysyfk inserts, from the registration date, so the recalculation
    // covers the money row and the write-off.
    recalcYsyfk(partner, kind, rq);

    // The cash row is written audited ('1') with a running balance of 0, and recalcXjyh below
    // recalculates account fkfs from rq.
    execSql(QStringLiteral("insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,xj_note,"
                           "a_name,xj_chk,xj_ljje) values (?,?,?,?,?,?,?,'',?,?,?,'1',0)"),
            {rq, djh, QString::fromUtf8(s.cashKind), s.cashSign * sfje, uName, partnerName, partner, fkfs, note, regAdmin});
    writeLog(QString::fromUtf8(s.logText) + partnerName + QStringLiteral("，金额：") + r.text(0, "k_sfje"));
    recalcXjyh(fkfs, rq);
    tx.commit();
    return true;
}

} // namespace

bool checkSk(const QString &djh) { return postMoney(kCollection, djh); }
bool checkFk(const QString &djh) { return postMoney(kPayment, djh); }
