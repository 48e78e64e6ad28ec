#pragma once
// The lines grids of the document forms: a static table of columns, each
// with the rule that shows it, applied to a DataGrid with the amount and
// quantity formats; the in-place edits of a line's price, quantity, tax,
// tax-inclusive price and discount handed to the kind's rule, a refused
// value shown and nothing written.
#include <QString>
#include <functional>
#include <vector>

class DataGrid;
class QWidget;
struct DocKind;

// When a line column is shown.
enum class LineVis {
    Always,
    Jj,         // the operator may see purchase prices (showJj)
    Sj,         // the operator may see sale prices (showSj)
    Tax,        // tax columns on for the kind (priceVisible(cs_hs, ...))
    Discount,   // cs_jhzk on and showJj
    Shelf,      // storage locations (cs_cs012)
    Acceptance, // acceptance columns (cs_cs007)
    Cost,       // cost prices of sales lines (showCbj)
    Order,      // the source order number of sales lines (cs_cs008)
    Original,   // the original number typed on a document (cs_ysdh)
    SalePrice,  // a transfer's sale price, shown where it prices the transfer (cs_dbdj = 1) and showSj
};

// Which amounts a column holds (its display format).
enum class LineFmt { Text, Amount, Qty, Rate };

// One column table type serves the entry, pending, query and cart grids.
// In the kit's own tables a field may name the kind's columns: "%_dj" the
// kind's line column (jh_dj, th_dj ...), "#_yfje" its header column
// (j_yfje ...), "@date" its date column and "@partner" its partner's name
// (ghs_name, kh_name, de_name); kindColumns() spells them out. A caption
// starting with "@" starts with the kind's partner word ("供货商", "客户");
// "开单日期" reads the kind's date caption ("调拨日期"), and "仓库名称" reads
// "调出仓库" for a kind whose header names a receiving warehouse too.
struct LineColumn {
    const char *field;
    const char *caption;
    int width;
    LineVis vis;
    LineFmt fmt;
    const char *edit; // the edit's key ("dj", "sl", "tax", "taxdj", "dzl") or nullptr
    bool footer;      // summed in the footer
};

struct LineVisibility {
    bool jj = false, sj = false, tax = false, discount = false, shelf = false, acceptance = false;
    bool cost = false, order = false, original = false, salePrice = false;
    bool shows(LineVis v) const;
};
// The visibility of the purchase kinds ("cj" for price visibility).
LineVisibility purchaseLineVisibility(const QString &priceKind);
// The visibility of the sales kinds ("xs" for price visibility): the
// kind's price columns (Jj and Sj) by showSj, tax by priceVisible(cs_hs),
// discount by cs_jhzk and showSj, cost by showCbj, the order number and
// acceptance columns with check-out (cs_cs008).
LineVisibility salesLineVisibility(const QString &priceKind = QStringLiteral("xs"));
// The visibility of a kind by its price right (showJj for purchase kinds,
// showSj for sales and stock kinds).
LineVisibility kindLineVisibility(const DocKind &kind);

// The kit's column tables spelt out for a kind, leaving out what its tables
// do not hold (a stocktake has no tax, a transfer no partner): the entry and
// pending lines grids, the pending list, the query tab's documents, and the
// ledger and summary views (the same for every kind).
const std::vector<LineColumn> &entryColumns(const DocKind &kind);
const std::vector<LineColumn> &pendingColumns(const DocKind &kind);
const std::vector<LineColumn> &documentColumns(const DocKind &kind);
const std::vector<LineColumn> &ledgerColumns(const DocKind &kind);
const std::vector<LineColumn> &summaryColumns();
// The picker's cart ("所选商品"): the trade kinds' price, quantity and
// amount; a stocktake's batch with its book quantity beside the count.
const std::vector<LineColumn> &cartColumns(const DocKind &kind);
// A table of columns spelt out for a kind (the cache lives as long as the
// program): `known` says which plain fields the kind's select yields.
std::vector<LineColumn> kindColumns(const DocKind &kind, const LineColumn *cols, int n,
                                    const std::function<bool(const QString &field)> &known);

// Adds the columns (in table order), their formats, footers and visibility.
void setupLineGrid(DataGrid *grid, const LineColumn *cols, int n, const LineVisibility &vis);
template <int N>
void setupLineGrid(DataGrid *grid, const LineColumn (&cols)[N], const LineVisibility &vis)
{
    setupLineGrid(grid, cols, N, vis);
}
inline void setupLineGrid(DataGrid *grid, const std::vector<LineColumn> &cols, const LineVisibility &vis)
{
    setupLineGrid(grid, cols.data(), int(cols.size()), vis);
}
// A list grid: the columns, and the count of rows in the first column's
// footer ("记录数：").
void setupListGrid(DataGrid *grid, const std::vector<LineColumn> &cols, const LineVisibility &vis);
// Re-applies the visibility (parameters and rights change between openings).
void applyLineVisibility(DataGrid *grid, const LineColumn *cols, int n, const LineVisibility &vis);
inline void applyLineVisibility(DataGrid *grid, const std::vector<LineColumn> &cols, const LineVisibility &vis)
{
    applyLineVisibility(grid, cols.data(), int(cols.size()), vis);
}

// The in-place edits: `apply(id, key, typedText)` writes them (returns a
// refusal to show, "" when written); `after(id)` reopens and repositions.
// The grid's own write is always held back: the stored values are shown.
void bindLineEdits(DataGrid *grid, const LineColumn *cols, int n,
                   std::function<QString(qint64 id, const QString &key, const QString &typed)> apply,
                   std::function<void(qint64 id)> after);
inline void bindLineEdits(DataGrid *grid, const std::vector<LineColumn> &cols,
                          std::function<QString(qint64 id, const QString &key, const QString &typed)> apply,
                          std::function<void(qint64 id)> after)
{
    bindLineEdits(grid, cols.data(), int(cols.size()), std::move(apply), std::move(after));
}

// An in-place edit still open in a grid of `form` (the operator typed a
// value and pressed a key such as F5 without leaving the cell) is written
// as leaving the cell writes it, and the grid's reload runs, so that what
// follows works on what the grid shows.
void commitOpenCellEdit(QWidget *form);
