#pragma once
// "增加银行账户": a new account with its opening amount and date.
#include "ui/form.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

class TF_Yhzh_Add : public HvForm {
    Q_OBJECT
public:
    explicit TF_Yhzh_Add(QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOkClick();

    QLineEdit *ttype, *tname, *tje, *tnote;
    QDateEdit *dateQc;
    QPushButton *btnOk, *btnExit;
};
