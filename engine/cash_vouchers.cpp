/*
 * Audits, cancels and deletes cash journal vouchers by their number gl_djh, and recalculates
 * account balances. Audit and cancel first collect each account of the rows they will flip, with
 * its earliest date, then flip xj_chk and run recalcXjyh for every collected account from that
 * date, all within one Transaction.
 */
#include "engine/cash_vouchers.h"
#include "engine/balances.h"
#include "engine/cash_kinds.h"
#include "engine/post_docs.h"
#include "books/data_module.h"

#include <QMap>

namespace {

// The earliest date of the number's rows per account (status "" = any).
QMap<QString, QString> accountsOf(const QString &djh, const QString &status)
{
    // Grouping by account gives a transfer's two rows two entries, each with its own earliest
    // date, which is where that account's recalculation starts.
    QString sql = QStringLiteral("select xj_kmmc,min(xj_rq) from jxc_xjyh where gl_djh=?");
    Params p{djh};
    if (!status.isEmpty()) {
        sql += QStringLiteral(" and xj_chk=?");
        p << status;
    }
    sql += QStringLiteral(" group by xj_kmmc");
    const ResultSet rs = db().select(sql, p);
    QMap<QString, QString> out;
    for (int i = 0; i < rs.rowCount(); ++i) out.insert(rs.text(i, 0), rs.text(i, 1));
    return out;
}

void recalcEach(const QMap<QString, QString> &accounts)
{
    for (auto it = accounts.cbegin(); it != accounts.cend(); ++it) recalcXjyh(it.key(), it.value());
}

} // namespace

bool auditCashVoucher(const QString &djh)
{
    Transaction tx(db());
    // NULL operators count as '', so rows from two operators under one number count 2 and are
    // refused before anything is written.
    if (db().scalar(QStringLiteral("select count(distinct coalesce(a_name,'')) from jxc_xjyh where gl_djh=? and xj_chk='0'"),
                    {djh}).toInt() > 1)
        throw PostingRefused(kVoucherNumberShared.arg(djh));
    // The accounts are read before the update, because afterwards the rows no longer match
    // xj_chk='0'.
    const QMap<QString, QString> touched = accountsOf(djh, QStringLiteral("0"));
    if (touched.isEmpty()) return false;
    db().exec(QStringLiteral("update jxc_xjyh set xj_chk='1' where gl_djh=? and xj_chk='0'"), {djh});
    recalcEach(touched);
    tx.commit();
    return true;
}

bool cancelCashVoucher(const QString &djh)
{
    if (!isCashVoucherNo(djh)) throw PostingRefused(kCancelVoucherOnly);
    Transaction tx(db());
    const QMap<QString, QString> touched = accountsOf(djh, QStringLiteral("1"));
    if (touched.isEmpty()) return false;
    // Pending again as they were written: without a running balance.
    db().exec(QStringLiteral("update jxc_xjyh set xj_chk='0',xj_ljje=0 where gl_djh=? and xj_chk='1'"), {djh});
    recalcEach(touched);
    tx.commit();
    return true;
}

bool deletePendingVoucher(const QString &djh)
{
    if (djh.isEmpty()) return false;
    Transaction tx(db());
    // A single audited row makes the whole number undeletable, even when pending rows exist beside
    // it.
    if (!db().scalar(QStringLiteral("select id from jxc_xjyh where gl_djh=? and xj_chk='1' limit 1"), {djh}).isEmpty())
        throw PostingRefused(kVoucherAuditedMeanwhile);
    // n counts the deleted rows; 0 means the pending voucher was already gone.
    const int n = db().exec(QStringLiteral("delete from jxc_xjyh where gl_djh=? and xj_chk='0'"), {djh});
    tx.commit();
    return n > 0;
}

void recalcAccounts(const QStringList &accounts, const QString &fromDate)
{
    Transaction tx(db());
    QStringList names = accounts;
    // An empty list means every account of jxc_yhzh, in id order.
    if (names.isEmpty()) {
        const ResultSet rs = db().select(QStringLiteral("select yh_name from jxc_yhzh order by id"));
        for (int i = 0; i < rs.rowCount(); ++i) names << rs.text(i, 0);
    }
    for (const QString &a : names) recalcXjyh(a, fromDate);
    tx.commit();
}
