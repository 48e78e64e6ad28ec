#pragma once
// The till's screen lock: covers the till until the cashier types his own
// password again; Esc and closing the window do nothing.
#include "ui/form.h"

class QLabel;
class QLineEdit;

class TF_Xtsd : public HvForm {
    Q_OBJECT
public:
    explicit TF_Xtsd(QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    QLabel *lAdmin;
    QLineEdit *tpwd;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    bool m_unlocked = false;
};
