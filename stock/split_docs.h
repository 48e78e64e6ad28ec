// The rules of the split ("CF") and bundle ("KB") form: the entry's checks,
// the preview of the stock effect, the save with its number refit and the
// audit after it, the split's rescaling of its results, the bundle's unit
// cost from its components, the line and cart rows the pickers and line
// dialogs write, and their proposals (cost, quantity, batch, expiry). Every
// value is bound; batch texts are stored as typed or taken.
#pragma once
#include <QDate>
#include "base/audit_outcome.h"

#include <QString>
#include <optional>

struct DocKind;
class Prompter;
class KeyedList;

namespace splitdocs {

// The warehouses by id, only the operator's own where he is bound to them
// (boundToWarehouses); "所有仓库" (key "-1") first when `allItem` and not bound.
void fillWarehouses(KeyedList &list, bool allItem = false);

const DocKind &splitKind();
const DocKind &bundleKind();
bool isSplit(const DocKind &kind);

// The entry tab's header: the split's source (its batch as chosen) or the
// bundle product (its batch as typed).
struct Head {
    QString djh;      // the provisional number
    QString date;     // "yyyy-MM-dd"
    QString ckSn;     // split: the stock-out warehouse; bundle: the stock-in one
    QString uSn;      // the handler
    QString gSn;      // the chosen product ("" none)
    QString gName;
    double cbj = 0;   // unit cost as shown
    double sl = 0;    // quantity
    QString note;     // as typed
    QString ph, scrq, yxq, mjph;
};

// The wizard's header as chosen goes with its unsaved lines (every line of
// the window under h.djh keeps it), so that a wizard started again shows
// its lines with their source or bundle product, warehouse, quantity and
// batch. Nothing without lines.
void keepHead(const DocKind &kind, const Head &h);
// The header kept on the window's lines under the number (gSn, ckSn, sl
// and the batch), nullopt when none is kept.
std::optional<Head> keptHead(const DocKind &kind, const QString &djh);
// The stock of one batch of a product in a warehouse (0 none).
double batchStock(const QString &gSn, const QString &ckSn, const QString &ph, const QString &yxq);

// "下一步" of the split, in order: "请添加仓库信息！" (no warehouse:
// `warehouses` 0), no source, quantity ≤ 0, above the chosen batch's stock
// or above the warehouse's stock row. "" to go on.
QString splitNextRefusal(const Head &h, int warehouses, double batchStock);
// The same of the bundle: warehouses, product, quantity.
QString bundleNextRefusal(const Head &h, int warehouses);

// The preview rows of this window in jxc_cfsptmp (emptied first): the
// header's row (split: out of `currentStock`; bundle: in) at the amount its
// posting writes (the bundle's at its lines' total, not at the unit cost as
// shown), then one per line of the window's under the number with the line
// warehouse's stock.
void fillPreview(const DocKind &kind, const Head &h, double currentStock);

// The save: handler and warehouse refused first ("请选择经办人！",
// "请选择仓库！"), the operator's lines with impossible numbers and a
// document without lines refused; then in one transaction the number
// refitted (the operator's lines follow it) and the header appended,
// pending, dated date + " " + `time`; a bundle's unit cost is its lines'
// total over its quantity (bundleTotals), h.cbj the split's. With audit on save (cs_shdj on) the
// date veto and the audit follow (a refusal stays
// pending and comes back as notice); without, the pending log line.
// A refusal of the save is raised (Refusal) and nothing is written.
struct Saved {
    QString djh;
    qint64 id = 0;
    bool audited = false;
    QString notice;
};
Saved save(const DocKind &kind, const Head &h, const QString &time);
bool auditOnSave();

// The audit of a saved document (the routine of the kinds registry's
// Split, engine/audit.h) after the date veto over the header's date: posted
// also when audited already, else refused.
AuditOutcome audit(const DocKind &kind, qint64 headerId, const QString &djh, Prompter &prompter);

// The split quantity changed: every result line of the operator under the
// number gets coefficient × quantity and its amount that times its cost.
void rescaleResults(const QString &djh, double coefficient, double qty);

// The bundle's total and unit cost from the operator's component lines
// (the quantity ≤ 0 counts as 1); both 0 without lines.
struct Totals {
    double cbj = 0, zje = 0;
};
Totals bundleTotals(const QString &djh, double qty);
// A pending bundle's stored unit cost from its lines (the stored quantity,
// 0 counting as 1).
void updateBundleCost(qint64 headerId);

// A line's amount, and the split source's or the bundle product's:
// quantity × cost as every line is costed (lineCost).
double lineAmount(double dj, double sl);

// The expiry a production date proposes with a shelf life, as stored:
// "yyyy-MM", or "yyyy-MM-dd" one day less with cs_posrq on.
QString proposedExpiry(const QDate &production, int months);
// A stored expiry as a date ("" and "0000-00": none, invalid).
QDate storedExpiry(const QString &text);
// The expiry text of a date picker ("" when none is ticked).
QString expiryText(const QDate &d, bool none);

// Where a line dialog writes.
enum class LineMode {
    CartAdd,     // a new row of the operator's cart (jxc_tempspxf)
    CartModi,    // a cart row
    Line,        // a line of the document being entered
    PendingLine, // a line of a saved pending document (takes the operator's name)
};
struct Line {
    QString gSn, ckSn;
    double sl = 0, dj = 0;
    QString ph, yxq, scrq, mjph; // an empty batch number empties the other three
    QString djh2;                // bundle: the batch's source document
    qint64 idck = 0;
    QString entryNo{};            // Line: the entry's number the line must still be the window's under
};
// "" when written, the quantity to the quantity decimals; the refusal of a
// quantity that is 0 or less so rounded or of an impossible number, of a
// pending line whose document is no longer pending, or of a cart row or an
// entry's line no longer the window's (kLineGone of books/doc_refit.h).
QString writeLine(const DocKind &kind, LineMode mode, qint64 rowId, const Line &l);

// The proposals of a new result line: quantity the source's coefficient,
// cost its average ÷ coefficient (coefficient 0: quantity 0, the product's
// own preset cost by cs_cgdj).
struct Proposal {
    double sl = 0, dj = 0;
};
Proposal resultProposal(const QString &source, double coefficient, const QString &gSn);

// The split picker's one-click add: the cost in the split's warehouse at
// the date, quantity = the coefficient (0 counts as 1), the warehouse as
// the line's, no batch. Returns the cart row's id.
qint64 addResultCartRow(const QString &gSn, const QString &ckSn, const QString &date, double coefficient);
// The bundle picker's one-click add: refused ("被捆绑商品的数量不不足，不能添加！")
// with less than 1 in the warehouse or in its batches after what the
// window's cart and the lines of document docNo take of them; else one
// unit at the cost on the first-expiring batches still holding it
// (allocateOutbound of books/batch_expiry.h, a row per batch). "" when added.
QString addComponentCartRow(const QString &gSn, const QString &ckSn, const QString &date, const QString &docNo, double listStock);

} // namespace splitdocs
