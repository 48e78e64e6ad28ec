/*
 * Carries out the receivable and payable voucher operations on jxc_ysyfk_dj for the kinds YS, YF,
 * SK and FK. Each save follows the same path: inCents rounds the entry, checkEntry validates it,
 * and then the row and its log line are written inside one Transaction. The wording of each kind
 * comes from kTexts, looked up by the kind's prefix: document label, payment method, flag, log
 * lines and list template. When a collection or payment made against a document is changed or
 * deleted, settleAgainst adjusts that document's later-settled column.
 */
#include "accounts/partner_vouchers.h"
#include "books/row_stamp.h"
#include "accounts/bank_accounts.h"
#include "accounts/vouchers.h"
#include "engine/balances.h"
#include "engine/post_docs.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "books/serials.h"
#include "base/numbers.h"
#include "base/text_safe.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "ui/dataset.h"

namespace {

// Turns the UTF-8 literals of kTexts and of the kind's fields into QString.
QString u(const char *s) { return QString::fromUtf8(s); }

struct KindTexts {
    const char *prefix;
    const char *djtxt;    // k_djtxt
    const char *fkfs;     // k_fkfs of a registration ("" : the account)
    int flag;             // k_flag
    const char *addLog, *modiLog;
    const char *deleteLog;
    const char *listTemplate;
};

// Registrations carry k_flag 1, and collections and payments carry -1. SK and FK have an empty
// fkfs because the account chosen in the entry is written instead.
const KindTexts kTexts[] = {
    {"YS", "增加应收款", "应收款", 1, "增加应收款，客户：", "修改应收款，客户：", "删除应收款，单据号：%1，客户：", "yskdj"},
    {"YF", "增加应付款", "应付款", 1, "增加未审核应付款，供货商：", "修改未审核应付款，供货商：",
     "删除未审核应付款，单据号：%1，供货商：", "yfkdj"},
    {"SK", "收款", "", -1, "增加收款，客户：", "修改收款，客户：", "删除收款，单据号：%1，客户：", "ysksk"},
    {"FK", "付款", "", -1, "增加付款，供货商：", "修改付款，供货商：", "删除付款，单据号：%1，供货商：", "yfkfk"},
};

const KindTexts &texts(const PartnerVoucherKind &k)
{
    for (const KindTexts &t : kTexts)
        if (qstrcmp(t.prefix, k.prefix) == 0) return t;
    // A prefix that is not in the table falls back to the YS texts.
    return kTexts[0];
}

QString partnerName(const PartnerVoucherKind &k, const QString &code)
{
    // The table and column names come from the kind, and the partner code is a bound parameter.
    return queryScalar(QStringLiteral("select %1 from %2 where %3=?").arg(u(k.partnerName), u(k.partnerTable), u(k.partnerKey)),
                       {code});
}

// The entry as the voucher keeps it: money in whole cents (an amount that
// rounds to 0 is refused as 0 is). A figure past what can be stored is left
// for checkEntry to refuse as it was given.
VoucherEntry inCents(VoucherEntry e)
{
    // Money is rounded to two decimals, so 10.126 becomes 10.13.
    if (isStorableNumber(e.amount)) e.amount = roundN(e.amount, 2);
    if (isStorableNumber(e.writeOff)) e.writeOff = roundN(e.writeOff, 2);
    return e;
}

void checkEntry(const PartnerVoucherKind &k, const VoucherEntry &e)
{
    // The zero test comes before the storable test, so an amount of 0 gets the kind's own refusal.
    if (e.amount == 0) throw PostingRefused(zeroAmountRefusal(k));
    requireStorableAmount(e.amount, u(k.noun));
    // The write-off is only checked for money kinds, because a registration stores 0 in k_mlje.
    if (k.money) requireStorableAmount(e.writeOff, QStringLiteral("抹零金额"));
    // The handler must be non-empty and must exist in jxc_user. A count of 0 refuses the save.
    if (e.staff.isEmpty() || queryScalar(QStringLiteral("select count(*) from jxc_user where u_sn=?"), {e.staff}).toInt() == 0)
        throw PostingRefused(kHandlerRequired);
}

// Moves the later-settled amount of the document a collection or payment was
// made against by `change`, never below 0; the table is the one of the
// number's kind (a sale, a sales return, a receipt or a purchase return).
void settleAgainst(const QString &doc, double change)
{
    const DocKind *d = docKindOf(doc);
    // Nothing changes when the number has no known kind, when the change is 0, or when the kind
    // has no hkje column.
    if (!d || change == 0) return;
    const QString col = headerColumn(*d, "hkje");
    if (col.isEmpty()) return;
    // The change is bound twice because the CASE uses it twice. With hkje at 30 and a change of
    // -50, the column becomes 0 rather than -20.
    execSql(QStringLiteral("update %1 set %2=case when ifnull(%2,0)+?<0 then 0 else ifnull(%2,0)+? end where gl_djh=?")
                .arg(u(d->header), col),
            {change, change, doc});
}

} // namespace

