/*
 * Lists customer levels from the shared dataset Q_Khtype and lets the user rename one or pick one.
 * FormActivate opens the dataset and FormClose closes it. A rename goes through the
 * TF_Khgl_Type_Sele form; afterwards the list is reopened and the cursor goes back to the same
 * level by its id. OK or a double-click stores the current level's code in chosen.
 */
#include "masterdata/tf_khgl_type.h"
#include "ui/data_grid.h"
#include "ui/form_registry.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A shared named dataset; the rename form also reads its current row when it is given no code.
Dataset &qKhtype() { return dmSet(QStringLiteral("Q_Khtype")); }
void openLevels()
{
    qKhtype().setTable(QStringLiteral("jxc_khtype"));
    qKhtype().open(QStringLiteral("select * from jxc_khtype order by id"));
}
} // namespace

TF_Khgl_Type::TF_Khgl_Type(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Khgl_Type"));
    setWindowTitle(QStringLiteral("客户类型"));
    resize(360, 320);
    auto *lay = new QVBoxLayout(this);
    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(&qKhtype());
    grid->addColumn(QStringLiteral("kt_sn"), QStringLiteral("类型编号"), 80);
    grid->addColumn(QStringLiteral("kt_name"), QStringLiteral("类型名称"), 160);
    grid->columnsChanged();
    lay->addWidget(grid);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnModi = addButton(this, bar, "btnModi", QStringLiteral("修改"));
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出"));
    lay->addLayout(bar);
    connect(btnModi, &QPushButton::clicked, this, &TF_Khgl_Type::btnModiClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_Khgl_Type::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { btnOKClick(); });
}

void TF_Khgl_Type::FormActivate() { openLevels(); }

void TF_Khgl_Type::FormClose() { qKhtype().close(); }

void TF_Khgl_Type::btnModiClick()
{
    if (qKhtype().currentRow() < 0) return;
    // The row id is kept so locateId can return to the same level after openLevels reopens the
    // dataset.
    const qlonglong id = qKhtype().idAt(qKhtype().currentRow());
    // The rename form runs to completion before the list is reopened below, so the new name shows.
    openForm(QStringLiteral("TF_Khgl_Type_Sele"), this, qKhtype().text(QStringLiteral("kt_sn")));
    openLevels();
    qKhtype().locateId(id);
}

void TF_Khgl_Type::btnOKClick()
{
    // With no current row, chosen keeps its old value and the dialog is still accepted.
    if (qKhtype().currentRow() >= 0) chosen = qKhtype().text(QStringLiteral("kt_sn"));
    accept();
}
