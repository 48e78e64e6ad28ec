#pragma once
// The audit of one pending document ("审核"), whatever its kind: auditDoc,
// dispatched by the kind's row of the registry (DocKind::audit,
// books/doc_kinds.cpp) as unCheckDoc (un_check.h) dispatches the cancel.
// Every window that audits a pending document (a form's save that audits,
// the pending tabs' 审核 and 审核全部) goes through it.
//
// A kind's routine lives with the kind's rules: the engine's own for the
// orders; for the others the feature unit that keeps the kind's rules
// (purchase/receipts.cpp, stock/stock_docs.cpp ...) installs its routine as
// it is loaded, so a program that links the kind's rules audits the kind.
// The routines do the questions first (through the prompter: No declines),
// then the header marked audited and the posting in one transaction
// (engine/post_frame.h); a refusal, a No or a database error changes
// nothing. Database errors propagate (SqlError).
#include "base/audit_outcome.h"
#include "books/doc_kinds.h"

#include <QString>

class Prompter;

// A kind's audit of header row `headerId` that the caller shows as `djh`.
using AuditRoutine = AuditOutcome (*)(const DocKind &kind, qint64 headerId, const QString &djh, Prompter &prompter);

// Installs the routine of `which` (a later install replaces it); returns
// true, for a unit's static initialiser.
bool installAuditRoutine(DocAudit which, AuditRoutine routine);

// True when the kind's row names a routine and it is installed: the kind
// can be audited here.
bool kindAudits(const DocKind &kind);

// The posting alone of document `djh` (its ledgers, no status change, no
// question), for a caller whose own write marks the header audited and
// posts in the same transaction: the till's return (its sale posts by
// checkXsAsAllocated, post_docs.h), the header editor's re-post. The kinds whose postings run so: purchase receipts and
// returns, sales and sales returns (checkCj ... checkXt, post_docs.h).
// `batches`: whether the lines whose batch the allocation proposed take
// their batches again from the stock as it is now (goods leaving now) or
// leave from the batches they name (a re-post of goods that left already:
// checkCtAsAllocated, checkXsAsAllocated).
// PostingRefused or SqlError leave everything as it was.
enum class ProposedBatches { AllocateAgain, AsTheyStand };
void postDoc(const QString &djh, ProposedBatches batches);

// Audits the pending document of header row `headerId`, shown as number
// `djh` (its first two characters name the kind), through the routine of
// its kind. A Refusal the routine raises comes back as refused.
AuditOutcome auditDoc(qint64 headerId, const QString &djh, Prompter &prompter);
