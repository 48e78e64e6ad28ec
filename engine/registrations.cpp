/*
 * Audits receivable and payable registrations and cancels any of the four voucher kinds kept in
 * jxc_ysyfk_dj, both driven by the kKinds table that partnerVoucherKind picks by number prefix.
 * The table and column names spliced into the statements come only from that table; the caller's
 * number is always bound. Each routine changes k_check inside a Transaction, on the condition that
 * it still holds the expected value. It then adds or deletes the ledger rows, recomputes the
 * running balances from the voucher's date, logs and commits.
 */
#include "engine/registrations.h"
#include "engine/balances.h"
#include "engine/post_docs.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "base/clock.h"
#include "base/prompter.h"

namespace {

// Fields follow PartnerVoucherKind's order. SK and FK have an empty openingText, so
// openingVoucherRefusal never refuses them. Only SK's cancelLog carries %1.
const PartnerVoucherKind kKinds[] = {
    {"YS", "kh", false, "应收款", "客户", "jxc_khxx", "kh_sn", "kh_name", "k_yfje", "审核应收款，客户：",
     "取消审核应收款，客户：", "期初应收款", "客户信息"},
    {"YF", "ghs", false, "应付款", "供货商", "jxc_ghsxx", "ghs_sn", "ghs_name", "k_yfje", "审核应付款，供货商：",
     "取消审核应付款，供货商：", "期初应付款", "供货商信息"},
    {"SK", "kh", true, "收款", "客户", "jxc_khxx", "kh_sn", "kh_name", "k_sfje", "审核收款，客户：",
     "取消审核收款，单据号：%1，客户：", "", ""},
    {"FK", "ghs", true, "付款", "供货商", "jxc_ghsxx", "ghs_sn", "ghs_name", "k_sfje", "审核付款，供货商：",
     "取消审核付款，供货商：", "", ""},
};

QString u(const char *s) { return QString::fromUtf8(s); }

// The voucher with its partner's name ("" when the partner is gone).
ResultSet voucherRow(const PartnerVoucherKind &k, const QString &djh)
{
    // The left join still returns a voucher whose partner row is gone, with partner_name then
    // null.
    return openSelect(QStringLiteral("select a.*,c.%1 as partner_name from jxc_ysyfk_dj a left join %2 c on c.%3=a.k_ghskh "
                                     "where a.gl_djh=? and a.k_djlx=? order by a.id limit 1")
                          .arg(u(k.partnerName), u(k.partnerTable), u(k.partnerKey)),
                      {djh, u(k.prefix)});
}

} // namespace

const PartnerVoucherKind *partnerVoucherKind(const QString &djhOrPrefix)
{
    // The first prefix match wins, case-sensitively. For example, "SK0012" gives the SK row, while
    // "sk0012" gives nullptr.
    for (const PartnerVoucherKind &k : kKinds)
        if (djhOrPrefix.startsWith(QLatin1String(k.prefix))) return &k;
    return nullptr;
}

QString openingVoucherRefusal(const PartnerVoucherKind &k, const QString &djtxt)
{
    // The empty-text test comes first, so a money kind's empty openingText never matches an empty
    // k_djtxt.
    if (!*k.openingText || djtxt != u(k.openingText)) return QString();
    return u(k.openingText) + QStringLiteral("只能在") + u(k.openingHome) + QStringLiteral("中修改！");
}

bool checkRegistration(const QString &djh)
{
    const PartnerVoucherKind *k = partnerVoucherKind(djh);
    // Collections and payments return false here without touching the database, as do unknown
    // prefixes.
    if (!k || k->money) return false;
    Transaction tx(db());
    // The mark first and conditional: a registration is posted once.
    if (execSql(QStringLiteral("update jxc_ysyfk_dj set k_check=1,k_checker=?,k_chkrq=? "
                               "where gl_djh=? and k_djlx=? and k_check=0"),
                {adminName, todayText(), djh, u(k->prefix)}) == 0)
        return false;
    // Inner joins make a missing partner or handler an empty result. The refusal is then thrown
    // before commit, so the mark above is not committed.
    const ResultSet r = openSelect(
        QStringLiteral("select a.*,c.%1 as partner_name from jxc_ysyfk_dj a join %2 c on c.%3=a.k_ghskh "
                       "join jxc_user b on b.u_sn=a.u_sn where a.gl_djh=? and a.k_djlx=? order by a.id limit 1")
            .arg(u(k->partnerName), u(k->partnerTable), u(k->partnerKey)),
        {djh, u(k->prefix)});
    if (r.isEmpty())
        throw PostingRefused(QStringLiteral("单据%1的经手人或往来单位资料已不存在，不能审核！").arg(djh));
    const QString kind = u(k->kind), partner = r.text(0, "k_ghskh"), rq = r.text(0, "k_rq");
    // This is the balance before this voucher's date. The copied row's k_ljje is that balance plus
    // k_yfje (null counts as 0). For example, 500 before and k_yfje 200 give k_ljje 700.
    const double before = getYsyfkLjjeBefore(partner, kind, QStringLiteral("0"), rq).toDouble();
    execSql(QStringLiteral("insert into jxc_ysyfk (k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yhje,k_qcje,k_yfje,k_type,k_djlx,"
                           "k_djtxt,k_note,k_flag,k_rq,k_ljje,gl_djh) "
                           "select k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yhje,k_qcje,k_yfje,k_type,k_djlx,k_djtxt,k_note,"
                           "k_flag,k_rq,?+ifnull(k_yfje,0),gl_djh from jxc_ysyfk_dj where id=?"),
            {before, r.value(0, "id")});
    // This recomputes the partner's rows from rq on, which the new running balance shifts.
    recalcYsyfk(partner, kind, rq);
    writeLog(u(k->auditLog) + r.text(0, "partner_name") + QStringLiteral("，金额：") + numText(r.num(0, "k_yfje")));
    tx.commit();
    return true;
}

