#pragma once
// Adjusts a member's accumulated spend ("修改会员消费金额"); nothing else changes.
#include "members/card_dialog.h"

class TF_Hygl_Je : public CardDialog {
    Q_OBJECT
public:
    TF_Hygl_Je(const QString &hySn, QWidget *parent = nullptr);
    QLineEdit *tje;

protected:
    void btnOKClick() override;
};
