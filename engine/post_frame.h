#pragma once
// What the postings share (post_docs.cpp, post_stock_docs.cpp,
// post_split_docs.cpp): the audit frame around a posting, the check that
// every line names a product and the reader of a posted document's ledger
// rows.
#include "base/audit_outcome.h"

#include <QString>
#include <QVector>
#include <functional>

struct DocKind;

namespace postframe {

// The audit of the header row `id` that the caller shows as number `djh`
// (post_docs.h, auditCj): refused when the row is gone, audited or
// renumbered; the repair of a number saved twice; then `gate` (the stock
// question, asked before anything of the audit is written: false declines
// the audit, a Refusal it raises comes back as refused); then, in one
// transaction, the header marked audited, the other pending headers of the
// number moved away and `post` (PostingRefused: refused).
AuditOutcome auditDoc(const DocKind &k, qint64 id, const QString &djh, void (*post)(const QString &),
                      const std::function<bool()> &gate = {});

// Made again inside a posting's transaction, before any row is written:
// where negative stock is not allowed (cs_kc off) a document whose goods
// the warehouse `ckSn` no longer holds is refused (PostingRefused with the
// sufficiency message, checkStockEnough of kind `prefix`), whatever was
// answered before the write; another workstation may have taken the goods
// between the question and the write.
void refuseShortStock(const QString &djh, const QString &ckSn, const char *prefix);

// Every line must name an existing product: a line that would post nothing
// is refused (PostingRefused), not skipped.
void refuseMissingProducts(const QString &lineTable, const QString &djh);

// One stock-ledger row of a posted document as the per-row steps of the
// stock postings read it: product, warehouse, quantity (as stored and as a
// number), price, total and the batch texts.
struct PostedRow {
    QString gSn, ckSn, sl, yxq, ph, mjph, scrq;
    double q = 0, dj = 0, zje = 0;
};
// The ledger rows of `djh`, in the order they were written.
QVector<PostedRow> postedRows(const QString &djh);

} // namespace postframe
