/*
 * Operator list form: a grid bound to the shared dataset named Q_Admin, which FormActivate opens
 * on operators joined with their roles and FormClose closes. Search narrows the grid in place. Add
 * and modify open TF_Admin_Add and TF_Admin_Modi modally. Add, modify, delete and paste refresh
 * that same dataset once their work has run. Copy keeps one operator in m_copied until the next
 * activation, and the popup's paste entry is enabled only while one is held.
 */
#include "shell/tf_admin.h"
#include "base/text_safe.h"
#include "shell/tf_admin_add.h"
#include "shell/tf_admin_modi.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// Looked up by name on each call, so the grid, the open and close, and each refresh all go through
// the one dataset dmSet holds under that name.
Dataset &qAdmin() { return dmSet(QStringLiteral("Q_Admin")); }

struct ListColumn {
    const char *field, *caption;
    int width;
};
// Grid columns in display order. The constructor's loop matches on field to give a_sn the count
// footer, a_jy the check box and a_zreoje the two-decimal format.
const ListColumn kColumns[] = {
    {"a_sn", "编号", 80}, {"a_name", "用户名称", 140}, {"r_name", "所属角色", 140}, {"a_zreoje", "最多抹零金额", 100},
    {"a_jy", "停用", 60},
};
} // namespace

TF_Admin::TF_Admin(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Admin"));
    setWindowTitle(QStringLiteral("操作员设置"));
    resize(640, 440);
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("请输入操作员的相关信息进行查询："), this));
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    dropTypedChars(tkey);
    top->addWidget(tkey);
    btnSearch = addButton(this, top, "btnSearch", QStringLiteral("查询(F2)"));
    lay->addLayout(top);
    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(&qAdmin());
    for (const ListColumn &c : kColumns) {
        auto &col = grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width);
        if (QLatin1String(c.field) == QLatin1String("a_sn")) {
            col.footer = GridColumn::Summary::Count;
            col.footerPrefix = QStringLiteral("数量：");
        }
        if (QLatin1String(c.field) == QLatin1String("a_jy")) col.check = true;
        if (QLatin1String(c.field) == QLatin1String("a_zreoje")) col.displayFormat = QStringLiteral("0.00");
    }
    // Called once, after the loop has set every column's footer, check and format.
    grid->columnsChanged();
    lay->addWidget(grid);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnAdd = addButton(this, bar, "btnAdd", QStringLiteral("增加"));
    btnModi = addButton(this, bar, "btnModi", QStringLiteral("修改"));
    btnDele = addButton(this, bar, "btnDele", QStringLiteral("删除"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出"));
    lay->addLayout(bar);
    // The entries go on the grid's own popup menu; the letter after & is each entry's accelerator.
    QMenu *menu = grid->popupMenu();
    menu->addAction(QStringLiteral("增加(&V)"), this, &TF_Admin::btnAddClick);
    menu->addAction(QStringLiteral("修改(&W)"), this, &TF_Admin::btnModiClick);
    menu->addAction(QStringLiteral("删除(&X)"), this, &TF_Admin::btnDeleClick);
    menu->addAction(QStringLiteral("复制操作员(&Y)"), this, &TF_Admin::copyClick);
    actPaste = menu->addAction(QStringLiteral("粘贴操作员(&Z)"), this, &TF_Admin::pasteClick);
    actPaste->setObjectName(QStringLiteral("actPaste"));
    // Re-evaluated each time the popup is about to show, so paste stays disabled until copy has
    // stored an operator, and again after FormActivate clears it.
    connect(grid, &DataGrid::popupAboutToShow, this, [this] { actPaste->setEnabled(m_copied.has_value()); });
    bindKey(Qt::Key_Escape, btnExit);
    connect(btnSearch, &QPushButton::clicked, this, &TF_Admin::btnSearchClick);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Admin::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Admin::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Admin::btnDeleClick);
    // Exit, and Esc through the bindKey above, reject the dialog.
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // A double-clicked row is edited as with the Modify button, which works on the dataset's
    // current row, not on the clicked index.
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
}

void TF_Admin::FormActivate()
{
    // The comma join keeps only operators whose r_sn matches a role, so an operator without a role
    // is not listed; rows sort by a_jyt, then id.
    qAdmin().open(
        QStringLiteral("select a.*,b.r_name from jxc_admin a,jxc_role b where a.r_sn=b.r_sn order by a.a_jyt,a.id"));
    qAdmin().setTable(QStringLiteral("jxc_admin"));
    // A copy taken during an earlier showing is dropped, so paste starts disabled.
    m_copied.reset();
}

void TF_Admin::FormClose() { qAdmin().close(); }

void TF_Admin::btnSearchClick()
{
    // The trimmed key is passed through sqlSafe and matched against either the name or the number
    // column.
    grid->setFilter(
        RowFilter::containsAny({QStringLiteral("a_name"), QStringLiteral("a_sn")}, sqlSafe(tkey->text().trimmed())));
}

void TF_Admin::btnAddClick()
{
    TF_Admin_Add dlg(this);
    dlg.showModal();
    // Refreshed whether the dialog was accepted or cancelled.
    qAdmin().refresh();
}

void TF_Admin::btnModiClick()
{
    // With no current row there is nothing to edit; the dialog is keyed by the row's id.
    if (qAdmin().currentRow() < 0) return;
    TF_Admin_Modi dlg(qAdmin().text(QStringLiteral("id")), this);
    dlg.showModal();
    qAdmin().refresh();
}

void TF_Admin::btnDeleClick()
{
    Dataset &q = qAdmin();
    if (q.currentRow() < 0) return;
    const QString sn = q.text(QStringLiteral("a_sn"));
    // operatorDeleteRefusal decides from number and name whether this operator may go. A non-empty
    // text is shown as the reason, and nothing else happens, not even the confirmation.
    const QString refusal = operatorDeleteRefusal(sn, q.text(QStringLiteral("a_name")));
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    if (!Msg::yesNo(QStringLiteral("您确定要删除当前操作员吗！"))) return;
    // A non-empty return is a message from the delete; the list is refreshed after it either way.
    const QString again = deleteOperator(sn);
    if (!again.isEmpty()) Msg::info(again);
    q.refresh();
}

void TF_Admin::copyClick()
{
    if (qAdmin().currentRow() < 0) return;
    // The copy is taken from the stored row by its id and replaces any earlier copy.
    m_copied = copyOperator(qAdmin().text(QStringLiteral("id")));
}

void TF_Admin::pasteClick()
{
    if (!m_copied) return;
    QString refusal;
    // The held copy is kept after pasting, so it can be pasted again; a refusal is shown and the
    // list is still refreshed.
    pasteOperator(*m_copied, &refusal);
    if (!refusal.isEmpty()) Msg::info(refusal);
    qAdmin().refresh();
}
