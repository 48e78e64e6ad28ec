#pragma once
// "修改密码": the signed-in operator changes his own password.
#include "ui/form.h"

class QLineEdit;
class QPushButton;

class TF_PwdModi : public HvForm {
    Q_OBJECT
public:
    explicit TF_PwdModi(QWidget *parent = nullptr);
    void FormActivate() override;
    void btnSaveClick();

    QLineEdit *tname, *tpwd, *tpwd1, *tpwd2;
    QPushButton *btnSave, *btnExit;
};

extern TF_PwdModi *F_PwdModi;
