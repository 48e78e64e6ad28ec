#include "purchase/tf_cgjh_add.h"
#include "books/doc_kinds.h"
#include "masterdata/class_tree.h"
#include "purchase/receipts.h"
#include "purchase/tf_cgjh_sele.h"
#include "ui/form_registry.h"

#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {
// The received quantity of the copied lines follows the quantity unless
// goods are received separately (cs_sprk), read when the picker confirms.
const PickerStyle kStyle{"F_Cgjh_Add", "增加商品(采购进货)", cart::Rounding::TwoStep, true, "CJ", true};
} // namespace

TF_Cgjh_Add::TF_Cgjh_Add(QWidget *parent) : TF_Cgjh_Add(*docKind(QStringLiteral("CJ")), kStyle, parent) {}

TF_Cgjh_Add::TF_Cgjh_Add(const DocKind &kind, const PickerStyle &style, QWidget *parent) : ClassTreePicker(kind, style, parent) {}

void TF_Cgjh_Add::reloadClasses()
{
    {
        const QSignalBlocker quiet(DBTreeView);
        DBTreeView->reload();
        // The root class is not listed: its sub-classes stand at the top.
        for (int i = DBTreeView->topLevelItemCount() - 1; i >= 0; --i) {
            DBTreeView->setCurrentItem(DBTreeView->topLevelItem(i));
            if (!DBTreeView->selected().isRoot()) continue;
            DBTreeView->setCurrentItem(nullptr);
            QTreeWidgetItem *root = DBTreeView->takeTopLevelItem(i);
            DBTreeView->insertTopLevelItems(i, root->takeChildren());
            delete root;
        }
        DBTreeView->setCurrentItem(nullptr);
        DBTreeView->expandAll();
    }
    // The first class without sub-classes, in tree order.
    selectFirstLeaf(DBTreeView);
}

void TF_Cgjh_Add::editNewLine(const QString &gSn)
{
    LineTarget t = cartLineTarget(LineEditMode::CartAdd, gSn);
    t.qty = tsl->value();
    TF_Cgjh_Sele dlg(t, this);
    dlg.showModal();
}

void TF_Cgjh_Add::editCartLine(qint64 id, const QString &gSn)
{
    TF_Cgjh_Sele dlg(cartLineTarget(LineEditMode::CartModi, gSn, id), this);
    dlg.showModal();
}

QString TF_Cgjh_Add::newProduct()
{
    if (!formRegistered(QStringLiteral("TF_Spxxgl_Add"))) return QString();
    return openForm(QStringLiteral("TF_Spxxgl_Add"), this, target().saved ? QStringLiteral("cgjhsh") : QStringLiteral("cgjh"))
        .toString();
}

bool TF_Cgjh_Add::canAddProduct() const { return formRegistered(QStringLiteral("TF_Spxxgl_Add")); }

