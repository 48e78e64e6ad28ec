/*
 * Lists the roles of jxc_role in a grid and routes add, change and delete. Adding and changing
 * open TF_Role_Add, with an empty id for a new role or the selected row's id for an existing one.
 * Deleting goes through roleDeleteRefusal and deleteRole. Each path that may have changed the
 * table refreshes Q_Role afterwards. The dataset is opened in FormActivate and closed in
 * FormClose.
 */
#include "shell/tf_role.h"
#include "books/roles.h"
#include "shell/tf_role_add.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/msg_box.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
Dataset &qRole() { return dmSet(QStringLiteral("Q_Role")); }
} // namespace

TF_Role::TF_Role(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Role"));
    setWindowTitle(QStringLiteral("角色管理"));
    resize(420, 400);
    auto *lay = new QVBoxLayout(this);
    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(&qRole());
    auto &c = grid->addColumn(QStringLiteral("r_sn"), QStringLiteral("角色编号"), 100);
    c.footer = GridColumn::Summary::Count;
    c.footerPrefix = QStringLiteral("记录数：");
    grid->addColumn(QStringLiteral("r_name"), QStringLiteral("角色名称"), 200);
    grid->columnsChanged();
    lay->addWidget(grid);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnAdd = addButton(this, bar, "btnAdd", QStringLiteral("增加"));
    btnModi = addButton(this, bar, "btnModi", QStringLiteral("修改"));
    btnDele = addButton(this, bar, "btnDele", QStringLiteral("删除"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出"));
    lay->addLayout(bar);
    bindKey(Qt::Key_Escape, btnExit);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Role::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Role::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Role::btnDeleClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click goes through the same checks as the change button, so the administrator's
    // role cannot be opened this way either.
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
}

void TF_Role::FormActivate() { qRole().open(QStringLiteral("select * from jxc_role order by id")); }

void TF_Role::FormClose() { qRole().close(); }

void TF_Role::btnAddClick()
{
    TF_Role_Add dlg({}, this);
    dlg.showModal();
    // Refreshed whether the dialog was accepted or cancelled.
    qRole().refresh();
}

void TF_Role::btnModiClick()
{
    Dataset &q = qRole();
    if (q.currentRow() < 0) return;
    // The administrator's role is recognised by its r_sn matching kAdminRoleSn and is never opened
    // for editing.
    if (q.text(QStringLiteral("r_sn")) == kAdminRoleSn) {
        Msg::info(QStringLiteral("系统管理员不能修改！"));
        return;
    }
    TF_Role_Add dlg(q.text(QStringLiteral("id")), this);
    dlg.showModal();
    q.refresh();
}

void TF_Role::btnDeleClick()
{
    Dataset &q = qRole();
    if (q.currentRow() < 0) return;
    // The role is checked before the user is asked, so a role that may not be deleted is refused
    // without a prompt.
    const QString refusal = roleDeleteRefusal(q.text(QStringLiteral("r_sn")));
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    if (!Msg::yesNo(QStringLiteral("您确定要删除选中的角色吗？"))) return;
    // deleteRole can still refuse after the confirmation; its text is shown the same way.
    const QString again = deleteRole(q.text(QStringLiteral("id")));
    if (!again.isEmpty()) Msg::info(again);
    // Refreshed after any outcome, so the grid shows the table as it now stands.
    q.refresh();
}
