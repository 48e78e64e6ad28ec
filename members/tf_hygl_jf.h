#pragma once
// Adjusts a member's points ("修改会员积分"); the level follows the total points.
#include "members/card_dialog.h"

class TF_Hygl_Jf : public CardDialog {
    Q_OBJECT
public:
    TF_Hygl_Jf(const QString &hySn, QWidget *parent = nullptr);
    QLineEdit *tjf;

protected:
    void btnOKClick() override;
};
