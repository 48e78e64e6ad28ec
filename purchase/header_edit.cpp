/*
 * Loads and saves the header of a saved purchase receipt (CJ, jxc_jhd/jxc_jhsp) or return (CT,
 * jxc_thd/jxc_thsp), chosen by the number's prefix. load reads one header row together with the
 * supplier, warehouse and handler names. save validates the values and asks every question first.
 * Then, in one transaction, it cancels an audit, picks the number for the new date, writes the
 * header, moves the lines and payments, and audits again. After the commit it renames the photos.
 * Return amounts are stored negated, and both load and save flip their signs.
 */
#include "purchase/header_edit.h"
#include "base/clock.h"
#include "base/prompter.h"
#include "base/refusal.h"
#include "base/text_safe.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "books/serials.h"
#include "engine/line_numbers.h"
#include "engine/post_docs.h"
#include "engine/stock_check.h"
#include "engine/un_check.h"
#include "masterdata/photos.h"

#include <cmath>

namespace hedit {

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

QString prefixOf(bool receipt) { return receipt ? QStringLiteral("CJ") : QStringLiteral("CT"); }
QString linesOf(bool receipt) { return receipt ? QStringLiteral("jxc_jhsp") : QStringLiteral("jxc_thsp"); }
} // namespace

Header load(const QString &no, bool *found)
{
    Header h;
    h.no = no;
    // Any number not starting with "CT" is treated as a receipt.
    h.receipt = !no.startsWith(QLatin1String("CT"));
    const ResultSet r = openSelect(
        h.receipt ? QStringLiteral("select a.*,b.ghs_name,c.ck_name,d.u_name from jxc_jhd a left join jxc_ghsxx b on a.ghs_sn=b.ghs_sn "
                                   "left join jxc_ckxx c on a.ck_sn=c.ck_sn left join jxc_user d on a.u_sn=d.u_sn "
                                   "where a.gl_djh=? order by (a.j_status=1) desc,a.id limit 1")
                  : QStringLiteral("select a.*,b.ghs_name,c.ck_name,d.u_name from jxc_thd a left join jxc_ghsxx b on a.ghs_sn=b.ghs_sn "
                                   "left join jxc_ckxx c on a.ck_sn=c.ck_sn left join jxc_user d on a.u_sn=d.u_sn "
                                   "where a.gl_djh=? order by (a.th_status=1) desc,a.id limit 1"),
        {no});
    // found is optional. With no row, the header holds only the number and the kind.
    if (found) *found = !r.isEmpty();
    if (r.isEmpty()) return h;
    const auto t = [&r](const char *c) { return r.text(0, QLatin1String(c)); };
    const auto n = [&r](const char *c) { return r.num(0, QLatin1String(c)); };
    h.id = r.value(0, QStringLiteral("id")).toLongLong();
    h.ghsSn = t("ghs_sn");
    h.ghsName = t("ghs_name");
    h.ckSn = t("ck_sn");
    h.ckName = t("ck_name");
    h.uSn = t("u_sn");
    h.uName = t("u_name");
    if (h.receipt) {
        h.audited = t("j_status") == QLatin1String("1");
        h.storedDate = t("j_jhrq");
        h.settle = int(n("j_jsfs"));
        h.account = t("j_kmmc");
        h.payable = n("j_yfje");
        h.paid = n("j_sfje");
        h.note = t("j_note");
        h.invoiceNo = t("j_fpno");
        h.invoiceAmount = n("j_fpje");
        h.freight = n("j_yf");
        h.packing = n("j_bzf");
        h.wePayFreight = t("j_yffs") == QStringLiteral("我方付运费");
        h.origNo = t("gl_djh2");
        h.contract = t("ht_sn");
    } else {
        h.audited = t("th_status") == QLatin1String("1");
        h.storedDate = t("th_thrq");
        h.settle = int(n("th_jsfs"));
        h.account = t("th_kmmc");
        // Stored return amounts are negative. Negating them here shows positive amounts, and save
        // negates them again when it writes.
        h.payable = -n("th_yfje");
        h.paid = -n("th_sfje");
        h.note = t("th_note");
        h.invoiceNo = t("th_fpno");
        h.invoiceAmount = -n("th_fpje"); // stored negated as the return's money
    }
    return h;
}

