/*
 * Lets the user pick audited order lines for the document being entered. A QStackedWidget holds
 * two views: page 0 is the order list with the current order's lines below it, and page 1 lists
 * every order line with multi-selection. search runs the form's select into the dataset of the
 * view in use, and setCgsp reloads the lines under the current order. btn_OK3Click copies a whole
 * order and btnRAddClick copies the chosen lines; both call the rules a subclass gives with
 * setRules and record the outcome in m_done. search does nothing until a select rule is set, and
 * nothing while m_holding is true.
 */
#include "ui/doc_form/order_import_form.h"
#include "books/login_state.h"
#include "ui/data_grid.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// With ratesAsStored the grid uses the list format and has no count footer. Otherwise it uses the
// line format, and its first column counts rows with the prefix "记录数：". That first column is
// dereferenced, so cols must not be empty and its first field must be a grid column.
DataGrid *listGrid(QWidget *parent, const char *name, Dataset *data, const std::vector<LineColumn> &cols, const OrderImportSpec &s)
{
    auto *g = new DataGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setDataset(data);
    if (s.ratesAsStored) {
        setupListGrid(g, cols, s.visibility());
    } else {
        setupLineGrid(g, cols, s.visibility());
        GridColumn &first = *g->column(QString::fromLatin1(cols.front().field));
        first.footer = GridColumn::Summary::Count;
        first.footerPrefix = QStringLiteral("记录数：");
    }
    // An empty or unknown voidColumn finds no column and is skipped.
    if (GridColumn *v = g->column(QLatin1String(s.voidColumn))) v->check = true;
    g->columnsChanged();
    return g;
}
} // namespace

// The datasets are named from the parameter spec. They are declared before m_spec, so they are
// built before spec is moved into m_spec.
DocOrderImportForm::DocOrderImportForm(OrderImportSpec spec, QWidget *parent)
    : HvForm(parent), qOrders(QLatin1String(spec.orders)), qOrderLines(QLatin1String(spec.orderLines)),
      qZjjh(QLatin1String(spec.detail)), m_spec(std::move(spec))
{
    setObjectName(QLatin1String(m_spec.objectName));
    setWindowTitle(QString::fromUtf8(m_spec.title));
    m_layout = new QVBoxLayout(this);
    // Created here, but laid out only when a subclass calls setFilterRow.
    chkDr = new QCheckBox(QStringLiteral("显示已完成单据"), this);
    chkDr->setObjectName(QStringLiteral("chkDr"));
    auto *second = new QHBoxLayout;
    rDjb = new QRadioButton(QStringLiteral("单据表"), this);
    rDjb->setObjectName(QStringLiteral("rDjb"));
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    rMxb->setObjectName(QStringLiteral("rMxb"));
    rDjb->setChecked(true);
    second->addWidget(rDjb);
    second->addWidget(rMxb);
    chkYs = new QCheckBox(QStringLiteral("导入单据的原始数量"), this);
    chkYs->setObjectName(QStringLiteral("chkYs"));
    second->addWidget(chkYs);
    for (const QString &h : m_spec.hints) second->addWidget(new QLabel(h, this));
    second->addStretch();
    m_layout->addLayout(second);

    views = new QStackedWidget(this);
    auto *docPage = new QWidget;
    auto *dl = new QVBoxLayout(docPage);
    dl->setContentsMargins(0, 0, 0, 0);
    cxGrid1View = listGrid(docPage, "cxGrid1View", &qOrders, m_spec.orderCols, m_spec);
    dl->addWidget(cxGrid1View, 2);
    orderLabel = labelNamed(docPage, m_spec.label);
    dl->addWidget(orderLabel);
    cxGrid11View = listGrid(docPage, "cxGrid11View", &qOrderLines, m_spec.lineCols, m_spec);
    dl->addWidget(cxGrid11View, 1);
    views->addWidget(docPage);
    // Created without a parent; adding it to the stack gives it one.
    cxGrid21View = listGrid(nullptr, "cxGrid21View", &qZjjh, m_spec.detailCols, m_spec);
    cxGrid21View->setMultiSelect(true);
    views->addWidget(cxGrid21View);
    m_layout->addWidget(views, 1);
    btnRAdd = cxGrid21View->popupMenu()->addAction(QStringLiteral("添加选中商品(&Z)"));
    btnRAdd->setObjectName(QStringLiteral("btnRAdd"));

    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btn_OK3 = addButton(this, bar, "btn_OK3", QStringLiteral("确定"));
    exportButton = addButton(this, bar, m_spec.exportButton, QStringLiteral("导出"));
    exitButton = addButton(this, bar, m_spec.exitButton, QStringLiteral("退出"));
    m_layout->addLayout(bar);

    connect(rDjb, &QRadioButton::clicked, this, [this] { showView(false); });
    connect(rMxb, &QRadioButton::clicked, this, [this] { showView(true); });
    connect(chkDr, &QCheckBox::clicked, this, &DocOrderImportForm::search);
    connect(cxGrid1View, &DataGrid::currentRowChanged, this, &DocOrderImportForm::setCgsp);
    // The popup action closes the dialog only when lines were actually copied.
    connect(btnRAdd, &QAction::triggered, this, [this] {
        if (btnRAddClick()) accept();
    });
    connect(btn_OK3, &QPushButton::clicked, this, &DocOrderImportForm::btn_OK3Click);
    connect(exportButton, &QPushButton::clicked, this, [this] {
        // Exports only the orders grid, and only when it has rows.
        if (!qOrders.isEmpty()) exportGridAs(cxGrid1View, true);
    });
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 620);
}

