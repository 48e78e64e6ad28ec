#pragma once
// The common layout of the warehouse add and modify dialogs: the fields, the
// default flags and the operator tree.
#include "masterdata/warehouses.h"
#include "ui/form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class WarehouseDialog : public HvForm {
    Q_OBJECT
public:
    WarehouseDialog(const QString &caption, const QString &treeRoot, QWidget *parent = nullptr);

    // Ticks or unticks the operator of that name; false when the tree has none.
    bool setOperatorTicked(const QString &name, bool on);
    QStringList tickedOperators() const;

    QLineEdit *tname, *tfzr, *ttele, *taddress, *tnote;
    QCheckBox *chkDefault, *chkPos;
    QTreeWidget *tree;
    QPushButton *btnOK, *btnCancel;

protected:
    // Fills the tree with every operator; those listed in `ticked` (a
    // comma-terminated name list) are ticked.
    void fillTree(const QString &ticked);
    WarehouseEntry entry() const;
    // Shows the refusal of the entry; true when it may be saved.
    bool entryAccepted(const WarehouseEntry &e);
};
