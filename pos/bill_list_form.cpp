/*
 * Base form for browsing bills within a date range. A head grid lists the bills found by the
 * subclass's listQuery, and a label and a line grid show the bill under the cursor. Both grids
 * bind to data-module datasets named at construction, so those datasets back every query here.
 * FormActivate resets both dates to today and searches. Moving the cursor in the head grid reloads
 * the lines through setDjList.
 */
#include "pos/bill_list_form.h"
#include "base/clock.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}
} // namespace

BillListForm::BillListForm(const char *headSet, const char *lineSet, QWidget *parent)
    : HvForm(parent), m_headSet(QLatin1String(headSet)), m_lineSet(QLatin1String(lineSet))
{
    m_lay = new QVBoxLayout(this);
    m_search = new QHBoxLayout;
    tdate1 = dateEdit(this, "tdate1");
    tdate2 = dateEdit(this, "tdate2");
    m_search->addWidget(new QLabel(QStringLiteral("查询时间"), this));
    m_search->addWidget(tdate1);
    m_search->addWidget(new QLabel(QStringLiteral("至"), this));
    m_search->addWidget(tdate2);
    m_lay->addLayout(m_search);
    cxGrid = new DataGrid(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    cxGrid->setDataset(&dmSet(m_headSet));
    m_lay->addWidget(cxGrid, 1);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    m_lay->addWidget(Label1);
    cxGrid2 = new DataGrid(this);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setDataset(&dmSet(m_lineSet));
    cxGrid2->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    cxGrid2->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160);
    cxGrid2->addColumn(QStringLiteral("pos_dj"), QStringLiteral("单价"), 70);
    cxGrid2->addColumn(QStringLiteral("pos_dzl"), QStringLiteral("折扣"), 60);
    cxGrid2->addColumn(QStringLiteral("dhdj"), QStringLiteral("折后单价"), 70);
    // Only the quantity column gets a footer, which sums the lines of the shown bill.
    cxGrid2->addColumn(QStringLiteral("pos_sl"), QStringLiteral("数量"), 60).footer = GridColumn::Summary::Sum;
    m_lay->addWidget(cxGrid2, 1);
    connect(cxGrid, &DataGrid::currentRowChanged, this, [this](int) { setDjList(); });
}

void BillListForm::FormActivate()
{
    tdate1->setDate(sysToday());
    tdate2->setDate(sysToday());
    // Runs the search at once, so the form opens on today's bills.
    btnSearch2Click();
}

void BillListForm::btnSearch2Click()
{
    // Both dates go to listQuery as "yyyy-MM-dd" text; what the range includes is up to the
    // subclass's query.
    const pos::Query q = listQuery(tdate1->date().toString(QStringLiteral("yyyy-MM-dd")),
                                   tdate2->date().toString(QStringLiteral("yyyy-MM-dd")));
    Dataset &ds = dmSet(m_headSet);
    ds.open(q.sql, q.params);
    ds.first();
    // Called directly after moving to the first row, so the lines follow the new list, or clear
    // when the range finds no bill.
    setDjList();
}

QString BillListForm::currentDjh() const
{
    const Dataset &ds = dmSet(m_headSet);
    // A negative record number means the dataset has no current row (empty or closed), which
    // yields "".
    return ds.recNo() < 0 ? QString() : ds.text(QStringLiteral("gl_djh"));
}

void BillListForm::setDjList()
{
    Dataset &lines = dmSet(m_lineSet);
    const QString djh = currentDjh();
    // With no current bill, the line dataset is closed and the label emptied instead of querying
    // for an empty bill number.
    if (djh.isEmpty()) {
        lines.close();
        Label1->clear();
        return;
    }
    Label1->setText(QStringLiteral("单据 ") + djh + QStringLiteral(" 的详细信息"));
    const pos::Query q = pos::billLines(djh);
    lines.open(q.sql, q.params);
}
