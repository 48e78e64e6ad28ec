#pragma once
// One line of a purchase document as the line editor fixes it: the live
// arithmetic of price, tax, tax-inclusive price, discount, quantity and
// total (LineCalc), expiry from the shelf life, and the one row the editor
// writes into the cart or the document's lines.
#include "base/sql_conn.h"
#include "books/doc_refit.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

struct DocKind;

// The editor's arithmetic. Every rounding is half away from zero to the
// amount decimals; the total rounds the discounted tax-inclusive price
// first, then multiplies by the quantity (then to cs_jews with cs_zjews).
//
// The price guard holds back exactly one change of the unit price: the one
// it was raised for (a unit's own price filled in, or the price a typed
// total derives). Any later change of the price recomputes the
// tax-inclusive price and the total again.
struct LineCalc {
    int places = 2;      // amount decimals (cs_xsws)
    bool zjews = false;  // totals rounded to jews decimals
    int jews = 2;

    double price = 0, tax = 0, taxPrice = 0, discount = 1, qty = 1, total = 0;
    bool priceGuard = false;
    bool totalGuard = false;

    double round(double x) const;
    double taxFactor() const { return 1 + tax / 100.0; }

    void setZje();
    void taxChanged();
    void qtyChanged() { setZje(); }
    void discountChanged();
    // The unit price changed (typed, or set by one of the steps below).
    void priceChanged();
    void setPrice(double p);
    // A key in the tax-inclusive price: the price follows it.
    void taxPriceTyped();
    // A key in the total: the discount (discounts on) or the price follows.
    void totalTyped(bool discountsOn);
    // Another unit chosen: its own price, tax-inclusive price unrounded.
    void unitChanged(double unitPrice);
    // Confirmation with only a total typed (price 0, total above 0).
    void deriveFromTotal();
};

// Expiry of a production date with a shelf life in months (a day missing in
// the target month becomes its last day); one day less with cs_posrq on.
QDate expiryFrom(const QDate &production, int months, bool posrq);

// A quantity as a line stores it: rounded once to the quantity decimals
// (cs_cbjs), half away from zero, where the line is written, so that the
// stock row, the batch row and the ledger's running quantity (rounded to the
// same decimals) agree. A quantity in base units is the line's quantity so
// rounded times the unit's factor, rounded again.
double lineQty(double qty);
double baseQty(double lineQty, double factor);
// Quantities compared as they are stored: true when `qty` is more than
// `stock` once both are rounded to the quantity decimals (lineQty), so two
// lines of 0.1 and 0.2 fit a batch holding 0.3. Every stock check, of a
// save, a posting or a line editor, compares so.
bool qtyAbove(double qty, double stock);
// The same rounding inside a statement: "round((expr)+0.000000001,n)" with
// n the quantity decimals; a comparison of two such roundings is qtyAbove.
QString lineQtySql(const QString &expr);

// The values of the one row written.
struct LineValues {
    QString gSn;
    double dj = 0, sl = 0, zje = 0, je = 0, tax = 0, taxdj = 0, taxje = 0, zsl = 0, dzl = 1;
    QString dw, sptm, bz, ph, mjph, yxq, scrq, jhrq, zlzk, ccbg, ysjl, ysrq, ysr;
    // Further columns of a kind's row (cost, retail price, delivered
    // quantity ...), written where the table has them; one the kit writes
    // too takes the value given here.
    std::vector<std::pair<QString, QVariant>> extra;
};

// The row's amounts from price, tax-inclusive price, quantity and discount
// of the confirmation: je = Q×P×D and taxje = Q×(T−P)×D (to cs_jews with
// cs_zjews on); zje is the total as shown.
void completeLineAmounts(LineValues &v, const LineCalc &c);

// Where the row goes.
enum class LineEditMode { CartAdd, CartModi, DocNew, DocModi, PendingModi };

// The row a line editor of the mode reads and writes, by its id: an
// entry's line only while it is the window's under the number
// (windowLine of books/doc_refit.h), a cart row only while it is the
// window's own (cart::own), a pending document's line by its id (its
// editor asks pendingLineRefusal). The condition on the mode's table with
// its values.
OwnLines editedRow(const DocKind &kind, LineEditMode mode, qint64 rowId, const QString &docNo);
// kLineGone when that row is not there to read or write; "" while it is.
QString editedRowRefusal(const DocKind &kind, LineEditMode mode, qint64 rowId, const QString &docNo);
// The same for the line dialogs of the other kinds: row `id` of `table`,
// a cart row (`cart`) only while it is the window's own, a line of the
// entry `entryNo` only while it is the window's under it, a pending
// document's line (`entryNo` "") by the id. Its columns `cols`; no row once
// it is not the window's.
OwnLines lineRow(const QString &table, qint64 id, bool cart, const QString &entryNo);
ResultSet lineRowValues(const QString &table, const QString &cols, qint64 id, bool cart, const QString &entryNo);

// The proposed mark (t_phfp) of a line whose batch an editor writes, the
// batch texts ph, yxq, scrq, mjph as written (the number in column `phCol`
// of `table`): one set of an update, "t_phfp=case ... end", and its values.
// The mark stays while the batch stays as stored; a batch changed is the
// operator's pick and leaves as picked (engine/batch_realloc.h). Every
// writer of a line's batch, of every kind, sets it. Empty where the table
// keeps no mark.
struct MarkSet {
    QString set;
    Params params;
    // The set to append to others: "," and the set, or "".
    QString tail() const { return set.isEmpty() ? QString() : QStringLiteral(",") + set; }
};
MarkSet pickedBatchMark(const QString &table, const QString &phCol, const QString &ph, const QString &yxq, const QString &scrq,
                        const QString &mjph);

// Writes the row into the kind's cart or lines, the columns the table has
// (one statement, or the refit and the insert in one transaction for a new
// document line). `acceptance`: the receipt date and acceptance columns go
// too; `receivedAll`: the kind's received quantity follows the quantity
// (else 0). Returns the document number (refitted for a new line).
QString writeLine(const DocKind &kind, LineEditMode mode, qint64 rowId, const QString &docNo, const QString &date,
                  const LineValues &v, bool acceptance, bool receivedAll);

// The window's lines of an unsaved document of the kind go (a fresh or
// abandoned entry); one of them by its id: deleteWindowLine of
// books/doc_refit.h.
void discardOperatorLines(const DocKind &kind, const QString &docNo);

// The table an in-place edit writes: the operator's cart or a kind's lines.
struct LineTable {
    QString table;    // "jxc_tempspxf2", "jxc_jhsp"
    QString prefix;   // "ts", "jh"
    QString received; // column following the quantity unless cs_sprk ("jh_rksl"; "" none)
};
LineTable cartLineTable(const DocKind &kind);
LineTable docLineTable(const DocKind &kind);

// How the edits round: two steps (unit values to the amount decimals, then
// line values to the totals decimals) or one step straight to the totals
// decimals (orders).
enum class LineRounding { TwoStep, OneStep };

// The one in-place edit of a line's "dj", "sl", "taxdj", "tax" or "dzl"
// (`typed` the text typed) with the amounts following. A text that is not a
// number is refused: the message is returned and nothing is written. Empty,
// zero or negative texts fall back (prices and tax to 0, quantity and
// discount to 1). `refusal`, when given, runs in the edit's transaction and
// a text it returns is the answer, nothing written. "" when written. A table
// without tax columns keeps its total as price × quantity.
QString editLineValue(const LineTable &t, qint64 id, const QString &field, const QString &typed, LineRounding r,
                      const std::function<QString()> &refusal = {});