QString numberForDate(const Header &open, const QString &date)
{
    // An unchanged date keeps the number. Any other date draws the next number with the kind's
    // prefix for that date.
    if (date == open.date()) return open.no;
    return nextDocNo(linesOf(open.receipt), QStringLiteral("gl_djh"), prefixOf(open.receipt), date);
}

QString save(const Header &open, const Header &e, Prompter &prompter)
{
    if (e.ckSn.isEmpty()) throw Refusal(kNoWarehouse);
    if (e.uSn.isEmpty()) throw Refusal(kNoHandler);
    if (const QString bad = headerNumbersRefusal({{"应付金额", e.payable},
                                                  {"实付金额", e.paid},
                                                  {"发票金额", e.invoiceAmount},
                                                  {"运费", e.freight},
                                                  {"包装费", e.packing}});
        !bad.isEmpty())
        throw Refusal(bad);
    const QString prefix = prefixOf(open.receipt), lines = linesOf(open.receipt);
    const QString date = e.storedDate.left(10);

    // Every question before anything is written.
    if (!open.receipt) {
        // An audited return is checked with its own quantities counted back to its old warehouse,
        // open.ckSn; an unaudited one is checked plainly. A message the prompter does not allow
        // ends the save with an empty number and nothing written.
        const QString msg = open.audited ? checkStockEnoughCountingBack(open.no, e.ckSn, prefix, open.ckSn)
                                         : checkStockEnough(open.no, e.ckSn, prefix);
        if (!stockMessageAllows(msg, prompter)) return {};
    }
    UnCheckOptions cancel;
    // keepAuditedHeader applies to both the asking pass and the real cancel, which starts from
    // these options.
    cancel.keepAuditedHeader = true;
    if (open.audited) {
        UnCheckOptions ask = cancel;
        // The first pass only asks. Declined ends the save with an empty number. NothingToCancel
        // means the audit has gone since the header was loaded, so the save is refused.
        ask.askOnly = true;
        const UnCheckResult r = open.receipt ? unCheckCj(open.no, prompter, ask) : unCheckCt(open.no, prompter, ask);
        if (r == UnCheckResult::Declined) return {};
        if (r == UnCheckResult::NothingToCancel)
            throw Refusal(QStringLiteral("单据") + open.no + QStringLiteral("已不是已审核状态，请刷新后再修改！"));
    }

    Transaction tx(db());
    // The state asked about must still hold.
    const QString status = open.receipt ? QStringLiteral("j_status") : QStringLiteral("th_status");
    const QString header = open.receipt ? QStringLiteral("jxc_jhd") : QStringLiteral("jxc_thd");
    // The status is read again by id and number before any write. If it no longer matches the
    // audit state seen at load, another operator changed the document and the save is refused.
    if (queryScalar(QStringLiteral("select ifnull(%1,0) from %2 where id=? and gl_djh=?").arg(status, header), {open.id, open.no}) !=
        (open.audited ? QLatin1String("1") : QLatin1String("0")))
        throw Refusal(QStringLiteral("单据") + open.no + QStringLiteral("已被其他操作员修改，请刷新后再修改！"));
    if (open.audited) {
        // The real cancel answers yes through FixedAnswer and turns confirm off, so no question
        // appears inside the transaction.
        FixedAnswer yes(true);
        cancel.confirm = false;
        if (open.receipt)
            unCheckCj(open.no, yes, cancel);
        else
            unCheckCt(open.no, yes, cancel);
    }
    QString no = e.no.isEmpty() ? open.no : e.no;
    // A typed number on a new date is kept only if it differs from the old one and no line or
    // header uses it. Otherwise, say the date moved but the number was left as it was, the next
    // number for the date is drawn. The same date always keeps the old number and ignores a typed
    // one.
    if (date != open.date()) {
        if (no == open.no || docNoTaken(lines, QStringLiteral("gl_djh"), no) ||
            !queryScalar(QStringLiteral("select 1 from %1 where gl_djh=? limit 1").arg(header), {no}).isEmpty())
            no = nextDocNo(lines, QStringLiteral("gl_djh"), prefix, date);
    } else {
        no = open.no;
    }
    // The same date keeps the stored timestamp. A new date takes the current clock's HH:mm.
    const QString when =
        date == open.date() ? open.storedDate : date + QLatin1Char(' ') + sysNow().toString(QStringLiteral("HH:mm"));
    const QString note = sqlSafeName(e.note.trimmed()).left(200);
    if (open.receipt) {
        QString yffs;
        // The freight payer is written only when freight or packing is positive; otherwise it is
        // stored empty.
        if (e.freight > 0 || e.packing > 0) yffs = e.wePayFreight ? QStringLiteral("我方付运费") : QStringLiteral("对方付运费");
        execSql(QStringLiteral("update jxc_jhd set gl_djh=?,ghs_sn=?,ck_sn=?,u_sn=?,j_jhrq=?,j_fpno=?,j_fpje=?,j_yf=?,j_bzf=?,"
                               "j_yfje=?,j_sfje=?,j_note=?,j_jsfs=?,j_kmmc=?,gl_djh2=?,j_yffs=? where id=?"),
                {no, e.ghsSn, e.ckSn, e.uSn, when, e.invoiceNo.trimmed(), e.invoiceAmount, e.freight, e.packing, e.payable,
                 e.paid, note, e.settle, e.account, e.origNo.trimmed(), yffs, open.id});
        execSql(QStringLiteral("update jxc_jhsp set gl_djh=? where gl_djh=?"), {no, open.no});
        // Under settlement 0, a payable that differs from paid is spread over the lines. When
        // csXsjgts is "0", the stored payable is then set equal to paid.
        if (e.settle == 0 && std::abs(e.payable - e.paid) > 1e-9) {
            balanceCjLines(no, e.paid, e.payable);
            if (csXsjgts == QLatin1String("0")) execSql(QStringLiteral("update jxc_jhd set j_yfje=j_sfje where id=?"), {open.id});
        }
        // A contract bound to the loaded header is bound again under the edited supplier and the
        // final number.
        if (!open.contract.isEmpty()) bindContract(open.contract, e.ghsSn, no);
        if (open.audited) {
            // The discount of settlement 0, as the audit sets it.
            execSql(QStringLiteral("update jxc_jhd set j_yhje=case when ifnull(j_jsfs,0)=0 then ifnull(j_yfje,0)-ifnull(j_sfje,0) "
                                   "else 0 end where id=?"),
                    {open.id});
            // The receipt cancelled above is audited again under its final number.
            checkCj(no);
        }
    } else {
        execSql(QStringLiteral("update jxc_thd set gl_djh=?,ghs_sn=?,ck_sn=?,u_sn=?,th_thrq=?,th_fpno=?,th_fpje=?,th_note=?,"
                               "th_yfje=?,th_sfje=?,th_jsfs=?,th_kmmc=? where id=?"),
                {no, e.ghsSn, e.ckSn, e.uSn, when, e.invoiceNo.trimmed(), -e.invoiceAmount, note, -e.payable, -e.paid,
                 e.settle, e.account, open.id});
        execSql(QStringLiteral("update jxc_thsp set gl_djh=? where gl_djh=?"), {no, open.no});
        // Likewise, a cancelled return is audited again under its final number.
        if (open.audited) checkCt(no);
    }
    // The payments registered against the document follow its number.
    if (no != open.no) execSql(QStringLiteral("update jxc_ysyfk_dj set gl_djh2=? where gl_djh2=?"), {no, open.no});
    tx.commit();
    // The document's photos follow its number.
    if (no != open.no) renamePhotos(open.no, no);
    // The number is empty only when a question was declined; a refusal is raised instead.
    return no;
}

} // namespace hedit
