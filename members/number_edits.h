#pragma once
// Small widget helpers of the member windows: number boxes that take only
// what the column can carry (so no text is ever read as 0 unseen), and the
// grid export.
class DataGrid;
class QLineEdit;

namespace members {

// An amount of money: up to 15 digits, a point and the amount decimals of the
// login state, no sign (stored value, top-up amounts, the parts of a payment).
void takeAmounts(QLineEdit *e);
// Points: a whole number of up to 12 digits, no sign.
void takeWholeNumbers(QLineEdit *e);

// Asks for a workbook (.xlsx or .xls) and writes the grid to it; a name typed
// with neither extension gets .xlsx; a failure to write is shown. Nothing
// happens for an empty grid.
void exportGridAs(DataGrid *g);

} // namespace members
