#pragma once
// The common layout of the customer add and modify dialogs.
#include "masterdata/customers.h"
#include "ui/form.h"

class KeyedCombo;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class ZonePanel;

class CustomerDialog : public HvForm {
    Q_OBJECT
public:
    CustomerDialog(const QString &caption, QWidget *parent);
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void FormClose() override;
    void btnTypeClick();

    QLineEdit *kh_name, *kh_lxr, *kh_tele, *kh_address, *kh_note, *kh_lwje, *kh_xkzh, *kh_zczh, *tZone;
    KeyedCombo *comType, *comCk;
    QLabel *Lck;
    QPushButton *btnType, *btnZone, *btnOK, *btnCancel;
    QTreeWidget *chkTree;
    QCheckBox *chkDefault, *chkForbid;
    ZonePanel *cxPanelZone;

protected:
    // Fills the level and warehouse lists and the staff tree, resets the region panel.
    void prepare();
    void fillLevels();
    CustomerEntry entry() const;
    // After a refused save: the lists drop what was deleted meanwhile.
    void followRefusal(const QString &text);
    // The level a customer of this dialog keeps when the level list is used
    // (modify: a customer of level "1000" keeps it).
    virtual bool levelLocked() const { return false; }
    // Stored values kept when the combo does not hold them.
    QString m_keptCkSn, m_keptCkName, m_keptKtSn, m_keptKtName;
};
