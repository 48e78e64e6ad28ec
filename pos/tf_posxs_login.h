#pragma once
// Supervisor authorisation of the till ("…-柜长授权"): an operator allowed
// at the till confirms a restricted action with his password.
#include "ui/form.h"

class KeyedCombo;
class QLineEdit;

class TF_Posxs_Login : public HvForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Login(const QString &caption = QStringLiteral("退货-柜长授权"), QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOKClick();
    // The authorising operator ("" when not authorised) and his role.
    QString authName() const { return m_name; }
    QString authRole() const { return m_role; }

    KeyedCombo *comAdmin;
    QLineEdit *tpwd;

private:
    QString m_name, m_role;
};
