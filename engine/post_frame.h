#pragma once
// What the postings share (post_docs.cpp, post_stock_docs.cpp): the audit
// frame around a posting and the check that every line names a product.
#include <QString>
#include <functional>

struct DocKind;

namespace postframe {

// The audit of the header row `id` that the caller shows as number `djh`
// (post_docs.h, auditCj): refused when the row is gone, audited or
// renumbered; the repair of a number saved twice; then `gate` (the stock
// question, asked before anything of the audit is written: false sets
// *declined and ends the audit, a Refusal it raises comes back as the
// refusal); then, in one transaction, the header marked audited, the other
// pending headers of the number moved away and `post`. Returns "" when
// posted or declined, else the refusal.
QString auditDoc(const DocKind &k, qint64 id, const QString &djh, void (*post)(const QString &),
                 const std::function<bool()> &gate = {}, bool *declined = nullptr);

// Every line must name an existing product: a line that would post nothing
// is refused (PostingRefused), not skipped.
void refuseMissingProducts(const QString &lineTable, const QString &djh);

} // namespace postframe
