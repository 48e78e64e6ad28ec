#pragma once
// Small pieces every form builds with: named widgets, the amount text of the
// login state and the grid export that asks for its file.
#include <QDate>
#include <QString>

class DataGrid;
class KeyedCombo;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QWidget;

// Widgets named as the form names its controls.
QLineEdit *lineEdit(QWidget *parent, const char *name);
KeyedCombo *keyedCombo(QWidget *parent, const char *name);
QLabel *labelNamed(QWidget *parent, const char *name, const QString &text = QString());
// A drop-down never narrower than its field needs to show `text` whole: an
// item it gets only when filled after it is shown ("增加新单位..."), which
// its size, taken at the first show, would not count.
void keepsWhole(QComboBox *combo, const QString &text);
// A date editor showing "yyyy-MM-dd" with a calendar popup, set to `date`
// when one is given.
QDateEdit *dateEdit(QWidget *parent, const char *name, const QDate &date = QDate());

// A text that speaks of a control ("默认添加数量：", "…请点" before a button)
// shows exactly while the control is not hidden, whoever hides it and when.
void showsWith(QWidget *text, QWidget *control);

// An amount rounded to the amount decimals of the login state and shown with
// exactly that many ("12.50"); an infinite or NaN value shows as such.
QString amountText(double v);

// Asks for a workbook file (.xlsx or .xls, or .xls only; the question's
// caption is "导出" unless one is given) and writes the grid with
// exportGridTo.
void exportGridAs(DataGrid *grid, bool xlsOnly = false, const QString &caption = QString());
// Writes the shown columns and rows of the grid to a workbook. The kind
// follows the extension: a name without one of the offered extensions gets
// the first one (.xlsx, or .xls when only .xls is offered; there "x.xlsx"
// is written as "x.xls"). A failure to
// write is shown and leaves no file.
void exportGridTo(DataGrid *grid, const QString &path, bool xlsOnly = false);
