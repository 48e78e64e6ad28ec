/*
 * Keeps a table of audit routines indexed by DocAudit and dispatches through it. Units fill the
 * table from their static initialisers, and this unit installs the order routine itself, which
 * hands off to docs::checkOrder. auditDoc finds the kind from the document number, calls its
 * routine and turns a thrown Refusal into a refused outcome. postDoc switches on the kind to the
 * fixed posting functions instead.
 */
#include "engine/audit.h"
#include "engine/doc_orders.h"
#include "engine/post_docs.h"
#include "base/refusal.h"

#include <array>
#include <stdexcept>

namespace {

// One slot per DocAudit value up to Dept. Dept must stay the highest value in use, or installing a
// later one indexes past the array.
constexpr int kRoutines = int(DocAudit::Dept) + 1;

std::array<AuditRoutine, kRoutines> &routines()
{
    // A function-local static, so the table exists before any other unit's static initialiser
    // installs into it.
    static std::array<AuditRoutine, kRoutines> table{};
    return table;
}

AuditOutcome auditOrder(const DocKind &kind, qint64 headerId, const QString &djh, Prompter &)
{
    return docs::checkOrder(kind, headerId, djh);
}

const bool kOrdersInstalled = installAuditRoutine(DocAudit::Order, auditOrder);

} // namespace

bool installAuditRoutine(DocAudit which, AuditRoutine routine)
{
    routines()[std::size_t(which)] = routine;
    return true;
}

bool kindAudits(const DocKind &kind)
{
    return kind.audit != DocAudit::None && routines()[std::size_t(kind.audit)] != nullptr;
}

void postDoc(const QString &djh, ProposedBatches batches)
{
    const DocKind *kind = docKindOf(djh);
    const bool again = batches == ProposedBatches::AllocateAgain;
    switch (kind ? kind->audit : DocAudit::None) {
    case DocAudit::Cj: return checkCj(djh);
    case DocAudit::Ct: return again ? checkCt(djh) : checkCtAsAllocated(djh);
    case DocAudit::Xs: return again ? checkXs(djh) : checkXsAsAllocated(djh);
    case DocAudit::Xt: return checkXt(djh);
    default: throw std::logic_error("no posting of its own for the document " + djh.toStdString());
    }
}

AuditOutcome auditDoc(qint64 headerId, const QString &djh, Prompter &prompter)
{
    const DocKind *kind = docKindOf(djh);
    if (!kind || !kindAudits(*kind))
        throw std::logic_error("no audit routine for the document " + djh.toStdString());
    try {
        return routines()[std::size_t(kind->audit)](*kind, headerId, djh, prompter);
    } catch (const Refusal &r) {
        return AuditOutcome::refusedWith(r.text());
    }
}
