#pragma once
// A document line's totals, cost and typed quantity: the one rule every
// path that writes a line follows (editors, pickers and their carts, scans,
// gifts, imports, the header editor's re-post, the till).
//
// Totals setting: with cs_zjews on, a line's amounts and total cost are
// rounded to the total decimals cs_jews (R(x, n) of base/numbers.h); with
// it off they keep what the arithmetic gives and are rounded where they are
// added up. The places a statement rounds a line total to are the total
// decimals then: cs_jews with cs_zjews on, else the amount decimals cs_xsws.
#include <QString>

// cs_jews with cs_zjews on, else cs_xsws.
int linePlaces();

// A line's amount or total cost, or a document's total, by the totals
// setting: R(v, cs_jews) with cs_zjews on, v otherwise.
double roundTotal(double v);
// The same inside a statement: "round((expr)+0.000000001,n)" with cs_zjews
// on, "(expr)" otherwise.
QString roundTotalSql(const QString &expr);

// The cost of one unit of the line's unit: the cost per base unit times the
// unit's factor (units of the base unit in one line unit).
double lineUnitCost(double costPerBase, double factor);

// The line's total cost: quantity (in the line's unit) times the unit cost,
// rounded by the totals setting on its size, so that an out-flow's cost
// (a negative quantity: −1.5 × 17.75 is −26.63) is the negative of the
// line's (26.63). The one rounding of every line's and ledger row's cost.
double lineCost(double qty, double unitCost);
// The same inside a statement, of two column expressions, for a line's
// quantity (not below 0).
QString lineCostSql(const QString &qtyExpr, const QString &unitCostExpr);

// A typed quantity a line may carry: above 0 once rounded to the quantity
// decimals as the line keeps it (lineQty of books/doc_lines.h): 0.001 with
// two quantity decimals is refused where it is typed, as 0 is.
bool lineQtyValid(double typed);

// The document editors' words for a quantity not above 0.
inline const QString kQtyNotAbove0 = QStringLiteral("数量不能为0或负数，重新输入！");
// The one reading of a typed quantity, of every box where a line's quantity
// is typed: "" when a line may carry it; else the refusal: a figure no line
// can hold ("数量“1e20”超过…，请重新输入！" of impossibleNumberText), or
// `notAbove0` (the window's own words) for 0, a negative or one that rounds
// to 0 at the quantity decimals (lineQtyValid).
QString lineQtyRefusal(double typed, const QString &notAbove0 = kQtyNotAbove0);
// The same of a box's text (no number at all counts as 0); *qty gets the
// quantity as the line keeps it (lineQty) when it is taken.
QString typedQtyRefusal(const QString &text, double *qty, const QString &notAbove0 = kQtyNotAbove0);

// The till's completion of its lines keeps the product unrounded whatever
// the totals setting.
double tillLineCost(double qty, double unitCost);
QString tillLineCostSql(const QString &qtyExpr, const QString &unitCostExpr);
