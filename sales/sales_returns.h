#pragma once
// Sales returns (XT, jxc_xsthd / jxc_xsthsp): the operator's lines under a
// provisional number, the whole return of an audited sale, barcode entry,
// the save (amounts stored negative) and the audit, the deletion of a
// pending return and of its lines (a sale returned whole through it may be
// returned again), and the picker's list and quick add. Every value is
// bound; every change of several statements is one transaction.
#include "base/sql_conn.h"
#include "books/doc_rules.h"
#include "books/batch_expiry.h"
#include "books/doc_scan.h"

#include <QString>

class Prompter;
struct DocKind;

namespace sreturn {

inline const QString kPrefix = QStringLiteral("XT");
const DocKind &kind();

// The provisional number of a new return dated `date` ("yyyy-MM-dd").
QString provisionalNo(const QString &date);
// The entry grid's select: the window's lines (docs::entryLines).
BoundSql entryLines(const QString &docNo);
// The total of every operator's lines under the number, the discount line
// left out but for a sale's, which comes back with the goods it was given
// on (books/whole_return.h) (cs_zjews rounding).
double payable(const QString &docNo);

// The sale a whole return copies: its header as the form shows it.
struct WholeSource {
    bool found = false;
    QString khSn, khName, ckSn, ckName, uSn, uName, note;
    double payable = 0, paid = 0;
};
WholeSource wholeSource(const QString &saleNo);
// What a whole return of the sale pays back when its lines come to
// `payable`: the sale's paid amount in the proportion its lines keep of
// what it charged (all of it with every line kept), at the money places.
double wholePaid(const WholeSource &s, double payable);
// Copies every line of the sale (gift and discount lines too, with the
// sold quantities and batches) as the operator's lines of the return
// (`gl_djh2` the sale, `idck` its line's `id2`) under the refitted number,
// in one transaction; returns the number used. Nothing is copied again
// while the operator's lines under the number already name the sale.
QString copyWholeReturn(const QString &saleNo, const QString &docNo, const QString &date);

// The header a save writes (amounts as the form shows them, positive).
struct ReturnHeader {
    QString docNo, date;
    QString khSn, khName, ckSn, ckName, uSn, uName;
    double payable = 0, paid = 0, invoiceAmount = 0;
    QString account, note, invoiceNo;
    QString saleNo; // a whole return: the sale it returns
};
inline const QString kSaveNoLines = QStringLiteral("单据中没有业务发生，不能保存！");
inline const QString kSaveNoCustomer = QStringLiteral("请选择客户！");
inline const QString kSaveNoHandler = QStringLiteral("请选择经办人！");
inline const QString kSaveNoWarehouse = QStringLiteral("请选择仓库！");
// The first refusal of a save ("" to go on): lines, customer, handler,
// warehouse, then numbers the columns cannot carry.
QString saveRefusal(const ReturnHeader &h, int operatorLines);
// True when a save audits at once (cs_shdj on).
bool auditOnSave();
// The save's confirmation by cs_shdj.
QString saveConfirmation();
// Writes the return as pending: refit, header with the money negated,
// the log line (unless audited on save) and the sale's whole-return mark,
// in one transaction. Returns the final number; `headerId` receives the
// header row. A customer, warehouse or handler gone meanwhile, a whole
// return of a sale another return took back whole meanwhile, or a line
// taking more of a sale line than the returns audited before left of it
// (kQtyAboveSold) raises a Refusal and nothing is written.
QString saveReturn(const ReturnHeader &h, qint64 *headerId = nullptr);

// Audits the return of header `headerId` shown as `docNo` (no stock
// question: a return adds stock): the status and the posting in one
// transaction. Taking back the last pieces of every line of a sale (the
// audited returns counted besides it), it gives back what is left of what
// the sale was paid (wholereturn::settleLastPieces): its payable takes the
// cents the audit changed its lines' total by (at the places the form shows
// a total), its paid amount takes them only where it was saved equal to the
// payable, any other paid amount is posted as saved. "" when audited or
// nothing to do, else the refusal. (The routine of the kinds registry's Xt,
// engine/audit.h, answers so.)
QString checkDj(qint64 headerId, const QString &docNo);

// Deletes the pending return of header `headerId` with its lines and log
// line; a sale returned whole through it becomes returnable again.
QString deletePending(qint64 headerId);
// Deletes one line of a pending return; with its last line the header
// goes, and its sale's mark with it; else its amounts are recomputed as
// updatePendingTotals recomputes them.
QString deletePendingLine(qint64 headerId, qint64 lineId);
// Recomputes the stored amounts of the pending return (negative): payable
// and paid at what all its lines come to, the discount product's included,
// rounded by the totals rule the form shows and saves them at (cs_jews
// places with cs_zjews on, else the money places); the paid amount stays
// as saved for settlement 1 with cs_xsje on. Its lines taking back the
// last pieces of a sale are fitted first as its save fits them
// (wholereturn::fitDiscountLines, the returns saved besides counted).
void updatePendingTotals(qint64 headerId);

// The price of a product for the customer in a unit ("" the base unit).
double returnPrice(const QString &khSn, const QString &gSn, const QString &unit = QString());

// One scan of the barcode box.
using ScanResult = docs::ScanResult;
inline const QString kScanNotFound = QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！");
inline const QString kScanNotSold = QStringLiteral("当前客户销售的商品没有找到与该条码匹配的商品，请检查！");
struct ScanContext {
    QString docNo, date, ckSn, khSn;
    bool noDuplicates = false;
};
// A line of quantity 1 taking back a sale line of the customer that has
// the scanned unit left whole (books/sale_line_left.h linesForUnit: a line
// of that unit first), under its batch, else its pieces from the sale
// lines that sold them, each under its batch, else over the batches
// bought; at what was paid for it on the sale line it names, or at the customer's
// price (the unit's for a unit barcode) and cs_tax where it names none; the
// cost at the date. With cs_xt only a product sold to the customer from
// the warehouse.
ScanResult scanBarcode(const ScanContext &c, const QString &code);

// The query tab's views; in 单据表 the key finds the customer (code, name,
// short code), the number or the note.
QString querySql(docs::QueryView view, const docs::DocFilter &f, Params &params);

// The picker's goods list: with cs_xt on the
// goods the customer bought from the warehouse in audited sales with the
// warehouse's stock as kc_sl, else every product with its total stock;
// `byClass`: "and a.gc_sn=?" bound last by the caller.
QString pickerGoodsSql(const QString &ckSn, const QString &khSn, bool byClass, Params &ps);
// More back than the customer bought (of a batch, or in all).
inline const QString kQtyAboveSold = QStringLiteral("退货数量不能大于销售数量！");
// The batches `qty` returned units (of `factor` base units) of a product go
// back under: what the customer bought of each batch in audited sales, the
// latest sale's batches first and what was bought without batch number
// last, less what came back of it (the customer's audited returns, the
// lines of return docNo and the operator's cart), in whole amounts of the
// quantity decimals, spread over the batches bought. More than all of them
// take back raises the Refusal kQtyAboveSold. A product the customer never
// bought goes under the warehouse's first-expiring batch with stock
// (firstExpiringBatch of books/batch_expiry.h), or no batch without one.
QVector<BatchShare> returnShares(const QString &gSn, const QString &ckSn, const QString &khSn, double qty, double factor,
                                 const QString &docNo);
// The same for `qty` units of `factor` base units where the batches bought
// give fewer whole units than asked while they take back as many in base
// units (a box of 10 bought as 5 pieces of two batches): the shares are then
// in base units (`inBase`).
UnitShares returnSharesInUnits(const QString &gSn, const QString &ckSn, const QString &khSn, double qty, double factor,
                               const QString &docNo = QString());
// The line editor's written row (the cart's with `cart`, else return
// docNo's line) spread over the batches the customer bought: its own batch
// as far as it takes back, the rest over the others, the other rows of the
// cart and return counted; more than the customer bought raises the
// Refusal kQtyAboveSold. A product the customer never bought stays as
// entered. Each part then names the sale line it takes back, split over
// the customer's sale lines as spreadLines does with `relink`; a row
// priced above what was paid on the sale line it takes back comes down to
// that (at what it was charged where the return carries the sale's
// discount line), a lower price stays. In the caller's transaction.
void spreadEditedLine(bool cart, qint64 rowId, const QString &khSn, const QString &docNo);
// One in-place edit of a grid ("dj", "sl", "taxdj", "tax", "dzl") of a row
// of the cart (`cart`) or a line of the saved pending return docNo: written
// as every grid writes it (editLineValue of books/doc_lines.h; the cart's
// own refusals, else docs::pendingLineRefusal), then spread and priced as
// the line editor's row (spreadEditedLine), so that a price typed above
// what was paid on the sale line comes down to it. One transaction: a
// refusal (returned) writes nothing; "" when written.
QString editRow(bool cart, qint64 rowId, const QString &key, const QString &typed, const QString &khSn, const QString &docNo);
// Every line of return docNo spread so (in line order, the others counted
// as they stand), inside the save's and the audit's transaction: another
// return of the same batches saved meanwhile moves a line to a batch that
// still takes it back, or refuses. A line moved, and with `relink` every
// line, is then split over the customer's sale lines of its batch by what
// is left of each (books/sale_line_left.h: audited returns, this one's
// other lines and the cart counted), each part naming its sale line; more
// than they leave raises the Refusal kQtyAboveSold.
void spreadLines(const QString &docNo, const QString &khSn, bool relink = false);

// A quick add: cart rows of quantity 1, one per batch returnShares gives
// (return docNo's lines counted), the cost at the date, each naming the
// audited sale line of the customer it takes back (gl_djh2, idck: the sale
// is then held while the return stands) at what was paid for it there (at
// the customer's price, tax 0, where it names none); the first row's id. More than the customer bought raises the
// Refusal kQtyAboveSold and adds nothing.
qint64 addCartRow(const QString &gSn, const QString &ckSn, const QString &khSn, const QString &date, const QString &docNo = {});

} // namespace sreturn
