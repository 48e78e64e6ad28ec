/*
 * Lists the account sets from jxc_xtzt through the dbZT connection. The list opens on activation,
 * and it closes along with the registry connection when the form closes. Add, modify and delete
 * work on the id of the current row, through dialogs or account_sets functions, and then reload
 * the list by calling FormActivate. Backup and restore, reached from the menu on the backup
 * button, also act on the current id, but no reload follows them. Every action that needs a row
 * returns at once when no row is current.
 */
#include "shell/tf_ztgl.h"
#include "books/account_sets.h"
#include "books/data_module.h"
#include "shell/tf_ztgl_add.h"
#include "shell/tf_ztgl_backup.h"
#include "shell/tf_ztgl_modi.h"
#include "shell/tf_ztgl_restore.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/msg_box.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
struct ListColumn {
    const char *field, *caption;
    int width;
    bool check;
};
const ListColumn kColumns[] = {
    {"zt_sn", "编号", 80, false},        {"zt_name", "帐套名称", 180, false}, {"zt_default", "默认帐套", 70, true},
    {"zt_forbid", "是否禁用", 70, true}, {"zt_note", "备注", 200, false},
};
} // namespace

// The dataset has the form as parent, so it lives as long as the form.
TF_Ztgl::TF_Ztgl(QWidget *parent) : HvForm(parent), m_list(new Dataset(QStringLiteral("QueryXtzt"), this))
{
    setObjectName(QStringLiteral("F_Ztgl"));
    setWindowTitle(QStringLiteral("帐套管理"));
    resize(680, 420);
    // The connection is set again in FormActivate, after connectRegistryDb has run.
    m_list->setConnection(&dbZT());
    auto *lay = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    btnAdd = addButton(this, bar, "btnAdd", QStringLiteral("增加"));
    btnModi = addButton(this, bar, "btnModi", QStringLiteral("修改"));
    btnDele = addButton(this, bar, "btnDele", QStringLiteral("删除"));
    btnBackup = new QToolButton(this);
    btnBackup->setObjectName(QStringLiteral("btnBackup"));
    btnBackup->setText(QStringLiteral("备份恢复"));
    btnBackup->setPopupMode(QToolButton::InstantPopup);
    PopupMenu1 = new QMenu(btnBackup);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(QStringLiteral("备份帐套数据到文件(&Y)"), this, &TF_Ztgl::backupClick)
        ->setObjectName(QStringLiteral("N1"));
    PopupMenu1->addAction(QStringLiteral("从帐套备份文件恢复数据(&Z)"), this, &TF_Ztgl::restoreClick)
        ->setObjectName(QStringLiteral("N2"));
    btnBackup->setMenu(PopupMenu1);
    bar->addWidget(btnBackup);
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出"));
    bar->addStretch();
    lay->addLayout(bar);
    grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setDataset(m_list);
    for (const ListColumn &c : kColumns) {
        auto &col = grid->addColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width);
        col.check = c.check;
        if (QLatin1String(c.field) == QLatin1String("zt_sn")) {
            // Only zt_sn gets the count footer, which shows how many account sets are listed.
            col.footer = GridColumn::Summary::Count;
            col.footerPrefix = QStringLiteral("记录数:");
        }
    }
    grid->addColumn(QStringLiteral("id"), QStringLiteral("id")).visible = false;
    grid->columnsChanged();
    lay->addWidget(grid);
    bindKey(Qt::Key_Escape, btnExit);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Ztgl::btnAddClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Ztgl::btnModiClick);
    connect(btnDele, &QPushButton::clicked, this, &TF_Ztgl::btnDeleClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid, &DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
}

void TF_Ztgl::FormActivate()
{
    // The handlers use FormActivate as their reload, so each reload reconnects to the registry
    // before it queries.
    connectRegistryDb();
    m_list->setConnection(&dbZT());
    m_list->open(QStringLiteral("select * from jxc_xtzt order by id"));
}

void TF_Ztgl::FormClose()
{
    m_list->close();
    disconnectRegistryDb();
}

// Returns an empty id when no row is current, which every caller treats as nothing to do.
QString TF_Ztgl::currentId() const { return m_list->currentRow() < 0 ? QString() : m_list->text(QStringLiteral("id")); }

void TF_Ztgl::btnAddClick()
{
    TF_Ztgl_Add dlg(this);
    dlg.showModal();
    // The list reloads after the dialog whether or not a set was added.
    FormActivate();
}

void TF_Ztgl::btnModiClick()
{
    const QString id = currentId();
    if (id.isEmpty()) return;
    TF_Ztgl_Modi dlg(id, this);
    dlg.showModal();
    // ensureDefaultSet runs after every modify dialog, whatever its outcome, before the list
    // reloads.
    ensureDefaultSet();
    FormActivate();
}

void TF_Ztgl::btnDeleClick()
{
    const QString id = currentId();
    if (id.isEmpty()) return;
    // A BookCopyError thrown by the check or the delete shows its reason and still reloads. A
    // refusal or a No answer returns before the reload.
    try {
        const QString refusal = deleteSetRefusal(id);
        if (!refusal.isEmpty()) {
            Msg::info(refusal);
            return;
        }
        if (!Msg::yesNo(QStringLiteral("删除帐套后，该帐套所包含的数据也将一起被删除"
                                       "，\r\n\r\n确定要删除所选的帐套信息吗？")))
            return;
        deleteAccountSet(id);
    } catch (const BookCopyError &e) {
        Msg::info(e.reason());
    }
    FormActivate();
}

void TF_Ztgl::backupClick()
{
    const QString id = currentId();
    if (id.isEmpty()) return;
    TF_Ztgl_BackUp dlg(id, this);
    dlg.showModal();
}

void TF_Ztgl::restoreClick()
{
    const QString id = currentId();
    if (id.isEmpty()) return;
    // The refusal is checked before the dialog opens, so a refused restore never shows the dialog.
    const QString refusal = restoreSetRefusal(id);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    TF_Ztgl_Restore dlg(id, this);
    dlg.showModal();
}
