#pragma once
// Small pieces the cash, bank and expense forms share: refusals shown as
// boxes, amount editors, the account lists and amount columns. Date editors,
// the date-range menu and the grid export are ui's (widget_kit.h,
// date_ranges.h).
#include <QString>
#include <functional>

class DataGrid;
class KeyedCombo;
class QLineEdit;
class QWidget;

// Runs work; a refusal (PostingRefused), a report or workbook error is shown
// as a "系统提示" box. Returns false when it was refused.
bool guarded(const std::function<void()> &work);
// An amount editor: a line edit that takes a signed decimal number of at
// most 15 digits before the point and `decimals` after it (nothing else can
// be typed).
QLineEdit *amountEdit(QWidget *parent, const char *name, int decimals = 2);
// The decimals the amount decimals of the login state give an editor (at
// least 2), for editors that follow them.
void followAmountDecimals(QLineEdit *e);
// The amount typed; 0 for an empty editor or anything that is not a number.
double amountOf(const QLineEdit *e);
// Shows the value with the editor's decimals.
void setAmount(QLineEdit *e, double v);
// Every account (yh_name) in id order, with a first or last extra item.
void fillAccounts(KeyedCombo &combo, const QString &firstItem, const QString &lastItem = {});
// Enabled staff with a name, in id order.
void fillStaff(KeyedCombo &combo);
// One column of a grid's column table.
struct GridCol {
    enum Kind { Text, Amount, Balance, Hidden }; // Amount: summed in the footer; Balance: not
    const char *field;
    const char *caption; // the system's caption (UTF-8)
    int width = 80;
    Kind kind = Text;
    const char *countPrefix = nullptr; // the footer counts the rows after this text
};
// Adds the columns of a table to the grid, in order.
void addColumns(DataGrid *grid, const GridCol *cols, int count);
template <int N>
void addColumns(DataGrid *grid, const GridCol (&cols)[N])
{
    addColumns(grid, cols, N);
}
// Amount format of the login state on a grid column, and a sum in its footer.
void amountColumn(DataGrid *grid, const QString &field, const QString &caption, int width = 90);
