/*
 * Lists the cash and bank accounts from the shared Q_Yhzh dataset and opens the add, modify,
 * delete and opening-amount actions on the grid's current row. The dataset is opened on activation
 * and closed on close. Every action re-reads it afterwards, so the grid shows the stored rows.
 * Rows are passed by account name, except modification, which passes the row id.
 */
#include "accounts/tf_yhzh.h"
#include "accounts/bank_accounts.h"
#include "accounts/form_kit.h"
#include "accounts/tf_yhzh_add.h"
#include "accounts/tf_yhzh_modi.h"
#include "accounts/tf_yhzh_qcjz.h"
#include "ui/data_grid.h"
#include "ui/msg_box.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Each call returns the dataset registered as Q_Yhzh, so the grid and every handler work on the
// same rows and current position.
Dataset &qYhzh() { return dmSet(QStringLiteral("Q_Yhzh")); }

const GridCol kAccountCols[] = {
    {"yh_sn", "编号", 80, GridCol::Text, "合计："},
    {"yh_type", "账户类型", 120, GridCol::Text, ""},
    {"yh_name", "账户名称", 140},
    {"yh_zje", "期初金额", 100, GridCol::Balance},
    {"yh_note", "备注", 160},
};
} // namespace

TF_Yhzh::TF_Yhzh(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Yhzh"));
    setWindowTitle(QStringLiteral("现金银行期初建账"));
    resize(640, 420);
    auto *lay = new QVBoxLayout(this);
    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("cxGrid1"));
    grid->setDataset(&qYhzh());
    addColumns(grid, kAccountCols);
    // "合计：" under the code, the number of accounts under the type.
    grid->column(QStringLiteral("yh_sn"))->footerFormat = QStringLiteral("''");
    grid->columnsChanged();
    lay->addWidget(grid);
    auto *bar = new QHBoxLayout;
    btnAdd = addButton(this, bar, "btnAdd", QStringLiteral("增加"));
    btnModi = addButton(this, bar, "btnModi", QStringLiteral("修改"));
    btnDele = addButton(this, bar, "btnDele", QStringLiteral("删除"));
    btnQcjz = addButton(this, bar, "btnQcjz", QStringLiteral("期初金额"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出"));
    lay->addLayout(bar);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Yhzh::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Yhzh::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Yhzh::btnDeleClick);
    connect(btnQcjz, &QPushButton::clicked, this, &TF_Yhzh::btnQcjzClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click on any row acts like the 修改 button.
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
}

void TF_Yhzh::FormActivate() { openAccounts(qYhzh()); }

void TF_Yhzh::FormClose() { qYhzh().close(); }

void TF_Yhzh::btnAddClick()
{
    TF_Yhzh_Add dlg(this);
    dlg.showModal();
    qYhzh().refresh();
}

void TF_Yhzh::btnModiClick()
{
    Dataset &q = qYhzh();
    // With no current row, such as on an empty grid, nothing happens.
    if (q.currentRow() < 0) return;
    // The cash account is refused by its name before any dialog opens.
    if (q.text(QStringLiteral("yh_name")) == kCashAccount) {
        Msg::info(kCashNoModify);
        return;
    }
    TF_Yhzh_Modi dlg(q.idAt(q.currentRow()), this);
    dlg.showModal();
    q.refresh();
}

void TF_Yhzh::btnDeleClick()
{
    Dataset &q = qYhzh();
    if (q.currentRow() < 0) return;
    const QString name = q.text(QStringLiteral("yh_name"));
    // A non-empty text from deleteRefusal means the account must stay; that text is shown as it is
    // and nothing is asked.
    const QString refusal = deleteRefusal(name);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    if (!Msg::yesNo(QStringLiteral("您确定要删除该银行账户吗！"))) return;
    // After a successful delete the dataset is reopened through openAccounts, as on activation,
    // instead of only refreshed.
    if (guarded([&] { deleteBankAccount(name); })) openAccounts(q);
}

void TF_Yhzh::btnQcjzClick()
{
    Dataset &q = qYhzh();
    if (q.currentRow() < 0) return;
    const QString name = q.text(QStringLiteral("yh_name"));
    // A settlement that reached the opening date carried the opening row
    // forward: there is no opening amount left to change (unless the account
    // itself was deleted meanwhile at another workstation, which is said).
    if (!hasOpeningRow(name)) {
        // requireAccount throws when the account is gone, and guarded reports that; otherwise the
        // no-opening-row message is shown. Either way the grid is refreshed.
        if (guarded([&] { requireAccount(name); })) Msg::info(kNoOpeningRow);
        q.refresh();
        return;
    }
    // The question is asked only when the account already has business; answering no leaves
    // without opening the dialog.
    if (accountHasBusiness(name) && !Msg::yesNo(kOpeningQuestion)) return;
    TF_Yhzh_Qcjz dlg(name, this);
    dlg.showModal();
    q.refresh();
}
