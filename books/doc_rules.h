#pragma once
// The rules every document form shares, by the kind's row of the registry
// (books/doc_kinds.h): the provisional number, the selects of the entry
// lines, of the pending list and of the three query views, the payable of
// the entry tab, the refusals of a change to a pending document and of
// lines that cannot be stored. The deletes, the pending totals and the
// audit frame, which run the number repair first, are in
// engine/doc_pending.h. Every value is bound; table and column names come
// from the registry.
#include "base/sql_conn.h"
#include "books/bound_sql.h"

#include <QList>
#include <QString>

struct DocKind;

namespace docs {

// The product code of a settlement discount line, left out of payables.
inline const QString kDiscountGoods = QStringLiteral("00000000");

// The provisional number of a new document dated `date` ("yyyy-MM-dd"):
// the next number after the saved headers.
QString provisionalNo(const DocKind &kind, const QString &date);

// The product columns the line selects join (beside the line's own and
// "dj", the discounted price).
const QStringList &lineGoodsFields();
// The entry grid: the window's lines of a number (windowLines of
// books/doc_refit.h) with the product's data, in entry order.
BoundSql entryLines(const DocKind &kind, const QString &docNo);
// Every line of a number (the pending lines grid; param: number).
QString allLinesSql(const DocKind &kind);

// The refusal of a change to the lines of the saved document `docNo` (run
// inside the change's transaction): "" while it is pending; otherwise it was
// audited or deleted meanwhile and its lines are no longer to be changed.
inline const QString kDocAudited = QStringLiteral("该单据已被审核，不能修改！");
inline const QString kDocGone = QStringLiteral("该单据已被删除，不能修改！");
QString pendingRefusal(const DocKind &kind, const QString &docNo);
// The same for the header row `headerId` a picker or editor was opened for
// (0: by the number alone): gone when that row no longer carries the number,
// even where a document saved later took the number again.
QString pendingRefusal(const DocKind &kind, const QString &docNo, qint64 headerId);
// The same for one line: the document's, and the line still under it.
QString pendingLineRefusal(const DocKind &kind, const QString &docNo, qint64 lineId);
// Whose line an in-place edit or a line editor changes: the window's own
// line under the entry's number, or a line of the saved pending document.
struct LineOf {
    QString docNo;
    bool pending = false;
};
// The refusal of a change to line `lineId` as `of` names it, asked inside
// the change's transaction: pendingLineRefusal for a pending document's,
// windowLineRefusal (books/doc_refit.h) for an entry's. "" to change it.
QString lineRefusal(const DocKind &kind, qint64 lineId, const LineOf &of);

// The total of the window's lines under the number (windowLines), the
// discount line left out, rounded to cs_jews with cs_zjews on (0 for a kind whose
// lines have no total).
double payable(const DocKind &kind, const QString &docNo);

// The operator's first line under the number (as the entry grid numbers
// them) whose quantity, price or amount is not a number the columns carry;
// "" when there is none.
QString linesRefusal(const DocKind &kind, const QString &docNo);

// What the pending list and the query views are narrowed to.
struct DocFilter {
    QString partner;          // partner typed (the kind's "全部…"/"当前…" words: none)
    QString key;              // number, note, product ...
    bool descending = false;  // the pending list's order
    bool ownWarehouses = false; // only the operator's own warehouses
    bool hidePos = false;       // the pending list leaves out the till's documents (the kind's posMark)
    QString from, toExclusive;  // the query period; dates compare below toExclusive
    // The advanced query's conditions on the audited headers ("" none): the
    // warehouse, a transfer's receiving warehouse, the handler, and a header
    // note left out of the product summary (damage: "盘点库存报损").
    QString ckSn, ckIn, uSn, summaryNoteNot;
    // The summary sums the kind's lines of the audited headers (per product,
    // and per line unit where the lines carry one) instead of its ledger rows,
    // and the summary's detail lists those lines: for kinds whose ledger rows
    // go both ways (a transfer's in- and out-rows) or carry another sign.
    bool summaryOfLines = false;
    // The lines view lists the kind's lines of the audited headers (every
    // line, also those that posted nothing) instead of its ledger rows.
    bool linesOfDocuments = false;
};

// The pending list: headers with the partner, warehouse and handler names
// and the outstanding amount "wfje".
QString pendingSql(const DocKind &kind, const DocFilter &f, Params &params);
// One pending list of kinds that keep the same header layout under their
// own prefixes (damage and overflow): each kind's headers under the first
// kind's column names, with "djlx" the kind's name ("商品报损"), ordered by
// number (reversed with `descending`).
QString mixedPendingSql(const QList<const DocKind *> &kinds, const DocFilter &f, Params &params);
// The lines of a number of `kind` under the column names of `as` (param: number).
QString allLinesSqlAs(const DocKind &kind, const DocKind &as);
// A column of `from`'s header (or line table) named as `to` names it
// ("bs_sl" of damage is "by_sl" of overflow); others as they are.
QString kindColumnAs(const DocKind &from, const DocKind &to, const QString &column, bool lineTable);

enum class QueryView { Documents, Lines, Summary, Partners };
// The audited documents (aliases djh, rq, yfje, sfje, wfje, yhje, hkje,
// gtype, dnote, checker, chkrq), the summary by product, the ledger lines
// and the totals per partner (its code and name, sl, zje; the key unused, a
// partner typed as "-1" meaning every one) of the period.
QString querySql(const DocKind &kind, QueryView view, const DocFilter &f, Params &params);
// The lines of one audited document (the query tab's detail; param: number):
// its ledger rows, or its lines for a kind without ledger rows.
QString documentLinesSql(const DocKind &kind);
// The same as the lines view lists them: with `f.linesOfDocuments` every
// line of the document under the ledger view's names (a count's equal
// batches too), else its ledger rows (param: number).
QString documentLinesSql(const DocKind &kind, const DocFilter &f);
// The ledger rows of one product in the period (the summary's detail).
QString productLinesSql(const DocKind &kind, const QString &gSn, const DocFilter &f, Params &params);

} // namespace docs
