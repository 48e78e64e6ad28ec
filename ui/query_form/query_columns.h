#pragma once
// Column tables of the query and statistics windows: one static row per grid
// column with its caption, width, format, footer, band and the right that
// shows it. The window adds the table to its grid once; the skeleton applies
// the rights on every activation, after the stored layout, so they win over it.
#include <QString>

class DataGrid;

// The number picture of a column, from the login state's format setters.
enum class ColFormat {
    Text,
    Amount,   // amount decimals (setJeColumnFormat), footer total decimals (setJeFooterFormat)
    Quantity, // setSlColumnFormat, footer setSlFooterFormat
    Rate,     // "0.00;-0.00" (a margin rate)
    Rate4,    // "0.0000;-0.0000" (a commission rate)
    Check,    // a bit shown as a check box
};

// Who may see the column.
enum class ColRight {
    Always,
    PurchasePrice, // showJj: purchase and cost prices
    SalesPrice,    // showSj: selling prices
    BothPrices,    // showJj and showSj: gross profit
};

enum class ColFooter { None, Sum, Count, Caption }; // Caption: the prefix alone

struct QueryColumn {
    const char *field;
    const char *caption; // UTF-8, the system's caption
    int width = 80;
    ColFormat format = ColFormat::Text;
    ColFooter footer = ColFooter::None;
    const char *footerPrefix = nullptr; // "记录数：", "合计："
    ColRight right = ColRight::Always;
    bool hidden = false;                // carries data the window uses, never shown
    bool startsHidden = false;          // hidden until a stored layout shows it (生产厂商)
    const char *band = nullptr;         // caption of the band over it (UTF-8)
};

// True when the login state lets the operator see a column of that right.
bool columnAllowed(ColRight right);

// Adds the columns of the table, in order, with formats, footers and bands.
void addQueryColumns(DataGrid *grid, const QueryColumn *cols, int count);
template <int N>
void addQueryColumns(DataGrid *grid, const QueryColumn (&cols)[N])
{
    addQueryColumns(grid, cols, N);
}

// The rights of the table on the grid: a column with a right is shown exactly
// when the operator holds it, a hidden one never; the others stay as the
// stored layout left them. The window's own rules (a parameter that hides
// 帐面库存) go after this with setColumnVisible.
void applyColumnRights(DataGrid *grid, const QueryColumn *cols, int count);
template <int N>
void applyColumnRights(DataGrid *grid, const QueryColumn (&cols)[N])
{
    applyColumnRights(grid, cols, N);
}
