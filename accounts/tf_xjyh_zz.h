#pragma once
// "转账": money moved from one account to another, two pending rows under one
// XZ number.
#include "ui/form.h"

class KeyedCombo;
class QDateEdit;
class QLineEdit;
class QPushButton;

class TF_Xjyh_Zz : public HvForm {
    Q_OBJECT
public:
    explicit TF_Xjyh_Zz(QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOKClick();
    QString savedNumber() const { return m_saved; }

    KeyedCombo *comZh1, *comZh2, *comUser;
    QLineEdit *tje, *tnote;
    QDateEdit *dateFs;
    QPushButton *btnOK, *btnExit;

private:
    QString m_saved;
};
