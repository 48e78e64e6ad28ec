/*
 * Department list over the named dataset Q_Dept, used as a management window and, through pick, as
 * a modal picker. Add and modify both open TF_Dept_Sele, which reads the current Q_Dept row
 * itself. OK stores the current row's de_sn and de_name and accepts. pick returns that choice only
 * when the dialog was accepted, so leaving with 退出 gives nothing.
 */
#include "masterdata/tf_dept.h"
#include "masterdata/tf_dept_sele.h"
#include "masterdata/depts.h"
#include "ui/data_grid.h"
#include "ui/msg_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
Dataset &qDept() { return dmSet(QStringLiteral("Q_Dept")); }
} // namespace

TF_Dept::TF_Dept(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Dept"));
    setWindowTitle(QStringLiteral("部门管理"));
    resize(480, 420);
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("部门名称或编号："), this));
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    top->addWidget(tkey);
    btnSearch2 = addButton(this, top, "btnSearch2", QStringLiteral("查询(F2)"));
    lay->addLayout(top);
    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(&qDept());
    grid->addColumn(QStringLiteral("de_sn"), QStringLiteral("部门编号"), 100);
    grid->addColumn(QStringLiteral("de_name"), QStringLiteral("部门名称"), 220);
    grid->columnsChanged();
    lay->addWidget(grid);
    auto *bar = new QHBoxLayout;
    auto button = [this, bar](QPushButton *&b, const char *name, const QString &text) { b = addButton(this, bar, name, text); };
    button(btnAdd, "btnAdd", QStringLiteral("增加"));
    button(btn_Modi, "btn_Modi", QStringLiteral("修改"));
    button(btnDele, "btnDele", QStringLiteral("删除"));
    button(btnOK, "btnOK", QStringLiteral("确定"));
    button(btnExit, "btnExit", QStringLiteral("退出"));
    lay->addLayout(bar);
    unbindKey(Qt::Key_F2); // the caption names F2, the key is not bound
    connect(btnSearch2, &QPushButton::clicked, this, &TF_Dept::btnSearch2Click);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Dept::btnAddClick);
    connect(btn_Modi, &QPushButton::clicked, this, &TF_Dept::btn_ModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Dept::btnDeleClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_Dept::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { btn_ModiClick(); });
}

void TF_Dept::FormActivate()
{
    tkey->clear();
    // The list is searched again each time the window is activated, with the key box emptied.
    btnSearch2Click();
}

void TF_Dept::FormClose() { qDept().close(); }

void TF_Dept::btnSearch2Click() { searchDepts(qDept(), tkey->text()); }

void TF_Dept::btnAddClick()
{
    TF_Dept_Sele dlg(TF_Dept_Sele::Mode::Add, this);
    dlg.showModal();
}

void TF_Dept::btn_ModiClick()
{
    // With no department there is nothing to rename.
    if (qDept().currentRow() < 0) return;
    // The dialog gets no code; it renames whatever row of Q_Dept is current when it saves.
    TF_Dept_Sele dlg(TF_Dept_Sele::Mode::Modi, this);
    dlg.showModal();
}

void TF_Dept::btnDeleClick()
{
    Dataset &q = qDept();
    if (q.isEmpty() || q.currentRow() < 0) return;
    // The refusal is checked before the question, so a department that cannot be deleted is never
    // offered for confirmation.
    const QString refusal = deptDeleteRefusal(q.text(QStringLiteral("de_sn")));
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    if (!Msg::yesNo(QStringLiteral("您确定要删除该部门信息吗！"))) return;
    // The delete goes through the dataset's current row.
    q.deleteCurrent();
}

void TF_Dept::btnOKClick()
{
    // Reset first, so an OK with no current row gives an empty optional rather than the choice of
    // an earlier OK.
    m_chosen.reset();
    if (qDept().currentRow() >= 0)
        m_chosen = DeptChoice{qDept().text(QStringLiteral("de_sn")), qDept().text(QStringLiteral("de_name"))};
    accept();
}

std::optional<DeptChoice> TF_Dept::pick(QWidget *parent)
{
    // The list lives on the stack, and chosen() is copied into the return value before the list is
    // destroyed.
    TF_Dept list(parent);
    if (list.showModal() != QDialog::Accepted) return std::nullopt;
    return list.chosen();
}
