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
#include <QString>
#include <stdexcept>

// A posting refused before anything was written (the transaction is rolled
// back); message() is the text to show the operator.
class PostingRefused : public std::runtime_error {
public:
    explicit PostingRefused(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The postings. Each runs in one transaction (a savepoint inside the
// caller's); a refusal raises PostingRefused, a database error SqlError,
// and either leaves every table as it was. They do not touch the header's
// status: a caller that marks the header itself opens a Transaction around
// its update and the call (or uses the audit routines below).
void checkCj(const QString &djh);
void checkCt(const QString &djh);
void checkXs(const QString &djh);
void checkXt(const QString &djh);

// Audit = the repair of a number saved twice (fixDocNo.h, right before),
// then header marked audited (status 1, checker = the operator, check date
// = today; other pending copies under the number deleted) and posted, in one
// transaction. Returns "" when posted, else the
// refusal (nothing changed): a document that is missing or already audited,
// a header whose handler, partner or warehouse is gone, a line whose product
// is gone.
QString auditCj(const QString &djh);
QString auditCt(const QString &djh);
QString auditXs(const QString &djh);
QString auditXt(const QString &djh);

// Settlement by the amount actually paid or received: adjusts the lines so
// they add up to `target` (a discount line "00000000" with cs_xsjgts "1",
// else the surplus spread over the lines). `lines` is the lines' total.
void balanceCjLines(const QString &djh, double target, double lines);
void balanceXsLines(const QString &djh, double target, double lines);

// Staff counters: purchases and sales handled.
void updateUserCgpl(const QString &uSn);
void updateUserXspl(const QString &uSn);
