/*
 * Warehouse list over the named dataset Q_Ckxx, which the add, modify and search dialogs fetch by
 * the same name, so what they do shows in this grid. Buttons, popup actions and a grid
 * double-click all call the same slots. FormActivate clears the key and searches again, and
 * FormClose closes the dataset. A delete first asks warehouseDeleteRefusal, then the user, then
 * calls deleteWarehouse, and shows any message that call returns.
 */
#include "masterdata/tf_ckgl.h"
#include "masterdata/tf_ckgl_add.h"
#include "masterdata/tf_ckgl_modi.h"
#include "masterdata/tf_ckgl_search.h"
#include "masterdata/warehouses.h"
#include "ui/data_grid.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
Dataset &qCkxx() { return dmSet(QStringLiteral("Q_Ckxx")); }
} // namespace

TF_Ckgl::TF_Ckgl(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Ckgl"));
    setWindowTitle(QStringLiteral("仓库管理"));
    resize(900, 520);
    auto *lay = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    auto button = [this, bar](QPushButton *&b, const char *name, const QString &text) { b = addButton(this, bar, name, text); };
    button(btnAdd, "btnAdd", QStringLiteral("增加"));
    button(btnModi, "btnModi", QStringLiteral("修改"));
    button(btnDele, "btnDele", QStringLiteral("删除"));
    button(btnSearch, "btnSearch", QStringLiteral("查找"));
    button(btnPrin, "btnPrin", QStringLiteral("打印"));
    button(btnExit, "btnExit", QStringLiteral("退出"));
    bar->addStretch();
    lay->addLayout(bar);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("请输入仓库的相关信息进行查询："), this));
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    dropTypedChars(tkey);
    searchRow->addWidget(tkey, 1);
    btnSearch2 = addButton(this, searchRow, "btnSearch2", QStringLiteral("查询(F2)"));
    lay->addLayout(searchRow);

    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(&qCkxx());
    auto &name = grid->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 120);
    // The name column's footer counts the rows, shown after "合计:".
    name.footer = GridColumn::Summary::Count;
    name.footerPrefix = QStringLiteral("合计:");
    grid->addColumn(QStringLiteral("ck_fzr"), QStringLiteral("负责人"), 80);
    grid->addColumn(QStringLiteral("ck_aname"), QStringLiteral("操作员"), 140);
    grid->addColumn(QStringLiteral("ck_tele"), QStringLiteral("联系电话"), 100);
    grid->addColumn(QStringLiteral("ck_address"), QStringLiteral("仓库地址"), 140);
    // The default flag is shown as a check box, not as text.
    grid->addColumn(QStringLiteral("ck_default"), QStringLiteral("默认仓库"), 60).check = true;
    grid->addColumn(QStringLiteral("ck_sn"), QStringLiteral("仓库编号"), 70);
    grid->addColumn(QStringLiteral("ck_note"), QStringLiteral("备注"), 120);
    // These columns are in the grid but hidden; each uses its column name as its caption.
    for (const char *hidden : {"id", "ck_jm", "ck_pos", "ck_asn"})
        grid->addColumn(QLatin1String(hidden), QLatin1String(hidden)).visible = false;
    // Called once, after the last addColumn.
    grid->columnsChanged();
    lay->addWidget(grid);

    QMenu *menu = grid->popupMenu();
    // Creates a popup entry with an object name and connects it to the same slot as its button.
    // actAll is the only entry without a button.
    auto action = [this, menu](QAction *&a, const char *objName, const QString &text, void (TF_Ckgl::*slot)()) {
        a = menu->addAction(text);
        a->setObjectName(QLatin1String(objName));
        connect(a, &QAction::triggered, this, slot);
    };
    action(actAdd, "actAdd", QStringLiteral("增加(&T)"), &TF_Ckgl::btnAddClick);
    action(actModi, "actModi", QStringLiteral("修改(&V)"), &TF_Ckgl::btnModiClick);
    action(actDele, "actDele", QStringLiteral("删除(&W)"), &TF_Ckgl::btnDeleClick);
    action(actSearch, "actSearch", QStringLiteral("查找(&X)"), &TF_Ckgl::btnSearchClick);
    action(actAll, "actAll", QStringLiteral("全部(&Y)"), &TF_Ckgl::btnAllClick);
    action(actPrin, "actPrin", QStringLiteral("打印(&Z)"), &TF_Ckgl::btnPrinClick);

    connect(btnAdd, &QPushButton::clicked, this, &TF_Ckgl::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Ckgl::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Ckgl::btnDeleClick);
    connect(btnSearch, &QPushButton::clicked, this, &TF_Ckgl::btnSearchClick);
    connect(btnPrin, &QPushButton::clicked, this, &TF_Ckgl::btnPrinClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSearch2, &QPushButton::clicked, this, &TF_Ckgl::btnSearch2Click);
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
}

void TF_Ckgl::FormActivate()
{
    tkey->clear();
    btnSearch2Click();
}

void TF_Ckgl::FormClose() { qCkxx().close(); }

// FormActivate and btnAllClick both call this with the key box cleared.
void TF_Ckgl::btnSearch2Click() { searchWarehouses(qCkxx(), tkey->text()); }

void TF_Ckgl::btnAllClick()
{
    tkey->clear();
    btnSearch2Click();
}

void TF_Ckgl::btnAddClick()
{
    TF_Ckgl_Add dlg(this);
    dlg.showModal();
}

void TF_Ckgl::btnModiClick()
{
    // This does nothing when the grid is empty or no row is current.
    if (grid->rowCount() == 0 || qCkxx().currentRow() < 0) return;
    // The dialog gets the warehouse code ck_sn of the current row, not the row itself.
    TF_Ckgl_Modi dlg(qCkxx().text(QStringLiteral("ck_sn")), this);
    dlg.showModal();
}

void TF_Ckgl::btnSearchClick()
{
    TF_Ckgl_Search dlg(this);
    dlg.showModal();
    // The search dialog has reopened the list by its own fields, so the key box is cleared and no
    // longer shows a key the list was not searched by.
    tkey->clear();
}

void TF_Ckgl::btnDeleClick()
{
    Dataset &q = qCkxx();
    if (grid->rowCount() == 0 || q.currentRow() < 0) return;
    const QString code = q.text(QStringLiteral("ck_sn"));
    // The refusal is checked before the question, so the user is never asked to confirm a delete
    // that is refused.
    const QString refusal = warehouseDeleteRefusal(code);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    if (!Msg::yesNo(kCkDeleteQuestion)) return;
    // A non-empty return from deleteWarehouse is a message to show after the confirmation.
    const QString late = deleteWarehouse(q, code);
    if (!late.isEmpty()) Msg::info(late);
}

void TF_Ckgl::btnPrinClick()
{
    // Printing is skipped when the grid has no rows.
    if (grid->rowCount() == 0) return;
    printWarehouses(qCkxx());
}
