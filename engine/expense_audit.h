#pragma once
// Audit and cancel of one expense (FY) or income (SR) record of jxc_yyfy, with
// its cash journal row: the audit writes "费用付款" / "收入收款" on the record's
// account (none for "不记入账户") and recalculates the account; the cancel
// deletes that row and recalculates. One transaction each; a refusal raises
// PostingRefused before anything is written.
//
// Rows other postings write into jxc_yyfy (cost differences, freight, gifts)
// carry their document's number and share it with that document's own cash
// rows; they are refused here and go with their document's cancel.
#include <QString>

// Audits the pending record N. Returns false when N has no pending record.
// Pending records of several operators under N are refused
// (kRecordNumberShared).
bool auditExpenseRecord(const QString &djh);
// Takes the audit of record N back. Returns false when N has no audited record.
bool cancelExpenseRecord(const QString &djh);
// Deletes the pending record N; refused when it was audited meanwhile.
bool deletePendingRecord(const QString &djh);

inline const QString kOnlyOwnRecords = QStringLiteral("该记录由其他单据生成，只能通过原单据取消审核或删除！");
inline const QString kRecordNumberShared =
    QStringLiteral("单据号%1下有多个操作员保存的未审核记录，不能审核，请删除重复的记录后再审核！");
inline const QString kRecordAuditedMeanwhile = QStringLiteral("该记录已被审核，不能删除！");
