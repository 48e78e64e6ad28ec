/*
 * Edits one role's name and rights. setChkTree builds a two-level check tree from rightsTree. Each
 * group's children map to the characters of one string column, named by the group's module, where
 * '1' means checked. FormActivate checks everything for a new role, or loads the row's name,
 * rights and stamp for an existing one. btnOKClick rebuilds the strings from the tree and passes
 * them with that stamp to saveRole.
 */
#include "shell/tf_role_add.h"
#include "books/row_stamp.h"
#include "books/data_module.h"
#include "books/roles.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TF_Role_Add::TF_Role_Add(const QString &id, QWidget *parent) : HvForm(parent), m_id(id)
{
    setObjectName(QStringLiteral("F_Role_Add"));
    setWindowTitle(QStringLiteral("增加角色"));
    resize(420, 560);
    auto *lay = new QVBoxLayout(this);
    auto *info = new QGroupBox(QStringLiteral("角色信息"), this);
    auto *il = new QHBoxLayout(info);
    il->addWidget(new QLabel(QStringLiteral("角色名称："), info));
    tname = new QLineEdit(info);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setMaxLength(16);
    il->addWidget(tname);
    lay->addWidget(info);
    auto *rights = new QGroupBox(QStringLiteral("操作权限"), this);
    auto *rl = new QVBoxLayout(rights);
    chkTree = new QTreeWidget(rights);
    chkTree->setObjectName(QStringLiteral("chkTree"));
    chkTree->setHeaderHidden(true);
    rl->addWidget(chkTree);
    lay->addWidget(rights, 1);
    auto *bar = new QHBoxLayout;
    chkAll = new QCheckBox(QStringLiteral("全选"), this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    bar->addWidget(chkAll);
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("取消(Esc)"));
    lay->addLayout(bar);
    connect(chkAll, &QCheckBox::clicked, this, &TF_Role_Add::checkAll);
    connect(btnOK, &QPushButton::clicked, this, &TF_Role_Add::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Role_Add::setChkTree()
{
    // Cleared first so repeated activations do not append a second copy of the tree.
    chkTree->clear();
    for (const RightsGroup &g : rightsTree()) {
        auto *group = new QTreeWidgetItem(chkTree, {QString::fromUtf8(g.caption)});
        // a group's box checks or clears its rights and shows theirs
        group->setFlags(group->flags() | Qt::ItemIsAutoTristate);
        group->setCheckState(0, Qt::Unchecked);
        for (const char *r : g.rights) {
            auto *child = new QTreeWidgetItem(group, {QString::fromUtf8(r)});
            child->setCheckState(0, Qt::Unchecked);
        }
    }
    chkTree->expandAll();
}

void TF_Role_Add::checkAll(bool on)
{
    const Qt::CheckState s = on ? Qt::Checked : Qt::Unchecked;
    // Only children are set. The group boxes follow them through the auto-tristate flag set in
    // setChkTree.
    for (int g = 0; g < chkTree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = chkTree->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) group->child(i)->setCheckState(0, s);
    }
}

void TF_Role_Add::FormActivate()
{
    tname->clear();
    setChkTree();
    if (m_id.isEmpty()) {
        // A new role starts with every right checked.
        chkAll->setChecked(true);
        checkAll(true);
    } else {
        chkAll->setChecked(false);
        // The stamp is read when the row is loaded and returned to saveRole, whose
        // kRowChangedElsewhere refusal is handled in btnOKClick.
        m_seen = roleStamp(m_id);
        const ResultSet rs = openSelect(QStringLiteral("select * from jxc_role where id=?"), {m_id});
        // If the row no longer exists, the name stays empty and every right stays unchecked.
        if (!rs.isEmpty()) {
            tname->setText(rs.text(0, QStringLiteral("r_name")));
            const auto &tree = rightsTree();
            for (int g = 0; g < chkTree->topLevelItemCount(); ++g) {
                // Top-level item g and entry g of rightsTree are the same group, because
                // setChkTree built the tree in that order; character i of the column belongs to
                // child i. For example, "101" checks the first and third rights and clears the
                // second. A string shorter than the group leaves the remaining rights unchecked,
                // because mid past the end returns an empty string.
                const QString s = rs.text(0, QLatin1String(tree[size_t(g)].module));
                QTreeWidgetItem *group = chkTree->topLevelItem(g);
                for (int i = 0; i < group->childCount(); ++i)
                    group->child(i)->setCheckState(0, s.mid(i, 1) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
            }
        }
    }
    tname->setFocus();
}

void TF_Role_Add::btnOKClick()
{
    RoleRights rights;
    const auto &tree = rightsTree();
    for (int g = 0; g < chkTree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = chkTree->topLevelItem(g);
        QString s;
        for (int i = 0; i < group->childCount(); ++i)
            s += group->child(i)->checkState(0) == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
        rights.insert(QLatin1String(tree[size_t(g)].module), s);
    }
    const QString refusal = saveRole(m_id, tname->text(), rights, m_seen);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        // Any other refusal keeps the dialog open so the input can be corrected.
        if (refusal == kRowChangedElsewhere) reject(); // to be opened again on the stored row
        return;
    }
    accept();
}
