#pragma once
// Pieces the purchase order windows share (the order import, the header
// edit): the warehouse list, a list grid and the filter row.
#include "purchase/orders.h"
#include "ui/dataset.h"

#include <QWidget>
#include <functional>

class DataGrid;
class KeyedCombo;
class QAction;
class QCheckBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;

struct LineColumn;

// The warehouse lists of the order windows: the operator's own warehouses
// where purchases bind him, else every warehouse, after "所有仓库" (key "-1")
// with `withAll`; the first item chosen.
void fillOrderWarehouses(KeyedCombo &list, bool withAll);
// A list grid of the order windows on `data`: the columns (shown by the
// purchase rules), the first counting its rows ("记录数："), the void flag
// as a check box.
DataGrid *orderListGrid(QWidget *parent, const char *name, Dataset *data, const LineColumn *cols, int n);

// The filter row of the order windows: the period ("日期：" or the caller's
// caption) with its preset menu running `search`, the receiving warehouse
// `comCk3`, the key `tKey3` (dropped characters) captioned `keyCaption`,
// and "查询(F2)".
struct OrderFilterRow {
    QDateEdit *tdate31, *tdate32;
    QToolButton *btnDate;
    KeyedCombo *comCk3;
    QLineEdit *tKey3;
    QPushButton *btnSearch3;
};
OrderFilterRow addOrderFilterRow(QWidget *parent, QHBoxLayout *row, const QString &periodCaption, const QString &keyCaption,
                                 const std::function<void()> &search);
