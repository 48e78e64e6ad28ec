#pragma once
// Changes a member's card password ("修改会员密码").
#include "members/card_dialog.h"

class TF_Hygl_Pwd : public CardDialog {
    Q_OBJECT
public:
    TF_Hygl_Pwd(const QString &hySn, QWidget *parent = nullptr);
    QLineEdit *tmm, *tmm2;

protected:
    void btnOKClick() override;
};