UnCheckResult unCheckPartnerVoucher(const QString &djh, Prompter &ask)
{
    const PartnerVoucherKind *k = partnerVoucherKind(djh);
    if (!k) return UnCheckResult::NothingToCancel;
    const QString question = QStringLiteral("您确定要取消审核该") + u(k->noun) + QStringLiteral("信息吗！");
    const QString caption = QStringLiteral("信息提醒");
    // A collection or payment asks before it looks; a registration asks only
    // when there is something to cancel.
    const ResultSet seen = voucherRow(*k, djh);
    // The opening voucher is refused before any question is asked.
    if (!seen.isEmpty()) {
        const QString opening = openingVoucherRefusal(*k, seen.text(0, "k_djtxt"));
        if (!opening.isEmpty()) throw PostingRefused(opening);
    }
    if (k->money && !ask.yesNo(question, caption)) return UnCheckResult::Declined;
    // Nothing is audited, so there is nothing to cancel, whatever was answered for a money kind.
    if (seen.isEmpty() ||
        queryScalar(QStringLiteral("select count(*) from jxc_ysyfk_dj where gl_djh=? and k_check=1"), {djh}).toInt() == 0)
        return UnCheckResult::NothingToCancel;
    if (!k->money && !ask.yesNo(question, caption)) return UnCheckResult::Declined;

    Transaction tx(db());
    // Zero rows means another workstation cancelled after the count above. The return leaves
    // before commit.
    if (execSql(QStringLiteral("update jxc_ysyfk_dj set k_check=0,k_checker='',k_chkrq='' "
                               "where gl_djh=? and k_djlx=? and k_check=1"),
                {djh, u(k->prefix)}) == 0)
        return UnCheckResult::NothingToCancel; // cancelled elsewhere meanwhile
    // The row is re-read and the opening check repeated inside the transaction, since k_djtxt may
    // have changed since the first read.
    const ResultSet r = voucherRow(*k, djh);
    const QString opening = openingVoucherRefusal(*k, r.text(0, "k_djtxt"));
    if (!opening.isEmpty()) throw PostingRefused(opening);
    const QString kind = u(k->kind), partner = r.text(0, "k_ghskh"), rq = r.text(0, "k_rq");
    if (k->money) {
        // The money row and its write-off row, the cash row and the write-off movement.
        execSql(QStringLiteral("delete from jxc_ysyfk where gl_djh=? or gl_djh2=?"), {djh, djh});
        execSql(QStringLiteral("delete from jxc_xjyh where gl_djh=?"), {djh});
        execSql(QStringLiteral("delete from jxc_goodslist where gl_djh2=?"), {djh});
        recalcYsyfk(partner, kind, rq);
        // The cash balance is recomputed for the voucher's payment method from its date.
        recalcXjyh(r.text(0, "k_fkfs"), rq);
    } else {
        execSql(QStringLiteral("delete from jxc_ysyfk where gl_djh=?"), {djh});
        recalcYsyfk(partner, kind, rq);
    }
    // Only SK's cancelLog has %1, so only a collection's log names its number. The amount is
    // k_sfje for money kinds and k_yfje otherwise.
    writeLog(u(k->cancelLog).replace(QLatin1String("%1"), djh) + r.text(0, "partner_name") + QStringLiteral("，金额：") +
             numText(r.num(0, k->amountCol)));
    tx.commit();
    return UnCheckResult::Cancelled;
}