const PartnerVoucherKind &voucherKindOf(LedgerSide side, bool money)
{
    static const char *prefixes[2][2] = {{"YS", "SK"}, {"YF", "FK"}};
    // The row is chosen by side and the column by money, so Payable with money gives FK, and
    // Receivable without money gives YS.
    return *partnerVoucherKind(QLatin1String(prefixes[side == LedgerSide::Payable][money]));
}

QString zeroAmountRefusal(const PartnerVoucherKind &k) { return u(k.noun) + QStringLiteral("不能为0！"); }

void openVoucherList(Dataset &q, const PartnerVoucherKind &k, const VoucherListFilter &f)
{
    QString sql = QStringLiteral("select a.*,b.u_name,c.%1 from jxc_ysyfk_dj a join jxc_user b on a.u_sn=b.u_sn "
                                 "join %2 c on a.k_ghskh=c.%3 where a.k_djlx=? and a.k_rq>=? and a.k_rq<=?")
                      .arg(u(k.partnerName), u(k.partnerTable), u(k.partnerKey));
    // The end date gets a time of day, so rows stamped up to 23:59:00 of the last day are
    // included.
    Params p{u(k.prefix), f.from, f.to + QStringLiteral(" 23:59:00")};
    if (warehouseRestricted()) {
        // Under the warehouse restriction, forbidden partners are also left out, and the warehouse
        // clause applies to the partner's c.ck_sn.
        sql += QStringLiteral(" and c.%1=0 and ").arg(k.kind == QLatin1String("kh") ? "kh_forbid" : "ghs_forbid") +
               warehouseClause(QStringLiteral("c.ck_sn"));
        p << warehouseClauseParam();
    }
    if (!f.partner.isEmpty()) {
        sql += QStringLiteral(" and a.k_ghskh=?");
        p << f.partner;
    }
    // The key goes through sqlSafe, and it is bound wrapped in % on both sides for a contains
    // match on the number or the note.
    const QString key = sqlSafe(f.key.trimmed());
    if (!key.isEmpty()) {
        sql += QStringLiteral(" and (a.gl_djh like ? or a.k_note like ?)");
        p << QLatin1Char('%') + key + QLatin1Char('%') << QLatin1Char('%') + key + QLatin1Char('%');
    }
    sql += QStringLiteral(" order by a.id desc");
    q.setTable(QStringLiteral("jxc_ysyfk_dj"));
    q.open(sql, p);
}

