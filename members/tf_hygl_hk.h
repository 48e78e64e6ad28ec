#pragma once
// Replaces a member's card ("会员换卡"): new card number and password, the old
// password asked for.
#include "members/card_dialog.h"

class TF_Hygl_Hk : public CardDialog {
    Q_OBJECT
public:
    TF_Hygl_Hk(const QString &hySn, QWidget *parent = nullptr);
    QLineEdit *tnewbh, *toldmm, *tnewmm, *tnewmm2;

protected:
    void btnOKClick() override;
};
