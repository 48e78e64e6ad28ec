/*
 * Classifies a document number by kind and side, reads the document's header with its partner and
 * handler, and posts a payment or receipt voucher against it. pay checks the amount and handler
 * before opening its transaction and re-reads the document inside it. It then inserts the FK or SK
 * voucher into jxc_ysyfk_dj, logs it, and audits it at once when csShdj is set. Last, it adds the
 * amount to the document's later-payment column and appends a line to its note. Column names come
 * from DocKind and headerColumn, so one query shape serves every kind.
 */
#include "accounts/document_payments.h"
#include "base/clock.h"
#include "base/refusal.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "books/serials.h"
#include "engine/collections.h"
#include "accounts/bank_accounts.h"

namespace docpay {

namespace {
// Fields in order: sales flag, voucher prefix, partner kind, then the display words.
const Side kPurchase{false, "FK", "ghs", "单据付款", "付款", "供货商", "应付", "实付", "已付"};
const Side kSales{true, "SK", "kh", "单据收款", "收款", "客户", "应收", "实收", "回款"};

QString u(const char *s) { return QString::fromUtf8(s); }

// The document's kind: CJ, CT, XS or XT (a receipt for anything else).
const DocKind &kindOf(const QString &no)
{
    // Only CT, XS and XT are matched by prefix; any other number, CJ included, falls back to the
    // CJ kind.
    for (const char *p : {"CT", "XS", "XT"})
        if (no.startsWith(QLatin1String(p))) return *docKind(QLatin1String(p));
    return *docKind(QStringLiteral("CJ"));
}
} // namespace

const Side &sideOf(const QString &docNo)
{
    // XS and XT numbers are on the sales side; every other number is on the purchase side.
    return docNo.startsWith(QLatin1String("XS")) || docNo.startsWith(QLatin1String("XT")) ? kSales : kPurchase;
}

Document document(const QString &no)
{
    Document d;
    d.no = no;
    const DocKind &k = kindOf(no);
    const PartnerTable pt = partnerTable(k);
    const auto c = [&k](const char *s) { return headerColumn(k, s); };
    // Joins the header to its partner through the partner column and to the handler through u_sn.
    // When several headers carry the number, rows whose status column equals 1 come first, then
    // the lowest id.
    const ResultSet r = openSelect(
        QStringLiteral("select a.%1,b.%2,c.u_name,a.%3,a.%4,a.%5,a.%6,a.%7 from %8 a left join %9 b on a.%1=b.%1 "
                       "left join jxc_user c on a.u_sn=c.u_sn where a.gl_djh=? order by (a.%10=1) desc,a.id limit 1")
            .arg(L(k.partner), pt.name, c("kmmc"), c("note"), c("yfje"), c("sfje"), c("hkje"), L(k.header), pt.table,
                 L(k.status)),
        {no});
    // With no header, found stays false, which pay turns into a refusal.
    if (r.isEmpty()) return d;
    d.found = true;
    d.partnerSn = r.text(0, 0);
    d.partnerName = r.text(0, 1);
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
    const Side &s = sideOf(p.docNo);
    const QString verb = u(s.verb);
    // Only an exact zero is refused; negative amounts pass, as returns need them.
    if (p.amount == 0) throw Refusal(kZeroAmount);
    // An empty key and a key missing from jxc_user are both refused as no handler.
    if (p.staff.isEmpty() || queryScalar(QStringLiteral("select 1 from jxc_user where u_sn=?"), {p.staff}).isEmpty())
        throw Refusal(kNoHandler);
    requireStorableAmount(p.amount, verb + QStringLiteral("金额"));
    Transaction tx(db());
    // Re-read inside the transaction, so the partner and note used below are those current at the
    // time of writing.
    const Document d = document(p.docNo);
    if (!d.found) throw Refusal(QStringLiteral("单据") + p.docNo + QStringLiteral("不存在！"));
    const DocKind &k = kindOf(p.docNo);
    const QString day = p.date.toString(QStringLiteral("yyyy-MM-dd"));
    // The voucher time is the chosen day plus the current clock time, so a day D paid at 14:05
    // gives "D 14:05".
    const QString when = day + QLatin1Char(' ') + sysNow().toString(QStringLiteral("HH:mm"));
    const QString note = sqlSafe(p.note.trimmed());
    // The number is drawn from jxc_ysyfk_dj.gl_djh with the side's FK or SK prefix for the chosen
    // day.
    const QString voucher = nextDocNo(QStringLiteral("jxc_ysyfk_dj"), QStringLiteral("gl_djh"), L(s.voucher), day);
    // The voucher keeps the document number in gl_djh2 and the account name in k_fkfs; the other
    // totals start at 0 and k_flag at -1.
    execSql(QStringLiteral("insert into jxc_ysyfk_dj (gl_djh,gl_djh2,k_ghskh,k_type,k_djlx,k_djtxt,k_rq,k_sfje,k_yfje,k_yhje,"
                           "k_qcje,k_ljje,k_mlje,k_flag,k_check,k_checker,k_chkrq,k_fkfs,u_sn,a_name,k_note) "
                           "values (?,?,?,?,?,?,?,?,0,0,0,0,0,-1,0,'','',?,?,?,?)"),
            {voucher, d.no, d.partnerSn, L(s.partnerKind), L(s.voucher), u(s.title), when, p.amount, p.account, p.staff,
             adminName, QStringLiteral("单据【") + d.no + QStringLiteral("】") + verb + QLatin1Char(' ') + note});
    const QString amount = numText(p.amount);
    writeLog(QStringLiteral("增加") + verb + QStringLiteral("，") + u(s.partnerWord) + QStringLiteral("：") + d.partnerName +
             QStringLiteral("，金额：") + amount);
    // When documents are audited on save, the side's own check routine audits the new voucher at
    // once.
    if (isTrue(csShdj)) {
        if (s.sales)
            checkSk(voucher);
        else
            checkFk(voucher);
    }
    // Each payment appends one line and the note is cut to its first 200 characters, so older
    // lines survive and the newest may be truncated.
    const QString newNote = (d.note + QStringLiteral("  ") + verb + QStringLiteral(":") + voucher + QStringLiteral("金额:") +
                             amount + QStringLiteral("，") + verb + QStringLiteral("日期：") + when + QLatin1Char(' ') + note)
                                .left(200);
    // ifnull counts a missing later-payment total as 0, so the first payment on a document sets it
    // to the amount.
    execSql(QStringLiteral("update %1 set %2=ifnull(%2,0)+?,%3=? where gl_djh=?")
                .arg(L(k.header), headerColumn(k, "hkje"), headerColumn(k, "note")),
            {p.amount, newNote, d.no});
    tx.commit();
    return voucher;
}

} // namespace docpay
