/*
 * Lists the top-up bonus plans from jxc_hyczzs in id order and edits them through TF_Hyzs_Sele.
 * The dialog gets -1 to add a plan, or the current row's id to change one. After an accepted add,
 * or after a delete, the whole list is reopened; after an accepted change the open dataset is
 * refreshed. Deleting asks for confirmation and then calls members::deletePlan with the current
 * id.
 */
#include "members/tf_hyzs.h"
#include "books/formats.h"
#include "members/card_settings.h"
#include "members/tf_hyzs_sele.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TF_Hyzs::TF_Hyzs(QWidget *parent) : HvForm(parent), m_plans(new Dataset({}, this))
{
    setObjectName(QStringLiteral("F_Hyzs"));
    setWindowTitle(QStringLiteral("会员充值赠送设置"));
    resize(760, 420);
    auto *lay = new QVBoxLayout(this);
    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(m_plans);
    const std::pair<const char *, const char *> cols[] = {
        {"hs_sn", "编号"}, {"hs_czje", "充值金额"}, {"hs_zsje", "赠送金额"}, {"hs_myje", "每次金额"}, {"hs_note", "说明"}};
    for (const auto &c : cols) grid->addColumn(QLatin1String(c.first), QString::fromUtf8(c.second), 90);
    grid->column(QStringLiteral("hs_note"))->width = 320;
    NumberFormat je;
    setJeColumnFormat(je);
    for (const char *f : {"hs_czje", "hs_zsje", "hs_myje"}) applyColumnFormat(*grid->column(QLatin1String(f)), je);
    grid->columnsChanged();
    lay->addWidget(grid, 1);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnAdd = addButton(this, bar, "btnAdd", QStringLiteral("增加"));
    btnModi = addButton(this, bar, "btnModi", QStringLiteral("修改"));
    btnDele = addButton(this, bar, "btnDele", QStringLiteral("删除"));
    btnOut = addButton(this, bar, "btnOut", QStringLiteral("导出"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出"));
    lay->addLayout(bar);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Hyzs::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Hyzs::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Hyzs::btnDeleClick);
    connect(btnOut, &QPushButton::clicked, this, &TF_Hyzs::btnOutClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Hyzs::FormShow() { reload(); }
void TF_Hyzs::FormClose() { m_plans->close(); }
// Ordered by id, the same key the edit and delete actions read from the current row.
void TF_Hyzs::reload() { m_plans->open(QStringLiteral("select * from jxc_hyczzs order by id")); }

void TF_Hyzs::btnAddClick()
{
    TF_Hyzs_Sele dlg(-1, this);
    if (dlg.showModal() == QDialog::Accepted) reload();
}

void TF_Hyzs::btnModiClick()
{
    // Without any row, or without a current row, there is no id to edit, so nothing happens.
    if (grid->rowCount() == 0 || m_plans->currentRow() < 0) return;
    TF_Hyzs_Sele dlg(m_plans->value(QStringLiteral("id")).toLongLong(), this);
    if (dlg.showModal() == QDialog::Accepted) {
        // Refreshes the open dataset in place rather than reopening it as add and delete do.
        m_plans->refresh();
    }
}

void TF_Hyzs::btnDeleClick()
{
    if (grid->rowCount() == 0 || m_plans->currentRow() < 0) return;
    if (!Msg::yesNo(QStringLiteral("您确定要删除该充值赠送信息吗！"))) return;
    members::deletePlan(m_plans->value(QStringLiteral("id")).toLongLong());
    reload();
}

void TF_Hyzs::btnOutClick()
{
    // Nothing is exported from an empty grid.
    if (grid->rowCount() == 0) return;
    exportGridAs(grid, true);
}
