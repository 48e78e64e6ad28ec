#pragma once
// The product picker's cart: the operator's rows of the scratch table
// jxc_tempspxf2, filled by the picker, edited in place and copied into a
// document's lines at confirmation by one insert-select. The cart lives in
// the database; confirming and emptying it are the only ways out.
#include <QString>

struct DocKind;

namespace cart {

// How the in-place edits round: two-step (unit values to the amount
// decimals, then line values to the totals decimals) for receipts, one
// step straight to the totals decimals for orders.
enum class Rounding { TwoStep, OneStep };

// The cart select (the operator's rows with a discount above 0, newest
// first); param: the operator.
QString selectSql();
// Empties the operator's cart.
void clear();
int count();

// True when the product is in the operator's cart or on the document
// (lines of any operator).
bool isDuplicate(const DocKind &kind, const QString &docNo, const QString &gSn);

// Appends one row for a product: price by cs_cgdj rounded to the amount
// decimals, quantity `qty`, the product's unit and barcode. With
// `acceptance`, the acceptance values (today, "良好", "有出厂报告", "验收合格",
// inspector). Returns the row's id.
qint64 add(const QString &gSn, double qty, bool acceptance, const QString &inspector);

// One in-place edit ("dj", "sl", "taxdj", "tax", "dzl"). A text that is not
// a number is refused with the message returned, and nothing is written.
QString setChange(qint64 id, const QString &field, const QString &typed, Rounding r);

// Confirmation: refits the number (books/doc_refit.h) unless `refit` is
// false (a saved document), copies the whole cart into the kind's lines
// under it and empties the cart, in one transaction. `receivedAll`: the
// received quantity follows the quantity (else 0); `acceptance`: copy the
// acceptance columns. Returns the number used.
QString copyTo(const DocKind &kind, const QString &docNo, const QString &date, bool refit, bool receivedAll,
               bool acceptance);

} // namespace cart