QString addPartnerVoucher(const PartnerVoucherKind &k, const VoucherEntry &given)
{
    const VoucherEntry e = inCents(given);
    checkEntry(k, e);
    const KindTexts &t = texts(k);
    Transaction tx(db());
    const QString rq = voucherDateTime(e.date);
    // The number is drawn inside the transaction, from gl_djh of jxc_ysyfk, with the kind's prefix
    // and the voucher's date-time.
    const QString djh = nextDocNo(QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), u(k.prefix), rq);
    const bool money = k.money;
    // A registration puts the amount into k_yfje, with k_sfje and k_mlje at 0 and the kind's fkfs
    // text. A collection or payment puts it into k_sfje, with the write-off in k_mlje and the
    // chosen account in k_fkfs. Every new voucher starts with k_check 0 and the current adminName.
    execSql(QStringLiteral("insert into jxc_ysyfk_dj (gl_djh,k_rq,k_ghskh,k_type,k_djlx,k_djtxt,k_fkfs,k_yfje,k_sfje,"
                           "k_yhje,k_qcje,k_ljje,k_mlje,k_flag,k_note,u_sn,a_name,k_check,k_checker,k_chkrq) "
                           "values (?,?,?,?,?,?,?,?,?,0,0,0,?,?,?,?,?,0,'','')"),
            {djh, rq, e.partner, u(k.kind), u(k.prefix), u(t.djtxt), money ? e.account : u(t.fkfs),
             money ? 0.0 : e.amount, money ? e.amount : 0.0, money ? e.writeOff : 0.0, t.flag, e.note.trimmed(), e.staff,
             adminName});
    writeLog(u(t.addLog) + partnerName(k, e.partner) + QStringLiteral("，金额：") + numText(e.amount));
    tx.commit();
    return djh;
}

namespace {
// What the voucher dialog shows and writes back.
const EditedRow kVoucherRow{QStringLiteral("jxc_ysyfk_dj"),
                            {QStringLiteral("k_rq"), QStringLiteral("u_sn"), QStringLiteral("k_fkfs"),
                             QStringLiteral("k_note"), QStringLiteral("k_yfje"), QStringLiteral("k_sfje"),
                             QStringLiteral("k_mlje"), QStringLiteral("k_check")},
                            QStringLiteral("id")};
} // namespace

QString partnerVoucherStamp(qlonglong id) { return kVoucherRow.stamp(id); }

void modifyPartnerVoucher(const PartnerVoucherKind &k, qlonglong id, const VoucherEntry &given, const QString &seen)
{
    const VoucherEntry e = inCents(given);
    checkEntry(k, e);
    const KindTexts &t = texts(k);
    Transaction tx(db());
    // The row is read again inside the transaction. The refusals are then checked in order: gone,
    // opening voucher, audited, changed since the dialog's stamp.
    const ResultSet r = openSelect(QStringLiteral("select * from jxc_ysyfk_dj where id=?"), {id});
    // Deleted at another workstation meanwhile: nothing is saved, and the user is told.
    if (r.isEmpty()) throw PostingRefused(kVoucherGone);
    const QString opening = openingVoucherRefusal(k, r.text(0, "k_djtxt"));
    if (!opening.isEmpty()) throw PostingRefused(opening);
    if (r.num(0, "k_check") != 0) throw PostingRefused(kAuditedNoModify);
    if (const QString changed = kVoucherRow.changedRefusal(seen, id); !changed.isEmpty()) throw PostingRefused(changed);
    const QString rq = voucherDateTime(e.date);
    if (k.money) {
        // k_check=0 is repeated in the WHERE clause, so an audited row is never overwritten by
        // this statement.
        execSql(QStringLiteral("update jxc_ysyfk_dj set a_name=?,k_fkfs=?,u_sn=?,k_sfje=?,k_note=?,k_rq=?,k_mlje=? "
                               "where id=? and k_check=0"),
                {adminName, e.account, e.staff, e.amount, e.note.trimmed(), rq, e.writeOff, id});
        // The document moves by the new amount minus the stored one: 80 saved over 100 gives -20
        // to its later-settled amount.
        settleAgainst(r.text(0, "gl_djh2"), e.amount - r.num(0, "k_sfje"));
    } else {
        // A registration changes neither k_fkfs nor k_mlje.
        execSql(QStringLiteral("update jxc_ysyfk_dj set a_name=?,u_sn=?,k_yfje=?,k_note=?,k_rq=? where id=? and k_check=0"),
                {adminName, e.staff, e.amount, e.note.trimmed(), rq, id});
    }
    writeLog(u(t.modiLog) + partnerName(k, r.text(0, "k_ghskh")) + QStringLiteral("，金额：") + numText(e.amount));
    tx.commit();
}

