#pragma once
// The common layout of the staff add and modify dialogs.
#include "masterdata/staff.h"
#include "ui/form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class KeyedCombo;
class QComboBox;

class StaffDialog : public HvForm {
    Q_OBJECT
public:
    explicit StaffDialog(const QString &caption, QWidget *parent = nullptr);

    QLineEdit *tname, *tduty, *ttc, *tzdlr, *ttele, *taddress, *tnote;
    QComboBox *comTcfs;
    QCheckBox *chkCg, *chkXs, *chkKc, *chkJy;
    QLabel *lblCk;
    KeyedCombo *comCk;
    QPushButton *btnOK, *btnCancel;

protected:
    // Fills the warehouse list by the operators' warehouse binding.
    void fillWarehouses();
    StaffEntry entry() const;
    void comTcfsChange();
    // Keeps the stored warehouse when the list does not hold it.
    QString m_keptCkSn, m_keptCkName;
};
