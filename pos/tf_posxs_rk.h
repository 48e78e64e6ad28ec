#pragma once
// Cash in ("入款"): the cashier puts cash into the drawer outside of sales.
// Its twin TF_Posxs_Ck takes cash out; both write one jxc_crk row
// (pos/cash_records.h).
#include "ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TF_Posxs_Rk : public HvForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Rk(QWidget *parent = nullptr) : TF_Posxs_Rk(true, parent) {}
    void FormActivate() override;
    void btnOKClick();
    // The number stored, "" while nothing was.
    QString saved() const { return m_saved; }

    QLabel *aname, *gldjh;
    QLineEdit *tje;
    QPushButton *btnOK, *btnCancel;

protected:
    TF_Posxs_Rk(bool in, QWidget *parent);

private:
    bool m_in;
    QString m_saved;
};
