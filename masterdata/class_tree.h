#pragma once
// The product class tree over jxc_goodsclass, shared by the product list, the
// product dialogs' class panel, the class dialogs and the import wizard: the
// classes in key order under the root "所有类别", the selected class in bold
// red, and the class commands (create, rename, delete; the list adds move).
#include "masterdata/product_classes.h"
#include "ui/query_form/query_form.h"

#include <QTreeWidget>

class QAction;
class QMenu;

class ClassTree : public QTreeWidget {
    Q_OBJECT
public:
    enum class Place { List, Dialog, ReadOnly };
    explicit ClassTree(Place place, QWidget *parent = nullptr);

    // Reads the classes again and selects the class of that key (the root when absent).
    void reload(int selectKey = -1);
    GoodsClass selected() const;
    bool selectKey(int key);
    bool selectSn(const QString &sn);
    // The first node (tree order) named so, selected and expanded; false when none.
    bool selectName(const QString &name);

    // The commands (also from the menu).
    void createClass();
    void renameSelected(const QString &name);
    void deleteSelected();
    // The list's class search: the first class whose initials or name start
    // with the text (the root left out); selects it or, when none, the root.
    void searchClass(const QString &text);

    QMenu *menu() const { return m_menu; }
    QAction *actCreate, *actRename, *actDelete, *actMove = nullptr;

signals:
    void classChosen(const GoodsClass &c); // a click (or a selection made here)
    void renamed();
    void moveRequested();

private:
    void styleSelection(QTreeWidgetItem *now, QTreeWidgetItem *before);
    void updateMenu();
    QTreeWidgetItem *itemOfKey(int key) const;
    QMenu *m_menu;
    Place m_place;
    bool m_loading = false;
};

// A read-only class tree for the class panel of a query window
// (QueryForm::setClassSource): the root reads as code "".
QueryClassSource queryClassSource(QWidget *parent);
