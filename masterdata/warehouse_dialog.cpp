/*
 * Builds the shared body of the warehouse add and modify dialogs. It has text fields, default
 * check boxes and a tree with one root whose checkable children are the operators. fillTree fills
 * the tree, tickedOperators reads it back, and entry() gathers everything into a WarehouseEntry
 * that entryAccepted checks before a subclass saves.
 */
#include "masterdata/warehouse_dialog.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

WarehouseDialog::WarehouseDialog(const QString &caption, const QString &treeRoot, QWidget *parent) : HvForm(parent)
{
    setWindowTitle(caption);
    resize(560, 360);
    // Enter moves to the next field.
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    lay->addLayout(body);
    auto *form = new QFormLayout;
    body->addLayout(form, 3);
    auto mk = [this](const char *name, int len) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(len);
        return e;
    };
    tname = mk("tname", 32);
    tfzr = mk("tfzr", 16);
    ttele = mk("ttele", 32);
    taddress = mk("taddress", 32);
    tnote = mk("tnote", 64);
    form->addRow(QStringLiteral("仓库名称："), tname);
    form->addRow(QStringLiteral("负  责  人："), tfzr);
    form->addRow(QStringLiteral("联系电话："), ttele);
    form->addRow(QStringLiteral("仓库地址："), taddress);
    form->addRow(QStringLiteral("备        注："), tnote);
    chkDefault = new QCheckBox(QStringLiteral("默认仓库"), this);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    form->addRow(QString(), chkDefault);
    // chkPos is hidden and not placed in the form, yet entry() still reads it. It only changes
    // through code.
    chkPos = new QCheckBox(QStringLiteral("默认POS仓库"), this);
    chkPos->setObjectName(QStringLiteral("chkPos"));
    chkPos->setVisible(false);
    tree = new QTreeWidget(this);
    tree->setObjectName(QStringLiteral("tree"));
    tree->setHeaderHidden(true);
    auto *root = new QTreeWidgetItem(tree, {treeRoot});
    // The auto-tristate root shows whether all, some or none of its children are ticked.
    root->setFlags(root->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    root->setCheckState(0, Qt::Unchecked);
    body->addWidget(tree, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = addButton(this, buttons, "btnOK", QStringLiteral("保存(F5)"));
    btnCancel = addButton(this, buttons, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(buttons);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void WarehouseDialog::fillTree(const QString &ticked)
{
    QTreeWidgetItem *root = tree->topLevelItem(0);
    // Removes and deletes the old children first, so a second fill does not list operators twice.
    qDeleteAll(root->takeChildren());
    for (const QString &name : warehouseOperatorNames()) {
        auto *item = new QTreeWidgetItem(root, {name});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // For example, with ticked "A,B," the operator B is ticked and C is not.
        item->setCheckState(0, nameListed(ticked, name) ? Qt::Checked : Qt::Unchecked);
    }
    tree->expandAll();
}

// Only the first child with that exact text is changed.
bool WarehouseDialog::setOperatorTicked(const QString &name, bool on)
{
    QTreeWidgetItem *root = tree->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0) == name) {
            root->child(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
            return true;
        }
    return false;
}

QStringList WarehouseDialog::tickedOperators() const
{
    QStringList names;
    QTreeWidgetItem *root = tree->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->checkState(0) == Qt::Checked) names << root->child(i)->text(0);
    return names;
}

WarehouseEntry WarehouseDialog::entry() const
{
    WarehouseEntry e;
    // The texts are taken as typed. The save functions in warehouses.cpp trim them.
    e.name = tname->text();
    e.fzr = tfzr->text();
    e.tele = ttele->text();
    e.address = taddress->text();
    e.note = tnote->text();
    e.operators = tickedOperators();
    e.isDefault = chkDefault->isChecked();
    e.pos = chkPos->isChecked();
    return e;
}

bool WarehouseDialog::entryAccepted(const WarehouseEntry &e)
{
    const QString refusal = warehouseEntryRefusal(e);
    // An empty refusal means the entry passes, and then no message is shown.
    if (refusal.isEmpty()) return true;
    Msg::info(refusal);
    return false;
}
