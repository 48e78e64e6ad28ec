#pragma once
// "增加操作员" (and, as TF_Admin_Modi, "修改操作员"): name, role, password
// twice, round-off limit.
#include "ui/form.h"

class KeyedCombo;
class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

class TF_Admin_Add : public HvForm {
    Q_OBJECT
public:
    explicit TF_Admin_Add(QWidget *parent = nullptr);
    void FormActivate() override;
    virtual void saveValue();

    QLineEdit *tname, *tpwd1, *tpwd2;
    KeyedCombo *comRole;
    QDoubleSpinBox *tzreoje;
    QCheckBox *chkPos, *chkJy;
    QPushButton *btnOK, *btnExit;

protected:
    void fillRoles();
};
