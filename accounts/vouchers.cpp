/*
 * Validates cash and bank vouchers and writes them into jxc_xjyh inside one database transaction.
 * addVoucher first checks the input, then inside the transaction requires the account or accounts
 * to exist, and for a transfer requires the source balance to cover the amount. It then draws the
 * next number for the kind's prefix and date and inserts one row, or two for a transfer.
 * modifyVoucher rewrites a cash-in or cash-out row only while it is still pending. The sign of
 * xj_je is chosen from the kind when adding and from the stored number's prefix when modifying.
 */
#include "accounts/vouchers.h"
#include "accounts/bank_accounts.h"
#include "engine/balances.h"
#include "engine/post_docs.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/serials.h"
#include "base/clock.h"
#include "base/text_safe.h"

namespace {

// An out-of-range enum value gives an empty prefix.
const char *prefixOf(VoucherKind k)
{
    switch (k) {
    case VoucherKind::CashIn: return "XJ";
    case VoucherKind::CashOut: return "XC";
    case VoucherKind::Transfer: return "XZ";
    }
    return "";
}

// Every row starts with a running amount of 0, audit flag '0' and empty partner and store fields;
// the account goes to xj_kmmc and the logged-in admin to a_name.
void insertRow(const QString &djh, const QString &rq, const QString &kind, double je, const QString &account,
               const QString &staff, const QString &note)
{
    db().exec(QStringLiteral("insert into jxc_xjyh (gl_djh,xj_rq,xj_dlx,xj_je,xj_ljje,xj_chk,u_name,ghs_name,ghs_sn,"
                             "ck_name,xj_kmmc,xj_note,a_name) values (?,?,?,?,0,'0',?,'','','',?,?,?)"),
              {djh, rq, kind, je, staff, account, note, adminName});
}

void checkInOut(const VoucherInput &in)
{
    // Only zero is refused here; a negative amount passes on to the storable-amount check.
    if (in.amount == 0) throw PostingRefused(kAmountRequired);
    requireStorableAmount(in.amount, QStringLiteral("金额"));
    if (in.staff.trimmed().isEmpty()) throw PostingRefused(kStaffRequired);
}

} // namespace

QString voucherDateTime(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           sysNow().time().toString(QStringLiteral("HH:mm"));
}

QString addVoucher(VoucherKind kind, const VoucherInput &in)
{
    if (kind == VoucherKind::Transfer) {
        if (in.account == in.target) throw PostingRefused(kSameAccount);
        // The negated test also refuses NaN, which fails every comparison.
        if (!(in.amount > 0)) throw PostingRefused(kAmountPositive);
        requireStorableAmount(in.amount, QStringLiteral("金额"));
        if (in.staff.trimmed().isEmpty()) throw PostingRefused(kStaffRequired);
    } else {
        checkInOut(in);
    }
    Transaction tx(db());
    // The lists were filled when the dialog opened: an account deleted since
    // (at another workstation) would take money nobody sees.
    requireAccount(in.account);
    if (kind == VoucherKind::Transfer) requireAccount(in.target);
    // The amount is compared with the source account's current balance, e.g. a balance of 300
    // refuses a transfer of 500.
    if (kind == VoucherKind::Transfer && in.amount > getXjyhLjje(in.account).toDouble())
        throw PostingRefused(kAboveBalance);
    // One date-time text serves both the rows and the numbering, so a transfer's two rows share
    // number and time.
    const QString rq = voucherDateTime(in.date);
    const QString djh = nextDocNo(QStringLiteral("jxc_xjyh"), QStringLiteral("gl_djh"),
                                  QString::fromLatin1(prefixOf(kind)), rq);
    const QString note = sqlSafeName(in.note.trimmed());
    switch (kind) {
    case VoucherKind::CashIn:
        insertRow(djh, rq, QStringLiteral("现金银行收款"), in.amount, in.account, in.staff, note);
        break;
    case VoucherKind::CashOut:
        insertRow(djh, rq, QStringLiteral("现金银行付款"), -in.amount, in.account, in.staff, note);
        break;
    case VoucherKind::Transfer:
        insertRow(djh, rq, QStringLiteral("现金银行转账"), -in.amount, in.account, in.staff, note);
        insertRow(djh, rq, QStringLiteral("现金银行转账"), in.amount, in.target, in.staff, in.note);
        break;
    }
    tx.commit();
    return djh;
}

void modifyVoucher(qlonglong id, const VoucherInput &in)
{
    checkInOut(in);
    Transaction tx(db());
    const ResultSet r = db().select(QStringLiteral("select gl_djh,xj_chk from jxc_xjyh where id=?"), {id});
    // The row is read inside the transaction; a missing row or one whose xj_chk is not "0" is
    // refused.
    if (r.isEmpty() || r.text(0, 1) != QLatin1String("0"))
        throw PostingRefused(QStringLiteral("该单据已被审核或删除，不能修改！"));
    const QString djh = r.text(0, 0);
    if (!djh.startsWith(QLatin1String("XJ")) && !djh.startsWith(QLatin1String("XC"))) throw PostingRefused(kModifyInOutOnly);
    requireAccount(in.account);
    // The sign follows the stored number: an XC row stores the negated amount and an XJ row stores
    // it as entered.
    const double je = djh.startsWith(QLatin1String("XC")) ? -in.amount : in.amount;
    db().exec(QStringLiteral("update jxc_xjyh set xj_rq=?,u_name=?,xj_je=?,xj_kmmc=?,xj_note=? where id=?"),
              {voucherDateTime(in.date), in.staff, je, in.account, sqlSafeName(in.note.trimmed()), id});
    tx.commit();
}

// Undoes the sign that cash-out rows are stored with.
double voucherAmount(const QString &djh, double xjJe) { return djh.startsWith(QLatin1String("XC")) ? -xjJe : xjJe; }
