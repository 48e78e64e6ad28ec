#pragma once
// What the stock and production document rules share: the default batch of
// an outbound line, the writes of a line dialog (the operator's cart row, a
// saved document's line with the pending check) and the step after a save
// (audit at once or the log line).
#include "base/audit_outcome.h"
#include "base/sql_conn.h"
#include "books/batch_expiry.h"
#include "books/doc_lines.h"

#include <QString>
#include <functional>

struct DocKind;

namespace stocklines {

// The batch an outbound line takes by default (books/batch_expiry.h,
// firstExpiringBatch: not expired and holding stock, `wanted` if one holds
// that much, earliest expiry first), its texts as the row holds them; no
// batch with stock: all empty, sl 0.
struct Batch {
    QString ph, yxq, scrq, mjph;
    double sl = 0;
};
Batch earliestBatch(const QString &gSn, const QString &ckSn, double wanted = 0);

// The batches `qty` (in a unit of `factor` base units) of a quick add or a
// scan takes (allocateOutbound of books/batch_expiry.h): less the
// operator's rows of the cart `cart` (base quantity `cartQty`; "" no cart)
// and the lines of document docNo in `lines` (base quantity `linesQty`,
// batch number `linesPh`; "" or no number: none); one share without batch
// when no batch of the warehouse holds stock. With `inBase` given, the
// units no batch gives whole go in base units (allocateOutboundInUnits):
// the shares are then base quantities and *inBase is set.
struct Taking {
    QString cart, cartQty, lines, linesQty, docNo;
    QString linesPh = QStringLiteral("t_ph");
};
QVector<BatchShare> outboundShares(const QString &gSn, const QString &ckSn, double qty, double factor, const Taking &t,
                                   bool *inBase = nullptr);

// The rows an outbound line of `line.qty` (a unit of `factor` base units)
// on batch `line` becomes, the other lines taking `others`: the line keeps
// its batch for what that batch still holds (in whole amounts of the
// quantity decimals) and the rest takes the other batches first expiring
// first (allocateOutbound); the line as it is when its batch holds it all,
// when it names no batch, or when no batch of the warehouse holds stock.
// The line's own share first. With `inBase` given, a unit the batches give
// only by keeping parts of a piece (unitsThatFit's cut) goes in base units:
// the shares are then pieces and *inBase is set.
QVector<BatchShare> lineShares(const QString &gSn, const QString &ckSn, const BatchShare &line, double factor,
                               const QVector<DocLinesTaking> &others, bool *inBase = nullptr);

// A line editor's written row `id` of `t` (an outbound line) spread over
// the batches by lineShares, the other rows of its cart or document taking
// `others` (this row left out of them): more rows where its batch cannot
// hold it (writeShares), in pieces where lineShares says so (rowInPieces
// of books/unit_pieces.h). In the caller's transaction.
void spreadLine(const LineTable &t, qint64 id, const QString &ckSn, const QVector<DocLinesTaking> &others, LineRounding r);

// What the batch row a line names holds in the warehouse (0 without one):
// the row with the same batch texts, a line without batch number naming
// the stock without one; a product with no batch row in the warehouse at
// all is kept by its total (kc_sl), as the audit's batch test has it.
double batchStock(const QString &gSn, const QString &ckSn, const QString &ph, const QString &yxq, const QString &scrq,
                  const QString &mjph);

// Audit on save: cs_shdj on.
bool auditOnSave();

// The refusal to change line `lineId` of `linesTable` on the pending tab
// ("" it may): the kind's pending refusal of the line's document (`kind`
// nullptr: the kind its number names), "该单据已被审核，不能修改！" when the
// line is gone.
QString pendingLineRefusal(const QString &linesTable, qint64 lineId, const DocKind *kind);

// The window's cart row in `table` written with `cols` ("ts_sl,ts_dj,...")
// = `values`: rowId 0 inserts it for product gSn (ts_dzl 1) with the
// window's mark, else updates row rowId when it is the window's own
// (cart::own), with `mark` too (the proposed mark of the batch written,
// pickedBatchMark of books/doc_lines.h). kLineGone (books/doc_refit.h) when
// it is not, nothing written; "" when written.
QString writeCartRow(const QString &table, qint64 rowId, const QString &gSn, const QString &cols, Params values,
                     const MarkSet &mark = {});

// Line rowId in `table` updated with `sets` ("ly_sl=?,...") = `values`: a
// pending document's line, which also takes the operator as its writer,
// or an entry's line only while it is the window's under `entryNo`
// (updateWindowLine of books/doc_refit.h). kLineGone when it is not,
// nothing written; "" when written.
QString updateDocLine(const QString &table, const QString &sets, Params values, qint64 rowId, const QString &entryNo, bool pending);

// After a document was saved under djh: `audit` when auditNow (its refusal
// the notice to show; declined: nothing to show);
// otherwise the log line what + djh + "，共n种商品" (n: the lines the
// window saved, releaseSavedLines of books/unsaved_lines.h).
struct AfterSave {
    bool audited = false;
    QString notice;
};
AfterSave afterSave(bool auditNow, int lines, const QString &djh, const QString &what,
                    const std::function<AuditOutcome()> &audit);

} // namespace stocklines
