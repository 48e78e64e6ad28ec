/*
 * A pick dialog over the shared Q_User dataset that shows staff in a grid and returns the one
 * confirmed. The search box filters the grid while typing. Add and Modify open the staff dialogs
 * on that same dataset, so their saves show up in the grid. OK reads u_sn and u_name from the
 * dataset's current row into m_chosen before accepting, and pick() turns an accepted dialog into
 * that choice.
 */
#include "masterdata/tf_user2.h"
#include "books/rights.h"
#include "masterdata/staff.h"
#include "masterdata/tf_user_add.h"
#include "masterdata/tf_user_modi.h"
#include "ui/data_grid.h"
#include "ui/typed_chars.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
Dataset &qUser() { return dmSet(QStringLiteral("Q_User")); }
} // namespace

TF_User2::TF_User2(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_User2"));
    setWindowTitle(QStringLiteral("选择经办人"));
    resize(720, 460);
    auto *lay = new QVBoxLayout(this);
    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(&qUser());
    // The footer counts the rows the grid shows, after the prefix.
    auto &name = grid->addColumn(QStringLiteral("u_name"), QStringLiteral("员工姓名"), 100);
    name.footer = GridColumn::Summary::Count;
    name.footerPrefix = QStringLiteral("合计人数：");
    grid->addColumn(QStringLiteral("u_duty"), QStringLiteral("所任职务"), 90);
    // u_tc is shown as a percentage with two decimals.
    grid->addColumn(QStringLiteral("u_tc"), QStringLiteral("提成比例"), 70).displayFormat = QStringLiteral("0.00%;-0.00%");
    grid->addColumn(QStringLiteral("u_tele"), QStringLiteral("联系电话"), 100);
    grid->addColumn(QStringLiteral("u_address"), QStringLiteral("联系地址"), 150);
    grid->addColumn(QStringLiteral("u_note"), QStringLiteral("备注"), 120);
    // These columns are hidden but still added to the grid.
    for (const char *hidden : {"id", "u_sn", "u_jm", "u_cgpl", "u_xspl", "u_cg", "u_xs", "u_kc", "u_fdmc"})
        grid->addColumn(QLatin1String(hidden), QLatin1String(hidden)).visible = false;
    grid->columnsChanged();
    lay->addWidget(grid);

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("请输入员工信息查询："), this));
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    dropTypedChars(tkey);
    bar->addWidget(tkey);
    auto button = [this, bar](QPushButton *&b, const char *objName, const QString &text) { b = addButton(this, bar, objName, text); };
    button(btnSearch, "btnSearch", QStringLiteral("查询"));
    bar->addStretch();
    button(btnAdd, "btnAdd", QStringLiteral("添加(F8)"));
    button(btnModi, "btnModi", QStringLiteral("修改(F9)"));
    button(btnOK, "btnOK", QStringLiteral("确定(F5)"));
    button(btnCancel, "btnCancel", QStringLiteral("取消(Esc)"));
    lay->addLayout(bar);

    // Every edit refilters at once, so the search button only repeats the current filter.
    connect(tkey, &QLineEdit::textChanged, this, &TF_User2::search);
    connect(btnSearch, &QPushButton::clicked, this, &TF_User2::search);
    connect(btnAdd, &QPushButton::clicked, this, &TF_User2::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_User2::btnModiClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_User2::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_User2::btnCancelClick);
    // A double-click confirms the row, the same as OK.
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { btnOKClick(); });
}

void TF_User2::FormActivate()
{
    openStaff(qUser(), true);
    // Add and Modify are offered only with right 4 of "qtcz".
    const bool may = hasRight(QStringLiteral("qtcz"), 4);
    btnAdd->setVisible(may);
    btnModi->setVisible(may);
}

void TF_User2::FormClose() { qUser().close(); }

void TF_User2::search()
{
    grid->setFilter(RowFilter::containsAny(kStaffKeyFields, tkey->text().trimmed()));
}

void TF_User2::btnAddClick()
{
    // The visibility checks make the right read in FormActivate also apply to any other caller of
    // these handlers.
    if (!btnAdd->isVisible()) return;
    TF_User_Add dlg(this);
    dlg.showModal();
}

void TF_User2::btnModiClick()
{
    // TF_User_Modi edits Q_User's current row, so it opens only when the grid has rows and one of
    // them is current.
    if (!btnModi->isVisible() || grid->rowCount() == 0 || qUser().currentRow() < 0) return;
    TF_User_Modi dlg(this);
    dlg.showModal();
}

void TF_User2::btnOKClick()
{
    // Reset first, so a confirm with no current row leaves no choice from an earlier confirm.
    m_chosen.reset();
    if (qUser().currentRow() >= 0)
        m_chosen = StaffChoice{qUser().text(QStringLiteral("u_sn")), qUser().text(QStringLiteral("u_name"))};
    // The dialog is accepted even without a row, and pick() then returns nothing because chosen()
    // is empty.
    accept();
}

std::optional<StaffChoice> TF_User2::pick(QWidget *parent)
{
    TF_User2 picker(parent);
    // Cancel, Esc or closing the window gives nullopt. An accepted picker gives whatever
    // btnOKClick stored.
    if (picker.showModal() != QDialog::Accepted) return std::nullopt;
    return picker.chosen();
}

void TF_User2::btnCancelClick() { reject(); }
