/*
 * Lists the types of one side (fy_fx 0 for expense, 1 for income) and opens TF_Fylx_Sele to add or
 * edit one. Deletion first asks typeDeleteRefusal and shows its text instead of deleting when that
 * text is not empty. The list is reopened after adding and after a successful delete, and
 * refreshed after editing.
 */
#include "accounts/tf_fylx.h"
#include "accounts/form_kit.h"
#include "accounts/tf_fylx_sele.h"
#include "ui/data_grid.h"
#include "ui/msg_box.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
Dataset &qFylx() { return dmSet(QStringLiteral("Q_Fylx")); }

const GridCol kTypeCols[] = {{"fy_lx", "类型名称", 140}, {"fy_note", "附加说明", 200}};
} // namespace

TF_Fylx::TF_Fylx(RecordSide side, QWidget *parent) : HvForm(parent), m_side(side)
{
    setObjectName(QStringLiteral("F_Fylx"));
    setWindowTitle(QStringLiteral("类型"));
    resize(420, 360);
    auto *lay = new QVBoxLayout(this);
    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(&qFylx());
    addColumns(grid, kTypeCols);
    lay->addWidget(grid);
    auto *bar = new QHBoxLayout;
    btnAdd = addButton(this, bar, "btnAdd", QStringLiteral("增加"));
    btnModi = addButton(this, bar, "btnModi", QStringLiteral("修改"));
    btnDele = addButton(this, bar, "btnDele", QStringLiteral("删除"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出"));
    lay->addLayout(bar);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Fylx::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Fylx::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Fylx::btnDeleClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Fylx::reopen()
{
    // The side maps to fy_fx 0 or 1, the same mapping addType is given in TF_Fylx_Sele.
    qFylx().open(QStringLiteral("select * from jxc_fylx where fy_fx=? order by id"),
                 {m_side == RecordSide::Expense ? 0 : 1});
}

void TF_Fylx::FormActivate() { reopen(); }

void TF_Fylx::FormClose() { qFylx().close(); }

void TF_Fylx::btnAddClick()
{
    // typeId 0 makes the dialog add a new type.
    TF_Fylx_Sele dlg(m_side, 0, this);
    dlg.showModal();
    // Reopened whether or not the dialog saved, so a new type appears in the list.
    reopen();
}

void TF_Fylx::btnModiClick()
{
    Dataset &q = qFylx();
    if (q.currentRow() < 0) return;
    TF_Fylx_Sele dlg(m_side, q.idAt(q.currentRow()), this);
    dlg.showModal();
    q.refresh();
}

void TF_Fylx::btnDeleClick()
{
    Dataset &q = qFylx();
    if (q.currentRow() < 0) return;
    // The refusal is checked by type name before asking for confirmation; an empty text means the
    // deletion may go ahead.
    const QString refusal = typeDeleteRefusal(q.text(QStringLiteral("fy_lx")));
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    if (!Msg::yesNo(QStringLiteral("您确定要删除该类型信息吗！"))) return;
    const qlonglong id = q.idAt(q.currentRow());
    // guarded returns false when the deletion throws, and the list is then left as it is.
    if (guarded([&] { deleteType(id); })) reopen();
}
