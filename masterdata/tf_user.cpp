/*
 * Staff list window over the shared Q_User dataset. FormActivate opens it with openStaff and shows
 * the warehouse column only when csShtc is true; FormClose closes it. Rows are narrowed in two
 * ways: the quick box filters on kStaffKeyFields, and filterData builds an OR filter from the
 * strname, strlxr, strtele and straddress fields. Add, modify and search open modal dialogs.
 * Delete checks staffDeleteRefusal before asking, and the popup's checkable 禁用 writes u_jy for the
 * current row.
 */
#include "masterdata/tf_user.h"
#include "books/login_state.h"
#include "masterdata/staff.h"
#include "masterdata/tf_user_add.h"
#include "masterdata/tf_user_modi.h"
#include "masterdata/tf_user_search.h"
#include "ui/data_grid.h"
#include "ui/typed_chars.h"
#include "ui/msg_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
Dataset &qUser() { return dmSet(QStringLiteral("Q_User")); }
} // namespace

TF_User::TF_User(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_User"));
    setWindowTitle(QStringLiteral("员工信息"));
    resize(860, 520);
    auto *lay = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    // Each call appends to the same bar; the stretch added after 退出 pushes the search box and 查询
    // to the right edge.
    auto button = [this, bar](QPushButton *&b, const char *name, const QString &text) { b = addButton(this, bar, name, text); };
    button(btn_Add, "btn_Add", QStringLiteral("增加"));
    button(btn_Modi, "btn_Modi", QStringLiteral("修改"));
    button(btn_Dele, "btn_Dele", QStringLiteral("删除"));
    button(btn_Search, "btn_Search", QStringLiteral("查找"));
    button(btn_All, "btn_All", QStringLiteral("全部"));
    button(btn_Prin, "btn_Prin", QStringLiteral("打印"));
    button(btn_Exit, "btn_Exit", QStringLiteral("退出"));
    bar->addStretch();
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    dropTypedChars(tkey);
    bar->addWidget(tkey);
    button(btnSearch2, "btnSearch2", QStringLiteral("查询(F2)"));
    lay->addLayout(bar);

    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(&qUser());
    auto &name = grid->addColumn(QStringLiteral("u_name"), QStringLiteral("员工姓名"), 100);
    name.footer = GridColumn::Summary::Count;
    name.footerPrefix = QStringLiteral("合计人数：");
    grid->addColumn(QStringLiteral("u_duty"), QStringLiteral("所任职务"), 90);
    grid->addColumn(QStringLiteral("u_tc"), QStringLiteral("提成比例"), 70).displayFormat = QStringLiteral("0.00%");
    grid->addColumn(QStringLiteral("u_tctxt"), QStringLiteral("提成方式"), 90);
    grid->addColumn(QStringLiteral("u_zdlr"), QStringLiteral("最低提成毛利"), 90).displayFormat = QStringLiteral("0");
    grid->addColumn(QStringLiteral("u_tele"), QStringLiteral("联系电话"), 100);
    grid->addColumn(QStringLiteral("u_address"), QStringLiteral("联系地址"), 150);
    grid->addColumn(QStringLiteral("u_jy"), QStringLiteral("禁用"), 40).check = true;
    grid->addColumn(QStringLiteral("u_note"), QStringLiteral("备注"), 120);
    grid->addColumn(QStringLiteral("ck_name"), QStringLiteral("所属仓库"), 90);
    // These fields are loaded but hidden; filterData matches names against u_jm as well as u_name.
    for (const char *hidden : {"u_sn", "u_jm", "u_cg", "u_xs", "u_kc"})
        grid->addColumn(QLatin1String(hidden), QLatin1String(hidden)).visible = false;
    grid->columnsChanged();
    lay->addWidget(grid);
    auto *note = new QLabel(QStringLiteral("(被“禁用”的员工，做业务时将不再显示)"), this);
    note->setStyleSheet(QStringLiteral("color: blue"));
    lay->addWidget(note);

    QMenu *menu = grid->popupMenu();
    auto action = [this, menu](QAction *&a, const char *name, const QString &text, void (TF_User::*slot)()) {
        a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
    };
    action(actAdd, "actAdd", QStringLiteral("增加(&T)"), &TF_User::btn_AddClick);
    action(actModi, "actModi", QStringLiteral("修改(&U)"), &TF_User::btn_ModiClick);
    action(actDele, "actDele", QStringLiteral("删除(&V)"), &TF_User::btn_DeleClick);
    action(actJy, "actJy", QStringLiteral("禁用(&W)"), &TF_User::btnRJyClick);
    // A checkable action flips its checked state before triggered fires, so btnRJyClick reads the
    // new state.
    actJy->setCheckable(true);
    menu->addSeparator();
    action(actSearch, "actSearch", QStringLiteral("查找(&X)"), &TF_User::btn_SearchClick);
    action(actAll, "actAll", QStringLiteral("全部(&Y)"), &TF_User::btn_AllClick);
    action(actPrin, "actPrin", QStringLiteral("打印(&Z)"), &TF_User::btn_PrinClick);
    // Before the popup opens, 禁用 shows the current row's state.
    connect(grid, &DataGrid::popupAboutToShow, this, [this] {
        // With no current row, the action is shown unchecked.
        actJy->setChecked(qUser().currentRow() >= 0 && qUser().flag(QStringLiteral("u_jy")));
    });

    connect(btn_Add, &QPushButton::clicked, this, &TF_User::btn_AddClick);
    connect(btn_Modi, &QPushButton::clicked, this, &TF_User::btn_ModiClick);
    connect(btn_Dele, &QPushButton::clicked, this, &TF_User::btn_DeleClick);
    connect(btn_Search, &QPushButton::clicked, this, &TF_User::btn_SearchClick);
    connect(btn_All, &QPushButton::clicked, this, &TF_User::btn_AllClick);
    connect(btn_Prin, &QPushButton::clicked, this, &TF_User::btn_PrinClick);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSearch2, &QPushButton::clicked, this, &TF_User::btnSearch2Click);
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { btn_ModiClick(); });
}

