#pragma once
// Stored-value top-up of one member ("储值续费"): the member is given as an
// argument; the fee window takes the payment, then the top-up is booked in
// one transaction, the SMS sent and the receipt printed.
#include "ui/form.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TF_Hyxf : public HvForm {
    Q_OBJECT
public:
    explicit TF_Hyxf(const QString &hySn, QWidget *parent = nullptr);
    void FormActivate() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void btnSaveClick();
    // True after a booked top-up.
    bool booked() const { return m_booked; }

    QLabel *lhybh, *lhyname, *lhhname, *lye;
    QLineEdit *tje, *tsjje, *tnote;
    QCheckBox *cbPrint;

private:
    QString m_hySn;
    double m_factor = 1;
    bool m_booked = false;
};
