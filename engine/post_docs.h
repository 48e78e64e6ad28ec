#pragma once
// Posting of purchase receipts (CJ), purchase returns (CT), sales (XS) and
// sales returns (XT): the cash journal, receivables/payables, invoices,
// freight, stock ledger, warehouse stock, averages, product totals, batch
// stock, log, staff counters and order progress, all in one transaction.
//
// Rows a posting leaves, for its cancel (all keyed by the document number N):
//   jxc_xjyh     gl_djh = N (the payment row and the freight/packing rows)
//   jxc_ysyfk    gl_djh = N          jxc_fpdjb  gl_djh = N (invoice tracking on)
//   jxc_yyfy     gl_djh = N (freight and packing, CJ and XS)
//   jxc_goodslist gl_djh = N, one row per line in line order; CJ and XS rows
//                carry id2 = the line's id (lines get id2 = id)
//   jxc_kcsp, jxc_goods, jxc_tkc, jxc_user counters, jxc_cgsp / jxc_xssp progress
//   headers: ls_lr (XS), th_lr (XT)
#include "base/refusal.h"

#include <QString>

// A posting refused before anything was written (the transaction is rolled
// back); message() is the text to show the operator, as a notice.
class PostingRefused : public Refusal {
public:
    using Refusal::Refusal;
};

// The postings. Each runs in one transaction (a savepoint inside the
// caller's); a refusal raises PostingRefused, a database error SqlError,
// and either leaves every table as it was. They do not touch the header's
// status: a caller that marks the header itself opens a Transaction around
// its update and the call (or uses the audit routines below).
void checkCj(const QString &djh);
void checkCt(const QString &djh);
void checkXs(const QString &djh);
// checkCt and checkXs of a document whose lines name the batches their
// goods leave from already: the till's payment, which has just allocated
// its proposed batches again and records the same lines in its bill (so
// the bill and the ledger agree), and the header editor's re-post of an
// audited document, which keeps the batches it took. The lines are posted
// as they stand.
void checkCtAsAllocated(const QString &djh);
void checkXsAsAllocated(const QString &djh);
void checkXt(const QString &djh);

// Audit of one document: the repair of a number saved twice (fix_doc_no.h,
// right before), then the header marked audited (status 1, checker = the
// operator, check date = today) and posted, in one transaction. Returns ""
// when posted, else the refusal (nothing posted).
//
// The document is named by its header row id (the `id` of jxc_jhd,
// jxc_thd, jxc_lsxsd or jxc_xsthd: the row the caller's form loaded or
// saved) together with the number the caller shows for it. Only that row
// is ever posted. Refused: the row is gone or audited already; the row now
// carries another number, because another operator saved a document under
// the same number and keeps it (kRenumbered names the new number: show it
// and audit again under it); a header whose handler, partner or warehouse
// is gone; a line whose product is gone; a line whose quantity, price or
// amount is not a number the columns carry (engine/line_numbers.h). Whatever other pending header
// carries the number is moved to a fresh number with its lines (another
// operator's) or deleted (a copy of the same operator's).
QString auditCj(qint64 headerId, const QString &djh);
QString auditCt(qint64 headerId, const QString &djh);
QString auditXs(qint64 headerId, const QString &djh);
QString auditXt(qint64 headerId, const QString &djh);

// The same by number alone, for a caller that has no header row: audits the
// number's pending header only while one operator's pending document carries
// it; with pending documents of several operators under the number it is
// refused (kNumberShared) and nothing changes.
QString auditCj(const QString &djh);
QString auditCt(const QString &djh);
QString auditXs(const QString &djh);
QString auditXt(const QString &djh);

// A sales return whose lines name a sale that is no longer audited ("%1").
inline const QString kReturnedSaleNotAudited = QStringLiteral("销售单%1已不是已审核状态，该退货单不能审核！");
// ... whose lines name a sale cancelled and deleted ("%1").
inline const QString kReturnedSaleGone = QStringLiteral("销售单%1已不存在，该退货单不能审核！");
// ... that takes more of a sale line than the returns audited before left
// of it (the sale "%1", the product "%2").
inline const QString kReturnAboveLeft = QStringLiteral("销售单%1的商品%2已退货，退货数量不能大于销售数量，该退货单不能审核！");
inline const QString kRenumbered =
    QStringLiteral("单据号%1已被其他操作员的单据使用，您的单据已改为%2，请核对后按新单号审核！");
inline const QString kNumberShared =
    QStringLiteral("单据号%1下有%2个操作员保存的未审核单据，请打开要审核的单据后再审核！");

// Settlement by the amount actually paid or received: adjusts the lines so
// they add up to `target` (a discount line "00000000" with cs_xsjgts "1",
// else the surplus spread over the lines). `lines` is the lines' total.
//
// Under either setting the lines then add up to `target` and, when spread,
// the header's payable and paid amounts are `target`: shares that round to
// nothing or beyond the amount leave their rest to the last lines. An
// amount above the lines is carried by the discount line under both
// settings (the sale is worth what was received).
void balanceCjLines(const QString &djh, double target, double lines);
void balanceXsLines(const QString &djh, double target, double lines);
// A sales return's lines to the amount refunded (`target` and `lines`
// positive; its header keeps them negative).
void balanceXtLines(const QString &djh, double target, double lines);

struct DocKind;
// The discount of settlement 0 as a header of kind `k` stores it: what was
// not received of the receivable (paid of the payable) at the total
// decimals, never a binary rest; 0 under settlement 1. An expression over
// the header's columns.
QString settleDiscountSql(const DocKind &k);

// Staff counters: purchases and sales handled.
void updateUserCgpl(const QString &uSn);
void updateUserXspl(const QString &uSn);
