#pragma once
// "修改银行账户": type, name and note of an account; its opening amount while
// the account has no other journal row.
#include "ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TF_Yhzh_Modi : public HvForm {
    Q_OBJECT
public:
    TF_Yhzh_Modi(qlonglong accountId, QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOkClick();

    QLineEdit *ttype, *tname, *tje, *tnote;
    QLabel *lje;
    QPushButton *btnOk, *btnExit;

private:
    qlonglong m_id;
    QString m_shownAmount;
    QString m_seen; // the stamp of the account as shown
};