void TF_User::FormActivate()
{
    openStaff(qUser(), false);
    // The column is shown only when csShtc is true, and this is rechecked on every activation.
    grid->setColumnVisible(QStringLiteral("ck_name"), isTrue(csShtc));
}

void TF_User::FormClose() { qUser().close(); }

void TF_User::btnSearch2Click() { grid->setFilter(RowFilter::containsAny(kStaffKeyFields, tkey->text().trimmed())); }

// 全部 reuses the quick search with an empty key instead of a separate clear.
void TF_User::btn_AllClick()
{
    tkey->clear();
    btnSearch2Click();
}

void TF_User::filterData()
{
    // If all four criteria are empty, the result is the same as 全部.
    if (strname.isEmpty() && strlxr.isEmpty() && strtele.isEmpty() && straddress.isEmpty()) {
        btn_AllClick();
        return;
    }
    RowFilter f;
    // With Or, a row matches if any condition holds. For example, strname "张" and strtele "138"
    // keep rows whose u_name or u_jm contains 张, or whose u_tele contains 138.
    f.join = RowFilter::Or;
    if (!strname.isEmpty()) {
        f.conds.append({QStringLiteral("u_name"), FilterCond::Contains, strname});
        f.conds.append({QStringLiteral("u_jm"), FilterCond::Contains, strname});
    }
    if (!strlxr.isEmpty()) f.conds.append({QStringLiteral("u_duty"), FilterCond::Contains, strlxr});
    if (!strtele.isEmpty()) f.conds.append({QStringLiteral("u_tele"), FilterCond::Contains, strtele});
    if (!straddress.isEmpty()) f.conds.append({QStringLiteral("u_address"), FilterCond::Contains, straddress});
    grid->setFilter(f);
}

void TF_User::btn_AddClick()
{
    TF_User_Add dlg(this);
    // The dialog's result is not checked here, and this window does not reload Q_User afterwards.
    dlg.showModal();
}

void TF_User::btn_ModiClick()
{
    // TF_User_Modi gets no row argument; the check only makes sure a current row exists when it
    // opens.
    if (qUser().currentRow() < 0) return;
    TF_User_Modi dlg(this);
    dlg.showModal();
}

void TF_User::btn_DeleClick()
{
    Dataset &q = qUser();
    if (grid->rowCount() == 0 || q.currentRow() < 0) return;
    // The refusal is checked before the confirmation, so staff that cannot be deleted never reach
    // the question.
    const QString refusal = staffDeleteRefusal(q.text(QStringLiteral("u_sn")), q.text(QStringLiteral("u_name")));
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    if (!Msg::yesNo(QStringLiteral("您确定要删除当前员工吗！"))) return;
    q.deleteCurrent();
}

void TF_User::btnRJyClick()
{
    Dataset &q = qUser();
    if (q.currentRow() < 0) return;
    // The edit, value and post run inside writeCurrentRow, which receives them as one action on q.
    // The checked state is stored as 1 or 0.
    writeCurrentRow(q, [&] {
        q.edit();
        q.setValue(QStringLiteral("u_jy"), actJy->isChecked() ? 1 : 0);
        q.post();
    });
}

void TF_User::btn_SearchClick()
{
    TF_User_Search dlg(this);
    dlg.showModal();
}

void TF_User::btn_PrinClick()
{
    if (grid->rowCount() == 0) return;
    // The rows the grid shows are printed; the list shows every row
    // afterwards, also when printing fails.
    struct Unfilter {
        DataGrid *grid;
        ~Unfilter() { grid->clearFilter(); }
    } unfilter{grid};
    // The grid's filtered rows are what get printed; the unfilter guard clears the filter when
    // this function returns.
    printStaffList(*grid->rows());
}
