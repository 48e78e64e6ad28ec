#pragma once
// Small widget helpers of the member windows: number boxes that take only
// what the column can carry (so no text is ever read as 0 unseen), date
// editors, and the grid export.
#include <QString>

class DataGrid;
class QDateEdit;
class QLineEdit;
class QWidget;

namespace members {

// An amount of money: up to 15 digits, a point and the amount decimals of the
// login state, no sign (stored value, top-up amounts, the parts of a payment).
void takeAmounts(QLineEdit *e);
// Points: a whole number of up to 12 digits, no sign.
void takeWholeNumbers(QLineEdit *e);

// A date editor named `name` showing "yyyy-MM-dd", with a calendar popup.
QDateEdit *dateEdit(QWidget *parent, const char *name);
// The editor's date as "yyyy-MM-dd".
QString dayText(const QDateEdit *d);

// Asks for a workbook (.xlsx or .xls) and writes the grid to it; a name typed
// with neither extension gets .xlsx; a failure to write is shown. Nothing
// happens for an empty grid.
void exportGridAs(DataGrid *g);

} // namespace members
