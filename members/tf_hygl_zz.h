#pragma once
// The card password before a transfer ("输入密码").
#include "members/card_dialog.h"

class TF_Hygl_Zz : public CardDialog {
    Q_OBJECT
public:
    TF_Hygl_Zz(const QString &hySn, QWidget *parent = nullptr);
    // True once the password was right.
    bool passed() const { return m_passed; }
    QLineEdit *tmm;

protected:
    void btnOKClick() override;

private:
    bool m_passed = false;
};
