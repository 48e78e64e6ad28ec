#pragma once
// The cash and bank journal's own routines: audit, cancel and removal of the
// vouchers (XJ cash in, XC cash out, XZ transfer), and the recalculation of
// accounts. Each runs in one transaction (a savepoint inside the caller's):
// a refusal raises PostingRefused (engine/post_docs.h) before anything is
// written, a database error SqlError, and either leaves the journal as it was.
// After every change the accounts of the rows changed are recalculated from
// the earliest date changed (recalcXjyh).
#include <QString>
#include <QStringList>

// Audits every pending row of the number (both rows of a transfer). Returns
// false when the number has no pending row (nothing is written: a second
// audit never counts twice). Pending rows of several operators under the
// number (two workstations drew it) are refused (kVoucherNumberShared):
// nobody's voucher is audited in another's name.
bool auditCashVoucher(const QString &djh);
// Takes the audit of a voucher back: its rows become pending (running
// balance 0, as a pending voucher is written). Only XJ, XC and
// XZ numbers ("只能取消审核出款、入款和转账信息！"). Returns false when the
// number has no audited row.
bool cancelCashVoucher(const QString &djh);
// Deletes a pending voucher. A number with an audited row (audited meanwhile
// on another workstation) is refused; one that is gone returns false.
bool deletePendingVoucher(const QString &djh);
// Recalculates the named accounts (every account of jxc_yhzh when the list is
// empty) from the date, in one transaction.
void recalcAccounts(const QStringList &accounts, const QString &fromDate);

inline const QString kCancelVoucherOnly = QStringLiteral("只能取消审核出款、入款和转账信息！");
inline const QString kVoucherNumberShared =
    QStringLiteral("单据号%1下有多个操作员保存的未审核单据，不能审核，请删除重复的单据后再审核！");
inline const QString kVoucherAuditedMeanwhile = QStringLiteral("该单据已被审核，不能删除！");
