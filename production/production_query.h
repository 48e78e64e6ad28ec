#pragma once
// The query views of production receipts (SC) and returns (ST) where they
// differ from the kit's: the documents with their quantity (Σ sc_flag ×
// sc_sl over the lines, negative for returns), the summary per product and
// department over the lines of the audited documents, and a summary row's
// detail, the ledger rows of its product and department (each row its own
// cost, negative for returns). The period, key, department typed and the
// operator's own warehouses narrow them as the kit's views; values bound.
#include "books/doc_rules.h"

struct DocKind;

namespace prodquery {

QString documentsSql(const DocKind &kind, const docs::DocFilter &f, Params &params);
// Columns: the product's (g_sn, g_name, dw_name, gg_name, color_name,
// g_sccs), de_sn, de_name, sl, zje.
QString summarySql(const DocKind &kind, const docs::DocFilter &f, Params &params);
// `deSn` "-1" or empty: every department.
QString summaryLinesSql(const DocKind &kind, const QString &gSn, const QString &deSn, const docs::DocFilter &f, Params &params);

} // namespace prodquery
