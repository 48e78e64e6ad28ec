#pragma once
// The sign-in dialog ("操作员登录"): the account set to work in, the operator
// and the password. Shown at start-up (cancelling ends the program) and from
// the main window's "重新登录" (cancelling keeps operator, set and connection).
#include "ui/form.h"

class KeyedCombo;
class QLabel;
class QLineEdit;
class QPushButton;

enum class LoginMode { StartUp, Relogin };

class TF_Login : public HvForm {
    Q_OBJECT
public:
    explicit TF_Login(LoginMode mode = LoginMode::StartUp, QWidget *parent = nullptr);
    void setMode(LoginMode mode) { m_mode = mode; }
    LoginMode mode() const { return m_mode; }

    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void setAdminValue();
    void comZtPropertiesChange();
    void comAdminPropertiesChange();
    void btnOKClick();
    void btnCancelClick();

    // After the dialog closed: true when the program may go on (a confirmed
    // sign-in, or a cancelled re-login); false ends the program.
    bool loginAccepted() const { return m_loginAccepted == QLatin1String("1"); }
    // True when the last showing ended in a confirmed sign-in.
    bool confirmed() const { return m_confirmed; }

    KeyedCombo *comZt, *comAdmin;
    QLineEdit *tpwd2;
    QLabel *lMsg, *Image1, *Image2;
    QPushButton *btnOK, *btnCancel;

private:
    LoginMode m_mode;
    QString m_loginAccepted;
    QString m_ztListFilling = QStringLiteral("0");
    QString m_openedZtName;
    bool m_confirmed = false;
};

extern TF_Login *F_Login;
