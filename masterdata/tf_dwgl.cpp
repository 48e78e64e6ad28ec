/*
 * Builds the unit list over the shared dataset Q_Dw. The grid shows each unit's code and name. 增加
 * opens TF_Dwgl_Add, and 删除 deletes the current row after a question. 确定 or a double click takes
 * the current unit's name as the result and accepts. FormActivate opens the units and FormClose
 * closes the dataset. pickUnitInto runs the whole round trip for a KeyedCombo: it shows the list
 * modally, then refills the combo.
 */
#include "masterdata/tf_dwgl.h"
#include "masterdata/tf_dwgl_add.h"
#include "masterdata/units.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
Dataset &qDw() { return dmSet(QStringLiteral("Q_Dw")); }
} // namespace

TF_Dwgl::TF_Dwgl(const QString &caller, QWidget *parent) : HvForm(parent), m_caller(caller)
{
    setObjectName(QStringLiteral("F_Dwgl"));
    setWindowTitle(QStringLiteral("单位管理"));
    resize(360, 400);
    auto *lay = new QVBoxLayout(this);
    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(&qDw());
    grid->addColumn(QStringLiteral("dw_sn"), QStringLiteral("编号"), 80);
    grid->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位名称"), 160);
    grid->addColumn(QStringLiteral("id"), QStringLiteral("id")).visible = false;
    grid->columnsChanged();
    lay->addWidget(grid);
    auto *bar = new QHBoxLayout;
    btnAdd = addButton(this, bar, "btnAdd", QStringLiteral("增加"));
    btnDele = addButton(this, bar, "btnDele", QStringLiteral("删除"));
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出"));
    lay->addLayout(bar);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Dwgl::btnAddClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Dwgl::btnDeleClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_Dwgl::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { btnOKClick(); });
}

void TF_Dwgl::FormActivate() { openUnits(qDw()); }

void TF_Dwgl::FormClose() { qDw().close(); }

void TF_Dwgl::btnAddClick()
{
    TF_Dwgl_Add dlg(this);
    dlg.showModal();
    // From the product dialogs a new unit is selected there at once.
    if (!dlg.added().isEmpty() && (m_caller == QLatin1String("spxxgl_add") || m_caller == QLatin1String("spxxgl_modi")))
        m_chosen = dlg.added();
}

void TF_Dwgl::btnDeleClick()
{
    Dataset &q = qDw();
    if (q.isEmpty() || q.currentRow() < 0) return;
    if (!Msg::yesNo(kUnitDeleteQuestion)) return;
    const QString name = q.text(QStringLiteral("dw_name"));
    q.deleteCurrent();
    // Deleting the unit that an earlier add picked clears the result, so the result never names a
    // deleted unit and the opener keeps its own selection instead.
    if (m_chosen == name) m_chosen.clear();
}

void TF_Dwgl::btnOKClick()
{
    // With no current row the result is left as it was, so a unit picked by an add still counts
    // when 确定 is pressed.
    if (qDw().currentRow() >= 0) m_chosen = qDw().text(QStringLiteral("dw_name"));
    accept();
}

void pickUnitInto(KeyedCombo &combo, const QString &caller, QWidget *parent)
{
    const QString before = combo.currentText();
    TF_Dwgl list(caller, parent);
    list.showModal();
    const QString chosen = list.chosen();
    // The chosen name wins. Otherwise the text selected before is kept, except that kNewUnitItem
    // becomes an empty selection. For example, if before is kNewUnitItem and nothing was chosen,
    // fillUnitCombo gets an empty name.
    fillUnitCombo(combo, !chosen.isEmpty() ? chosen : before == kNewUnitItem ? QString() : before);
}
