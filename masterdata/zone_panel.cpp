/*
 * A picker panel over a dialog's region box that shows the Q_Zone regions in a grid. Typing in the
 * box narrows the grid, and OK or a double-click writes the current region's name into the box. OK
 * and Exit both hide the panel, which starts hidden. reset, run when the dialog activates, hides
 * it, reopens the regions and clears the filter.
 */
#include "masterdata/zone_panel.h"
#include "base/text_safe.h"
#include "masterdata/partners.h"
#include "masterdata/tf_zone.h"
#include "ui/data_grid.h"
#include "ui/form.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Looked up by name on each call, so openZones, the grid and every panel method work on the one
// Q_Zone dataset.
Dataset &qZone() { return dmSet(QStringLiteral("Q_Zone")); }
} // namespace

void openZones()
{
    qZone().setTable(QStringLiteral("jxc_zone"));
    qZone().open(QStringLiteral("select * from jxc_zone order by id"));
}

ZonePanel::ZonePanel(QLineEdit *box, QWidget *parent) : QFrame(parent), m_box(box)
{
    setObjectName(QStringLiteral("cxPanelZone"));
    setFrameShape(QFrame::StyledPanel);
    auto *lay = new QVBoxLayout(this);
    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("gridZone"));
    grid->setDataset(&qZone());
    grid->addColumn(QStringLiteral("z_sn"), QStringLiteral("编号"), 70);
    grid->addColumn(QStringLiteral("z_name"), QStringLiteral("所属地区"), 120);
    grid->addColumn(QStringLiteral("z_jm"), QStringLiteral("简码"), 70);
    grid->columnsChanged();
    lay->addWidget(grid);
    auto *row = new QHBoxLayout;
    btnZoneAdd = addButton(this, row, "btnZoneAdd", QStringLiteral("添加(F8)"));
    row->addStretch();
    btnZoneOK = addButton(this, row, "btnZoneOK", QStringLiteral("确定(F5)"));
    btnZoneExit = addButton(this, row, "btnZoneExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(row);
    connect(btnZoneAdd, &QPushButton::clicked, this, &ZonePanel::btnAddClick);
    connect(btnZoneOK, &QPushButton::clicked, this, &ZonePanel::btnOKClick);
    connect(btnZoneExit, &QPushButton::clicked, this, &ZonePanel::btnExitClick);
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { btnOKClick(); });
    // textEdited fires only when the user types, not on setText, so filling the box from the grid
    // in btnOKClick does not filter again.
    connect(m_box, &QLineEdit::textEdited, this, [this] { filter(); });
    hide();
}

void ZonePanel::reset()
{
    hide();
    openZones();
    grid->clearFilter();
}

void ZonePanel::showPanel()
{
    show();
    raise();
}

void ZonePanel::filter()
{
    grid->setFilter(RowFilter::containsAny(zoneKeyFields(), sqlSafe(m_box->text().trimmed()).toUpper()));
}

void ZonePanel::btnAddClick()
{
    TF_Zone list(window());
    list.showModal();
    // Q_Zone is reopened after the modal list closes, since regions may have been added there, and
    // the box's filter is applied again to the fresh rows.
    openZones();
    filter();
}

void ZonePanel::btnOKClick()
{
    // With no region shown (a new name typed) the typed text stays.
    if (grid->rowCount() > 0 && qZone().currentRow() >= 0) m_box->setText(qZone().text(QStringLiteral("z_name")));
    hide();
}

void ZonePanel::btnExitClick() { hide(); }
