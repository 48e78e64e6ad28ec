#pragma once
// The staff search dialog ("员工查询"): its four texts go to the list's filter.
#include "ui/form.h"

class QLineEdit;
class QPushButton;

class TF_User_Search : public HvForm {
    Q_OBJECT
public:
    explicit TF_User_Search(QWidget *parent = nullptr);
    void FormShow() override;
    void btnOKClick();

    QLineEdit *tname, *tduty, *ttele, *taddress;
    QPushButton *btnOK, *btnCancel;
};
