#pragma once
// The query tab of the purchase order form ("采购订单查询"): audited orders of
// a period (the preset menu beside the dates), of a warehouse, matching a
// key, as orders with the selected one's lines or as every line, with the
// received and remaining quantities; void orders only when asked for. From
// here an order's audit is cancelled (not once goods were received against
// it), an order is voided or restored, viewed and the list exported.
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

class OrderQueryTab : public QWidget {
    Q_OBJECT
public:
    explicit OrderQueryTab(QWidget *parent = nullptr);

    // The period back to the first of this month .. today, key cleared, the
    // orders view, void orders not shown, the warehouse list refilled.
    void reset();
    // Columns by parameter and right.
    void applyVisibility();
    void search();
    void showView(porder::QueryView v);
    porder::QueryView view() const { return m_view; }
    void setCgsp();
    void unCheckSelected();
    void toggleVoid();
    void viewSelected();
    // The number of the selected order or line ("" none).
    QString currentNo() const;
    void closeData();

    // "查看单据".
    std::function<void(const QString &no)> preview;

    QDateEdit *tdate31, *tdate32;
    QToolButton *btnDate;
    KeyedCombo *comCk3;
    QLineEdit *tKey3;
    QRadioButton *rDjb, *rMxb;
    QCheckBox *chkZf;
    QLabel *LMsg;
    QStackedWidget *views;
    DataGrid *cxGrid31View, *cxGrid32View, *cxGrid33View;
    QPushButton *btnSearch3, *btn_UnChk, *btn_Chakan3, *btn_Export3, *btn_Exit3;
    QAction *btnRZf;
    Dataset qCgd{QStringLiteral("Q_Cgd")}, qCgsp{QStringLiteral("Q_Cgsp")}, qCgsp2{QStringLiteral("Q_Cgsp2")};

signals:
    void exitRequested();

private:
    porder::QueryView m_view = porder::QueryView::Documents;
    bool m_holding = false;
};
