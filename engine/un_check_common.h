#pragma once
// The steps every cancel routine shares (un_check.h): the questions and tests
// asked before anything is written, and the pieces of the reversal.
#include "base/sql_conn.h"
#include "books/doc_kinds.h"
#include "engine/un_check.h"

#include <QSet>
#include <QString>

namespace uncheck {

inline QString L(const char *s) { return QString::fromLatin1(s); }

// Right of the current operator; without it a Refusal
// "您没有取消审核<name>的权限！".
void requireRight(const QString &module, int position, const QString &name);
// Auditor rule: an operator other than the administrator role may cancel a
// document another operator audited only when that checker's role holds the
// position too; else a Refusal.
void requireAuditor(const QString &djh, const QString &checker, const QString &module, int position);
// Veto hook of the document forms: its text as a Refusal.
void requireNoVeto(const QString &djh);
// A plain refusal with the notice caption.
[[noreturn]] void refuse(const QString &text);

// The caller's prompter and options for one cancel.
struct Asking {
    Prompter &prompter;
    const UnCheckOptions &options;

    // The confirmation: Yes, or true at once when the caller asks no more.
    bool confirmed(const QString &text) const;
    // stockMessageAllows (stock_check.h) through the prompter.
    bool stockAllows(const QString &message) const;
};
QString confirmText(const QString &djh);

// The audited header of the number (empty when none).
ResultSet auditedHeader(const DocKind &k, const QString &djh);
// The header of the number, the audited one first (empty when none).
ResultSet anyHeader(const DocKind &k, const QString &djh);
bool hasLedgerRows(const QString &djh);

// First step inside the cancel's transaction: false when another workstation
// cancelled the document since the questions were asked (nothing to do);
// else a pending header saved under the same number by another operator is
// renumbered with its lines (fix_doc_no.h) and the reversal may begin.
bool startReversal(const DocKind &k, const QString &djh);

// Header back to pending: status 0, checker and check date cleared, plus the
// extra assignments (plain SQL of fixed text).
void resetHeader(const DocKind &k, const QString &djh, const QString &extraSet = {});

// Ledger walks for the reversed rows, by the rule of the postings
// (PostingWalks in ledger_walk.h): a product and warehouse is walked again
// for each row unless an earlier walk of the same date was opened by an
// earlier ledger row. A walk that starts from the product's average depends
// on what the cancel changed in between; one opened by a row does not.
class ReverseWalks {
public:
    // The walk recalcGoodsList(id, "1") does for the document's row `id`.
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

// The end of every cancel: the log line and commit.
UnCheckResult finish(Transaction &tx, const QString &logNote);

} // namespace uncheck
