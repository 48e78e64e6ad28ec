#pragma once
// Cancelling the audit of a document ("取消审核"): everything its posting
// wrote is reversed and the header goes back to pending, so the document can
// be edited and audited again.
//
// Protocol of the callers (hand-off strings of the login state):
//  - clear unChkResult, call the routine of the number's prefix (or
//    unCheckDoc), reload the lists when unChkResult is "ok";
//  - a caller that cancels many documents sets passFlag to "kcpd" for the run
//    (no confirmation per document), counts the documents that ended "ok" and
//    clears passFlag afterwards;
//  - a header date editor started from a query screen sets callFrom to
//    "jthcx": purchase and sales documents then keep their audited header,
//    because the editor posts them again at once.
//
// Each routine asks and tests first (right, warehouse records, auditor,
// veto, confirmation, stock); then the whole reversal, the status change and
// the log line run in one transaction. A refusal, a No or a database error
// changes nothing and leaves unChkResult as the caller set it; database
// errors propagate to the caller. A number with neither an audited header
// nor ledger rows has nothing to cancel: the routine returns at once.
#include <QString>

// Purchase and sales documents (money and stock).
void unCheckCj(const QString &djh); // purchase receipt
void unCheckCt(const QString &djh); // purchase return
void unCheckXs(const QString &djh); // sale
void unCheckXt(const QString &djh); // sales return
void unCheckXh(const QString &djh); // exchange
// Warehouse documents (stock only).
void unCheckDb(const QString &djh); // transfer
void unCheckPd(const QString &djh); // stocktaking
void unCheckCf(const QString &djh); // split
void unCheckKb(const QString &djh); // bundle
void unCheckBs(const QString &djh); // damage
void unCheckBy(const QString &djh); // overflow
// Production, requisition and customer-loan documents (stock only).
void unCheckSc(const QString &djh); // production receipt
void unCheckSt(const QString &djh); // production return
void unCheckLy(const QString &djh); // department requisition
void unCheckLt(const QString &djh); // department return (LT) and scrap (LF)
void unCheckJh(const QString &djh); // customer goods loan
void unCheckHh(const QString &djh); // customer loan return

// The routine of the number's prefix (the two first characters); false when
// no routine cancels that prefix (nothing is done then).
bool unCheckDoc(const QString &djh);

// Member points and stored value of a point-of-sale sale or return are given
// back by the member subsystem: it installs this hook (number, member, "unXS"
// or "unXT"). Without a hook nothing is done for the member. The hook runs
// inside the cancel's transaction.
using MemberReversalHook = void (*)(const QString &djh, const QString &hySn, const QString &mode);
void setMemberReversalHook(MemberReversalHook hook);
