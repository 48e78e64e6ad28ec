#pragma once
// Cancelling the audit of a document ("取消审核"): everything its posting
// wrote is reversed and the header goes back to pending, so the document can
// be edited and audited again.
//
// Protocol of the callers:
//  - call the routine of the number's prefix (or unCheckDoc) with a prompter
//    and the options; reload the lists when it returns Cancelled;
//  - the questions go through the prompter with the caption "信息提醒": the
//    confirmation (not asked when options.confirm is off) and, with the
//    parameter cs_kc on, the stock shortage (always asked). A No ends the
//    routine with Declined;
//  - a refusal (no right, the auditor rule, the owner's veto, warehouse
//    records of the document, a stocktaking with later business, a stock
//    shortage with cs_kc off, a member's points and stored value that cannot
//    go back) is raised as Refusal (base/refusal.h) carrying the text and
//    caption to show; a form shows it with Msg::refused;
//  - a caller that cancels many documents asks once for the run and turns
//    options.confirm off, counts the documents that came back Cancelled and
//    decides per refusal whether to go on;
//  - a header date editor started from a query screen sets
//    options.keepAuditedHeader: purchase and sales documents then keep their
//    audited header (and a purchase return skips the right test), because
//    the editor posts them again at once.
//
// Each routine asks and tests first (right, warehouse records, auditor,
// veto, confirmation, stock); then the whole reversal, the status change and
// the log line run in one transaction. With cs_kc off the stock test of a
// cancel that takes goods out is made again inside that transaction (another
// workstation may have taken them meanwhile), and the cancel of a split,
// bundle or customer loan return is refused when what its audit brought in
// is no longer there (checkGoodsInCancel). A refusal, a No or a database error
// changes nothing; database errors propagate to the caller (SqlError). A
// number with neither an audited header nor ledger rows has nothing to
// cancel: the routine returns NothingToCancel at once (after the right test).
//
// The amounts collected or paid later against a purchase or sales document
// (j_hkje, th_hkje, ls_hkje) stay on its header: the collections and
// payments registered against it are documents of their own and stay too.
#include <QString>
#include <optional>

class Prompter;

struct UnCheckOptions {
    bool confirm = true;            // ask "…，确认吗？" before the document
    bool keepAuditedHeader = false; // the header date editor's cancel
    // The tests and questions only (purchase receipts and returns): the
    // refusals are raised and a No gives Declined as in the cancel, but
    // nothing is written and Cancelled means the cancel would go on. A
    // header editor asks so before its one transaction, then cancels in it
    // with confirm off and a FixedAnswer.
    bool askOnly = false;
};

enum class UnCheckResult {
    Cancelled,       // reversed, header pending, log written
    NothingToCancel, // nothing posted under the number (or cancelled meanwhile)
    Declined,        // the operator answered No
};

// Purchase and sales documents (money and stock).
UnCheckResult unCheckCj(const QString &djh, Prompter &prompter, const UnCheckOptions &options = {}); // purchase receipt
UnCheckResult unCheckCt(const QString &djh, Prompter &prompter, const UnCheckOptions &options = {}); // purchase return
UnCheckResult unCheckXs(const QString &djh, Prompter &prompter, const UnCheckOptions &options = {}); // sale
UnCheckResult unCheckXt(const QString &djh, Prompter &prompter, const UnCheckOptions &options = {}); // sales return
UnCheckResult unCheckXh(const QString &djh, Prompter &prompter, const UnCheckOptions &options = {}); // exchange
// Warehouse documents (stock only).
UnCheckResult unCheckDb(const QString &djh, Prompter &prompter, const UnCheckOptions &options = {}); // transfer
UnCheckResult unCheckPd(const QString &djh, Prompter &prompter, const UnCheckOptions &options = {}); // stocktaking
UnCheckResult unCheckCf(const QString &djh, Prompter &prompter, const UnCheckOptions &options = {}); // split
UnCheckResult unCheckKb(const QString &djh, Prompter &prompter, const UnCheckOptions &options = {}); // bundle
UnCheckResult unCheckBs(const QString &djh, Prompter &prompter, const UnCheckOptions &options = {}); // damage
UnCheckResult unCheckBy(const QString &djh, Prompter &prompter, const UnCheckOptions &options = {}); // overflow
// Production, requisition and customer-loan documents (stock only).
UnCheckResult unCheckSc(const QString &djh, Prompter &prompter, const UnCheckOptions &options = {}); // production receipt
UnCheckResult unCheckSt(const QString &djh, Prompter &prompter, const UnCheckOptions &options = {}); // production return
UnCheckResult unCheckLy(const QString &djh, Prompter &prompter, const UnCheckOptions &options = {}); // department requisition
UnCheckResult unCheckLt(const QString &djh, Prompter &prompter, const UnCheckOptions &options = {}); // department return (LT), scrap (LF)
UnCheckResult unCheckJh(const QString &djh, Prompter &prompter, const UnCheckOptions &options = {}); // customer goods loan
UnCheckResult unCheckHh(const QString &djh, Prompter &prompter, const UnCheckOptions &options = {}); // customer loan return

// The routine of the number's prefix (the two first characters); nullopt
// when no routine cancels that prefix (nothing is done then).
std::optional<UnCheckResult> unCheckDoc(const QString &djh, Prompter &prompter, const UnCheckOptions &options = {});

// Member points and stored value of a point-of-sale sale or return are given
// back by the member subsystem: it installs this hook (number, member, "unXS"
// or "unXT"). The hook runs inside the cancel's transaction. Until one is
// installed, such a document with a member is refused
// ("会员积分和储值无法退回，不能取消审核！"); one without a member is cancelled.
using MemberReversalHook = void (*)(const QString &djh, const QString &hySn, const QString &mode);
void setMemberReversalHook(MemberReversalHook hook);