void DocOrderImportForm::setFilterRow(QHBoxLayout *row)
{
    row->addWidget(chkDr);
    row->addStretch();
    // The subclass's row goes above the view-choice row, with chkDr and a stretch added at its
    // end.
    m_layout->insertLayout(0, row);
}

void DocOrderImportForm::FormActivate()
{
    // Holds off search while the controls and the form's own filters are reset, so a single search
    // runs at the end.
    m_holding = true;
    if (m_rules.resetFilters) m_rules.resetFilters();
    chkYs->setChecked(false);
    chkDr->setChecked(false);
    rDjb->setChecked(true);
    views->setCurrentIndex(0);
    const LineVisibility vis = m_spec.visibility();
    applyLineVisibility(cxGrid1View, m_spec.orderCols, vis);
    applyLineVisibility(cxGrid11View, m_spec.lineCols, vis);
    applyLineVisibility(cxGrid21View, m_spec.detailCols, vis);
    // The original-number column follows the csYsdh setting.
    cxGrid1View->setColumnVisible(QStringLiteral("gl_djh2"), isTrue(csYsdh));
    m_holding = false;
    search();
}

void DocOrderImportForm::FormClose()
{
    for (Dataset *d : {&qOrders, &qOrderLines, &qZjjh}) d->close();
}

void DocOrderImportForm::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    // F2 is consumed (key set to 0) and reruns the query.
    if (key == Qt::Key_F2) {
        key = 0;
        search();
    }
}

void DocOrderImportForm::search()
{
    if (m_holding || !m_rules.select) return;
    Params ps;
    const bool detail = rMxb->isChecked();
    const QString sql = m_rules.select(detail, ps);
    (detail ? qZjjh : qOrders).open(sql, ps);
    if (!detail) setCgsp();
}

void DocOrderImportForm::setCgsp()
{
    orderLabel->clear();
    // With no current order, the lower grid is emptied.
    if (qOrders.isEmpty() || qOrders.currentRow() < 0) {
        qOrderLines.close();
        return;
    }
    orderLabel->setText(qOrders.text(QStringLiteral("gl_djh")) + QLatin1Char(' ') + qOrders.text(QLatin1String(m_spec.labelField)));
    // The statement's only parameter is the order number.
    qOrderLines.open(m_rules.orderLinesSql(), {qOrders.text(QStringLiteral("gl_djh"))});
}

void DocOrderImportForm::showView(bool detail)
{
    rDjb->setChecked(!detail);
    rMxb->setChecked(detail);
    views->setCurrentIndex(detail ? 1 : 0);
    search();
}

void DocOrderImportForm::btn_OK3Click()
{
    // In the lines view the dialog closes when lines were copied. With closeWithoutChoice it also
    // closes when none were chosen or the copy was refused.
    if (rMxb->isChecked()) {
        if (btnRAddClick() || m_spec.closeWithoutChoice) accept();
        return;
    }
    if (qOrders.isEmpty() || qOrders.currentRow() < 0) return;
    const QString order = qOrders.text(QStringLiteral("gl_djh"));
    try {
        // chkYs picks the ordered quantities instead of the open ones; the order's number is
        // recorded so its header can fill the document's.
        m_done = Done{m_rules.importWhole(order, chkYs->isChecked()), order, true};
    } catch (const Refusal &r) {
        // Nothing was taken: the window stays for another choice.
        Msg::refused(r);
        return;
    }
    accept();
}

bool DocOrderImportForm::btnRAddClick()
{
    // Returns false without a message when the list is empty or no row is selected.
    if (qZjjh.isEmpty()) return false;
    const QList<int> rows = cxGrid21View->selectedRows();
    if (rows.isEmpty()) return false;
    QList<qint64> ids;
    for (int row : rows) ids << qZjjh.textAt(row, QStringLiteral("id")).toLongLong();
    try {
        // The recorded order is the gl_djh of the first entry in selectedRows, even when the
        // chosen lines come from several orders.
        m_done = Done{m_rules.importLines(ids, chkYs->isChecked()), qZjjh.textAt(rows.first(), QStringLiteral("gl_djh")), false};
    } catch (const Refusal &r) {
        Msg::refused(r);
        return false;
    }
    return true;
}
