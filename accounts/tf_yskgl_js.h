#pragma once
// "重新计算应收款" (TF_Yskgl_Js) and "重新计算应付款" (F_Yfkgl_Js): the running
// balances of the chosen partner, or of every partner, from the start date.
#include "accounts/partner_vouchers.h"
#include "ui/form.h"

class QLabel;

class TF_Yskgl_Js : public HvForm {
    Q_OBJECT
public:
    // partner: code and name, both "" for every partner.
    TF_Yskgl_Js(LedgerSide side, const QString &partner, const QString &partnerName, const QString &from,
                QWidget *parent = nullptr);
    void btnOKClick();
    bool recalculated() const { return m_done; }

    QLabel *khName, *startDate;
    QPushButton *btnOK, *btnExit;

private:
    LedgerSide m_side;
    QString m_partner, m_from;
    bool m_done = false;
};
