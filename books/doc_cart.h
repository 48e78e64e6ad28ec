#pragma once
// The product picker's cart: the operator's rows of the scratch table
// jxc_tempspxf2, filled by the picker, edited in place and copied into a
// document's lines at confirmation by one insert-select. The cart lives in
// the database; confirming and emptying it are the only ways out.
#include "base/sql_conn.h"
#include "books/doc_lines.h"

#include <QString>
#include <functional>

struct DocKind;

namespace cart {

// How the in-place edits round: two-step for receipts, one step for orders
// (books/doc_lines.h).
using Rounding = LineRounding;

// The cart is the operator's rows of a scratch table: jxc_tempspxf2 unless
// the picker names another (damage and overflow: jxc_tempspxf).
inline const QString kTable = QStringLiteral("jxc_tempspxf2");

// The window's own rows of a cart table (ownScratchRows of
// books/line_owner.h): a second workstation of the same operator keeps its
// own cart.
QString own(const QString &alias = QString());
Params ownParams();
// kLineGone (books/doc_refit.h) when cart row `id` is not one of the
// window's own rows (emptied, or its id taken by another's row); "" while
// it is. Asked inside the change's transaction.
QString rowRefusal(qint64 id, const QString &table = kTable);

// The cart select (the window's own rows with a discount above 0, newest
// first); params: ownParams().
QString selectSql(const QString &table = kTable);
// Empties the window's own carts.
void clear();
int count(const QString &table = kTable);

// True when the product is in the window's own cart or on the document
// (targetLines of books/doc_refit.h: a saved document's every line, an
// entry's the window's own).
bool isDuplicate(const DocKind &kind, const QString &docNo, const QString &gSn, const QString &table = kTable);
// What keys a cart row beside its product: the goods list's column naming
// the key of the row being added, the cart's column and the document
// lines' column holding it. A batch: {"t_ph", "t_ph", "t_ph"}; a department
// return's requisition line: {"lyid", "ghs_sn", "id2"}.
struct Key {
    const char *list = nullptr;
    const char *cart = nullptr;
    const char *lines = nullptr;
    explicit operator bool() const { return list != nullptr; }
};

// The same keyed by product and `key`: a row of the product whose key
// column holds `value` (the lines compared only where their table has the
// key's column, else by product).
bool isDuplicateBatch(const DocKind &kind, const QString &docNo, const QString &gSn, const Key &key, const QString &value,
                      const QString &table = kTable);

// Appends one row for a product: price by `price` (default: the purchase
// price by cs_cgdj, books/prices.h) rounded to the amount decimals, quantity
// `qty`, the product's unit and barcode. With `acceptance`, the acceptance
// values (today, "良好", "有出厂报告", "验收合格", inspector). Returns the
// row's id.
using PriceOf = std::function<double(const QString &gSn)>;
qint64 add(const QString &gSn, double qty, bool acceptance, const QString &inspector, const PriceOf &price = {});

// One in-place edit ("dj", "sl", "taxdj", "tax", "dzl") of a cart row: the
// one edit of books/doc_lines.h on the cart. A text that is not a number is
// refused with the message returned, and so is a row no longer the
// window's (rowRefusal); nothing is written.
QString setChange(qint64 id, const QString &field, const QString &typed, Rounding r, const QString &table = kTable);

// Confirmation: refits the number (books/doc_refit.h) unless `refit` is
// false (a saved document), copies the whole cart into the kind's lines
// under it and empties the cart, in one transaction: the columns the kind's
// line table has (its own prefix for price, quantity and amounts, the
// common unit, barcode and batch columns, the kind's copyExtras).
// `receivedAll`: the kind's received quantity follows the quantity (else
// 0); `acceptance`: copy the acceptance columns. Returns the number used.
QString copyTo(const DocKind &kind, const QString &docNo, const QString &date, bool refit, bool receivedAll,
               bool acceptance, const QString &table = kTable);

} // namespace cart
