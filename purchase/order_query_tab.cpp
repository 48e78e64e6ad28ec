/*
 * Builds pieces shared by the purchase order windows: a warehouse list filled from jxc_ckxx, a
 * list grid over a dataset with a row count footer, and a filter row. The filter row holds the
 * period, warehouse, key and search button. Each widget is created with the given parent, and the
 * caller keeps the returned pointers.
 */
#include "purchase/order_query_tab.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "ui/data_grid.h"
#include "ui/date_ranges.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/form.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

void fillOrderWarehouses(KeyedCombo &list, bool withAll)
{
    list.clear();
    QString sql = QStringLiteral("select ck_name,ck_sn from jxc_ckxx");
    Params ps;
    // When purchases bind operators to their warehouses, the list holds only the warehouses
    // listing the operator, adminSn. In that case "所有仓库" is never added, even with withAll.
    if (porder::ownWarehousesOnly()) {
        sql += QStringLiteral(" where ") + operatorListedIn();
        ps << adminSn;
    } else if (withAll) {
        list.addKeyed(QStringLiteral("所有仓库"), QStringLiteral("-1"));
    }
    const ResultSet rs = openSelect(sql + QStringLiteral(" order by id"), ps);
    for (int r = 0; r < rs.rowCount(); ++r) list.addKeyed(rs.text(r, 0), rs.text(r, 1));
    // The first item is selected when there is one; an empty list is left with nothing selected.
    if (list.count()) list.setCurrentIndex(0);
}

DataGrid *orderListGrid(QWidget *parent, const char *name, Dataset *data, const LineColumn *cols, int n)
{
    auto *g = new DataGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setDataset(data);
    setupLineGrid(g, cols, n, purchaseLineVisibility(QStringLiteral("cj")));
    // cols must hold at least one column whose field is in the grid, because the column is
    // dereferenced directly.
    GridColumn &first = *g->column(QString::fromLatin1(cols[0].field));
    first.footer = GridColumn::Summary::Count;
    first.footerPrefix = QStringLiteral("记录数：");
    // The j_qk column, when present, is shown as a check box; a grid without it is left unchanged.
    if (GridColumn *qk = g->column(QStringLiteral("j_qk"))) qk->check = true;
    g->columnsChanged();
    return g;
}

OrderFilterRow addOrderFilterRow(QWidget *parent, QHBoxLayout *top, const QString &periodCaption, const QString &keyCaption,
                                 const std::function<void()> &search)
{
    OrderFilterRow f;
    top->addWidget(new QLabel(periodCaption, parent));
    // The search callback goes to the period controls along with the date and preset button names.
    const PeriodControls period = addPeriodControls(parent, top, "tdate31", "tdate32", "btnDate3", QStringLiteral("▼"), search);
    f.tdate31 = period.from;
    f.tdate32 = period.to;
    f.btnDate = period.presets;
    top->addWidget(new QLabel(QStringLiteral("收货仓库："), parent));
    f.comCk3 = keyedCombo(parent, "comCk3");
    top->addWidget(f.comCk3);
    top->addWidget(new QLabel(keyCaption, parent));
    f.tKey3 = lineEdit(parent, "tKey3");
    // The key field drops certain typed characters through dropTypedChars before they reach the
    // search.
    dropTypedChars(f.tKey3);
    top->addWidget(f.tKey3);
    f.btnSearch3 = addButton(parent, top, "btnSearch3", QStringLiteral("查询(F2)"));
    return f;
}
