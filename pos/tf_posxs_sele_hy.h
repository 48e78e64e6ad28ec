#pragma once
// Member choice of the till ("选择会员"): card number, telephone, mobile,
// initials or name with the member's password. An empty key takes the
// member off the bill.
#include "pos/open_bill.h"
#include "ui/form.h"

class QLineEdit;

class TF_Posxs_SeleHy : public HvForm {
    Q_OBJECT
public:
    enum class Choice { Cancelled, Member, Cleared };
    explicit TF_Posxs_SeleHy(QWidget *parent = nullptr);
    void FormActivate() override;
    void btnSaveClick();
    Choice choice() const { return m_choice; }
    const pos::MemberFound &member() const { return m_member; }

    QLineEdit *tbh, *tpwd;

private:
    Choice m_choice = Choice::Cancelled;
    pos::MemberFound m_member;
};
