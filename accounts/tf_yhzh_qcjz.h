/*
 * Declares the dialog that edits one account's opening amount, keyed by the account name it was
 * built with.
 */
#pragma once
// "期初金额": the opening amount of one account.
#include "ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TF_Yhzh_Qcjz : public HvForm {
    Q_OBJECT
public:
    TF_Yhzh_Qcjz(const QString &account, QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOkClick();

    QLabel *lname;
    QLineEdit *tje;
    QPushButton *btnOk, *btnExit;

private:
    QString m_account;
};
