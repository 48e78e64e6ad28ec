#pragma once
// The steps every cancel routine shares (unCheck.h): the questions and tests
// asked before anything is written, and the pieces of the reversal.
#include "base/sql_conn.h"
#include "books/doc_kinds.h"

#include <QSet>
#include <QString>

namespace uncheck {

inline QString L(const char *s) { return QString::fromLatin1(s); }

// Right of the current operator; without it "您没有取消审核<name>的权限！".
bool rightOk(const QString &module, int position, const QString &name);
// Auditor rule: an operator other than the administrator role may cancel a
// document another operator audited only when that checker's role holds the
// position too.
bool auditorOk(const QString &djh, const QString &checker, const QString &module, int position);
// Veto hook of the document forms.
bool vetoOk(const QString &djh);
// Confirmation, not asked while passFlag is "kcpd".
bool confirmed(const QString &text);
QString confirmText(const QString &djh);

// The audited header of the number (empty when none).
ResultSet auditedHeader(const DocKind &k, const QString &djh);
// The header of the number, the audited one first (empty when none).
ResultSet anyHeader(const DocKind &k, const QString &djh);
bool hasLedgerRows(const QString &djh);

// First step inside the cancel's transaction: false when another workstation
// cancelled the document since the questions were asked (nothing to do);
// else a pending header saved under the same number by another operator is
// renumbered with its lines (fixDocNo.h) and the reversal may begin.
bool startReversal(const DocKind &k, const QString &djh);

// Header back to pending: status 0, checker and check date cleared, plus the
// extra assignments (plain SQL of fixed text).
void resetHeader(const DocKind &k, const QString &djh, const QString &extraSet = {});

// Ledger walk for a reversed row, once per product and warehouse.
class ReverseWalks {
public:
    void walk(const QString &id, const QString &gSn, const QString &ckSn);

private:
    QSet<QString> m_done;
};

// Cash rows of the document (by its number): deleted, and every account they
// were on recalculated from the earliest deleted row.
void deleteCashRows(const QString &djh);
// Receivable/payable rows of the document itself (not the collections and
// payments registered against it), with every ledger they were on recalculated.
void deleteYsyfkRows(const QString &djh);
void deleteInvoiceRows(const QString &djh);

// The end of every cancel: the log line, commit and unChkResult "ok".
void finish(Transaction &tx, const QString &logNote);

} // namespace uncheck