bool deletePartnerVoucher(const PartnerVoucherKind &k, qlonglong id)
{
    const KindTexts &t = texts(k);
    Transaction tx(db());
    const ResultSet r = openSelect(QStringLiteral("select * from jxc_ysyfk_dj where id=?"), {id});
    // A row that is already gone returns false without a refusal.
    if (r.isEmpty()) return false;
    const QString opening = openingVoucherRefusal(k, r.text(0, "k_djtxt"));
    if (!opening.isEmpty()) throw PostingRefused(opening);
    if (r.num(0, "k_check") != 0) throw PostingRefused(kAuditedNoDelete);
    // If no pending row was deleted, the function returns false before commit, and settleAgainst
    // and the log are skipped.
    if (execSql(QStringLiteral("delete from jxc_ysyfk_dj where id=? and k_check=0"), {id}) == 0) return false;
    const double amount = r.num(0, k.amountCol);
    // The collection's amount is handed back as a negative change, which is clamped at 0 on the
    // document.
    if (k.money) settleAgainst(r.text(0, "gl_djh2"), -amount);
    // The %1 in the delete text is replaced by the voucher's number.
    writeLog(u(t.deleteLog).replace(QLatin1String("%1"), r.text(0, "gl_djh")) + partnerName(k, r.text(0, "k_ghskh")) +
             QStringLiteral("，金额：") + numText(amount));
    tx.commit();
    return true;
}

void printPartnerVoucher(const PartnerVoucherKind &k, const QString &djh, QWidget *parent)
{
    const ResultSet r = openSelect(QStringLiteral("select a.*,b.u_name,c.%1 from jxc_ysyfk_dj a,jxc_user b,%2 c "
                                                  "where a.u_sn=b.u_sn and a.k_ghskh=c.%3 and a.gl_djh=?")
                                       .arg(u(k.partnerName), u(k.partnerTable), u(k.partnerKey)),
                                   {djh});
    if (r.isEmpty()) return;
    const double amount = r.num(0, k.amountCol);
    // With a balance of 500 and a pending registration of 200, the printout shows 700.
    double balance = getYsyfkLjje(r.text(0, "k_ghskh"), u(k.kind)).toDouble();
    // A pending registration prints the balance as it will stand after its audit.
    if (!k.money && r.num(0, "k_check") == 0) balance += amount;
    Report rep;
    rep.load(u(docKind(u(k.prefix))->templateBase) + QStringLiteral(".fr3"));
    rep.setDataset(QStringLiteral("ysyfkd"), r);
    setCompanyVars(rep, false);
    rep.setVariable(QStringLiteral("ysyfje"), numText(balance));
    // The amount is formatted to two decimals before it is converted into Chinese capitals.
    rep.setVariable(QStringLiteral("yf"), moneyToChinese(formatFloat(QStringLiteral("#.00"), amount)));
    rep.preview(parent);
}

void printVoucherList(const PartnerVoucherKind &k, Dataset &rows, const QString &date1, const QString &date2,
                      QWidget *parent)
{
    const QString name = u(texts(k).listTemplate);
    Report rep;
    rep.load(name + QStringLiteral(".fr3"));
    rep.setDataset(name, rows.filteredResult());
    rep.setVariable(QStringLiteral("date1"), date1);
    rep.setVariable(QStringLiteral("date2"), date2);
    setCompanyVars(rep);
    rep.preview(parent);
}
