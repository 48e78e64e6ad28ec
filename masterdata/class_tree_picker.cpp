/*
 * Puts a read-only ClassTree beside the document goods picker as its class panel. A chosen class
 * reloads the goods only while the picker's page at index 1 shows. reloadClasses rebuilds the tree
 * and selects its first leaf in tree order, and selectedClassSn reports that class's code, or an
 * empty string when no item is current.
 */
#include "masterdata/class_tree_picker.h"
#include "masterdata/class_tree.h"

#include <QTabWidget>
#include <QTreeWidgetItemIterator>

ClassTreePicker::ClassTreePicker(const DocKind &kind, const PickerStyle &style, QWidget *parent)
    : DocGoodsPicker(kind, style, parent)
{
    DBTreeView = new ClassTree(ClassTree::Place::ReadOnly);
    DBTreeView->setObjectName(QStringLiteral("DBTreeView"));
    DBTreeView->setMinimumWidth(160);
    DBTreeView->setMaximumWidth(220);
    setClassPanel(DBTreeView);
    connect(DBTreeView, &ClassTree::classChosen, this, [this] {
        // On other pages, the choice only waits until goods are loaded later.
        if (cxPage->currentIndex() == 1) loadGoods();
    });
}

void ClassTreePicker::reloadClasses()
{
    DBTreeView->reload();
    DBTreeView->expandAll();
    // Tree order is depth-first from the top, so the first childless item is the deepest first
    // branch.
    for (QTreeWidgetItemIterator it(DBTreeView); *it; ++it)
        if ((*it)->childCount() == 0) {
            DBTreeView->setCurrentItem(*it);
            break;
        }
}

QString ClassTreePicker::selectedClassSn() const { return DBTreeView->currentItem() ? DBTreeView->selected().sn : QString(); }
