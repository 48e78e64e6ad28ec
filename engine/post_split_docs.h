#pragma once
// Posting of split (CF) and bundle (KB) documents. A split takes a quantity
// of one source product out of its warehouse and takes the result lines in;
// a bundle takes the component lines out and the bundle product in. Each
// audit is one transaction with the header's status change; its cancel is
// unCheckCf or unCheckKb (un_check.h).
//
// Rows a posting leaves, keyed by the document number N:
//   jxc_goodslist gl_djh = N: the header's row first (split: the source out;
//                 bundle: the bundle product in), then one row per line in
//                 line order; gl_cbj keeps the product's average (g_pjjj)
//                 as it stood before the posting, which the cancel gives
//                 back where no warehouse holds the product afterwards
//   jxc_kcsp, jxc_goods (g_kc; g_pjjj of the split's results and of the
//                 bundle's components), jxc_tkc, the existing jxc_kcjs row of
//                 the month and warehouse (js_sl, js_zje)
//   jxc_yyfy      gl_djh = N: the cost difference (费用) when the rows'
//                 amounts do not sum to 0 at the total decimals
//   idck = id on the header and the lines that had none
#include <QString>

// The audit of one saved document, named by its header row id and the
// number the caller shows (as auditCj, post_docs.h). Returns "" when posted
// and also, silently, when the header is audited already (nothing changes
// then); otherwise the refusal (gone, renumbered: kRenumbered; a header or
// line whose product, handler or warehouse is gone; impossible numbers),
// with nothing changed.
QString auditCf(qint64 headerId, const QString &djh);
QString auditKb(qint64 headerId, const QString &djh);

// The postings themselves (no status change), in one transaction (a
// savepoint inside the caller's). PostingRefused or SqlError leave
// everything as it was.
void checkCf(const QString &djh);
void checkKb(const QString &djh);
