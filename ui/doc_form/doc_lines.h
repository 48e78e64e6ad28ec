#pragma once
// The lines grids of the document forms: a static table of columns, each
// with the rule that shows it, applied to a DataGrid with the amount and
// quantity formats; the in-place edits of a line's price, quantity, tax,
// tax-inclusive price and discount handed to the kind's rule, a refused
// value shown and nothing written.
#include <QString>
#include <functional>

class DataGrid;
class QWidget;

// When a line column is shown.
enum class LineVis {
    Always,
    Jj,         // the operator may see purchase prices (showJj)
    Tax,        // tax columns on for the kind (priceVisible(cs_hs, ...))
    Discount,   // cs_jhzk on and showJj
    Shelf,      // storage locations (cs_cs012)
    Acceptance, // acceptance columns (cs_cs007)
};

// Which amounts a column holds (its display format).
enum class LineFmt { Text, Amount, Qty, Rate };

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
    bool jj = false, tax = false, discount = false, shelf = false, acceptance = false;
    bool shows(LineVis v) const;
};
// The visibility of the purchase kinds ("cj" for price visibility).
LineVisibility purchaseLineVisibility(const QString &priceKind);

// Adds the columns (in table order), their formats, footers and visibility.
void setupLineGrid(DataGrid *grid, const LineColumn *cols, int n, const LineVisibility &vis);
template <int N>
void setupLineGrid(DataGrid *grid, const LineColumn (&cols)[N], const LineVisibility &vis)
{
    setupLineGrid(grid, cols, N, vis);
}
// Re-applies the visibility (parameters and rights change between openings).
void applyLineVisibility(DataGrid *grid, const LineColumn *cols, int n, const LineVisibility &vis);

// The in-place edits: `apply(id, key, typedText)` writes them (returns a
// refusal to show, "" when written); `after(id)` reopens and repositions.
// The grid's own write is always held back: the stored values are shown.
void bindLineEdits(DataGrid *grid, const LineColumn *cols, int n,
                   std::function<QString(qint64 id, const QString &key, const QString &typed)> apply,
                   std::function<void(qint64 id)> after);

// An in-place edit still open in a grid of `form` (the operator typed a
// value and pressed a key such as F5 without leaving the cell) is written
// as leaving the cell writes it, and the grid's reload runs, so that what
// follows works on what the grid shows.
void commitOpenCellEdit(QWidget *form);
