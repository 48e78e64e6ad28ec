/*
 * A hidden, filterable customer list that the service forms show and hide. reload fills m_khxx
 * with the customers not forbidden, and filter narrows the grid as the operator types. OK or a
 * double click calls choose, which hides the panel and emits chosen with the current customer's
 * number and name. closeData releases the rows when the form closes.
 */
#include "care/customer_panel.h"
#include "ui/data_grid.h"
#include "ui/form.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CustomerPanel::CustomerPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("RzPanel_Kh2"));
    setFrameShape(QFrame::StyledPanel);
    auto *panel = new QVBoxLayout(this);
    gridKh = new DataGrid(this);
    gridKh->setObjectName(QStringLiteral("gridKh"));
    // The grid shows the panel's own dataset, which is why the destructor deletes the grid before
    // that member goes.
    gridKh->setDataset(&m_khxx);
    gridKh->addColumn(QStringLiteral("kh_sn"), QStringLiteral("编号"), 70);
    gridKh->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 160);
    gridKh->addColumn(QStringLiteral("kh_lxr"), QStringLiteral("联系人"), 70);
    gridKh->addColumn(QStringLiteral("kh_tele"), QStringLiteral("联系电话"), 90);
    gridKh->addColumn(QStringLiteral("kh_address"), QStringLiteral("联系地址"), 160);
    gridKh->columnsChanged();
    panel->addWidget(gridKh);
    auto *pb = new QHBoxLayout;
    // The stretch pushes the OK and Exit buttons to the right.
    pb->addStretch();
    // The form's own keys keep their meaning while the panel is shown.
    btnOK2 = addButton(this, pb, "btnOK2", QStringLiteral("确定"));
    btnExit2 = addButton(this, pb, "btnExit2", QStringLiteral("退出"));
    panel->addLayout(pb);
    setMinimumHeight(200);
    // The panel starts hidden. Only the form decides when it is shown.
    hide();

    connect(btnOK2, &QPushButton::clicked, this, &CustomerPanel::choose);
    connect(gridKh, &DataGrid::rowDoubleClicked, this, [this](int) { choose(); });
    // Exit only hides the panel, so chosen is not emitted.
    connect(btnExit2, &QPushButton::clicked, this, &QWidget::hide);
}

// The grid goes before the dataset it shows.
CustomerPanel::~CustomerPanel() { delete gridKh; }

void CustomerPanel::reload()
{
    m_khxx.setTable(QStringLiteral("jxc_khxx"));
    // A null kh_forbid counts as not forbidden. The customer type name is selected as ktname.
    m_khxx.open(QStringLiteral("select k.*,t.kt_name as ktname from jxc_khxx k left join jxc_khtype t on t.kt_sn=k.kt_sn "
                               "where coalesce(k.kh_forbid,0)=0 order by k.id"));
    // An empty RowFilter shows every row again, so the previous typed filter does not carry over.
    gridKh->setFilter(RowFilter());
}

void CustomerPanel::closeData() { m_khxx.close(); }

void CustomerPanel::filter(const QString &text)
{
    gridKh->setFilter(RowFilter::containsAny({QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn"),
                                              QStringLiteral("kh_tele"), QStringLiteral("kh_address")},
                                             text));
}

void CustomerPanel::choose()
{
    // With no rows or no current row, nothing is chosen and the panel stays visible.
    if (gridKh->rowCount() == 0 || m_khxx.currentRow() < 0) return;
    const QString sn = m_khxx.text(QStringLiteral("kh_sn")), name = m_khxx.text(QStringLiteral("kh_name"));
    // Number and name are read before hiding, and the panel is hidden before the signal. Receivers
    // therefore see it already hidden.
    hide();
    emit chosen(sn, name);
}
