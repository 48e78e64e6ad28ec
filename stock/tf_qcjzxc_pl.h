#pragma once
// The batch fill: every product of the current class (or of all classes)
// without a stock row in the warehouse gets the quantity and batch given,
// at its preset purchase price.
#include "ui/form.h"

class KeyedCombo;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

class TF_QcjzXc_Pl : public HvForm {
    Q_OBJECT
public:
    TF_QcjzXc_Pl(const QString &gSn, const QString &ckSn, QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOKClick();
    int filled() const { return m_filled; }

    QLabel *lbName, *lck;
    QComboBox *comFw;
    QLineEdit *tsl, *tph, *tmjph;
    QDateEdit *tdate1, *tyxq;
    QCheckBox *chkYxq;
    QPushButton *btnOK, *btnCancel;

private:
    QString m_gSn, m_ckSn, m_classSn;
    int m_filled = 0;
};
