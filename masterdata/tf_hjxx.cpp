/*
 * Storage-location list over Q_Hjxx, with a grid of location number and name. 增加 opens
 * TF_Hjxx_Add. 删除 refuses the default location and otherwise asks before deleting the current row.
 * 确定 or a double click takes the current location's name and accepts. pickLocationInto runs the
 * list modally for a KeyedCombo and refills the combo afterwards.
 */
#include "masterdata/tf_hjxx.h"
#include "masterdata/tf_hjxx_add.h"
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
Dataset &qHjxx() { return dmSet(QStringLiteral("Q_Hjxx")); }
} // namespace

TF_HJxx::TF_HJxx(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_HJxx"));
    setWindowTitle(QStringLiteral("库位信息"));
    resize(380, 400);
    auto *lay = new QVBoxLayout(this);
    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(&qHjxx());
    grid->addColumn(QStringLiteral("hgl_djh"), QStringLiteral("库位编号"), 80);
    grid->addColumn(QStringLiteral("hj_name"), QStringLiteral("库位名称"), 180);
    for (const char *hidden : {"id", "hj_wz", "hj_flag"})
        grid->addColumn(QLatin1String(hidden), QLatin1String(hidden)).visible = false;
    grid->columnsChanged();
    lay->addWidget(grid);
    auto *bar = new QHBoxLayout;
    btnAdd = addButton(this, bar, "btnAdd", QStringLiteral("增加"));
    btnDele = addButton(this, bar, "btnDele", QStringLiteral("删除"));
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出"));
    lay->addLayout(bar);
    connect(btnAdd, &QPushButton::clicked, this, &TF_HJxx::btnAddClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_HJxx::btnDeleClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_HJxx::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { btnOKClick(); });
}

void TF_HJxx::FormActivate() { openLocations(qHjxx()); }

void TF_HJxx::FormClose() { qHjxx().close(); }

void TF_HJxx::btnAddClick()
{
    TF_Hjxx_Add dlg(this);
    // The add's result is not used; a new location is selected only by picking it and pressing 确定.
    dlg.showModal();
}

void TF_HJxx::btnDeleClick()
{
    Dataset &q = qHjxx();
    if (q.isEmpty() || q.currentRow() < 0) return;
    // The row whose number equals kDefaultLocationSn is never deleted; the user only gets an
    // information message.
    if (q.text(QStringLiteral("hgl_djh")) == kDefaultLocationSn) {
        Msg::info(kLocationDefault);
        return;
    }
    if (!Msg::yesNo(kLocationDeleteQuestion)) return;
    q.deleteCurrent();
}

void TF_HJxx::btnOKClick()
{
    // Without a current row m_chosen stays empty, and pickLocationInto then keeps the previous
    // text.
    if (qHjxx().currentRow() >= 0) m_chosen = qHjxx().text(QStringLiteral("hj_name"));
    accept();
}

void pickLocationInto(KeyedCombo &combo, QWidget *parent)
{
    const QString before = combo.currentText();
    TF_HJxx list(parent);
    list.showModal();
    // The text selected before is restored as it stands; unlike pickUnitInto, no item is treated
    // specially.
    fillLocationCombo(combo, list.chosen().isEmpty() ? before : list.chosen());
}
