#pragma once
// The dialog of one receivable or payable voucher (TF_Yskdj_Sele,
// TF_Yfkdj_Sele, TF_Ysksk_Sele, TF_Yfkfk_Sele): the partner and its balance,
// a preview of the number for the chosen date (the number is drawn at
// saving), the amount, for collections and payments the write-off and the
// account, the handler and the note, and "保存后打印".
#include "accounts/cash_in_out_dialog.h"
#include "accounts/partner_vouchers.h"

class QCheckBox;

class VoucherDialog : public HvForm {
    Q_OBJECT
public:
    // Add: a new voucher of `partner`; Modify: the pending voucher `id`.
    VoucherDialog(const PartnerVoucherKind &kind, DialogMode mode, const QString &partner, qlonglong id,
                  QWidget *parent);
    void FormActivate() override;
    void btnOKClick();
    // The number an Add saved ("" otherwise).
    QString savedNumber() const { return m_saved; }
    bool printAfter() const;

    QLineEdit *gldjh;
    QLabel *partnerName, *balance;
    QDateEdit *dateCg;
    QLineEdit *tgsj, *tmlje = nullptr, *tnote;
    KeyedCombo *comUser, *comYhzh = nullptr;
    QCheckBox *chkDy;
    QPushButton *btnOK, *btnCancel;

private:
    void previewNumber();
    const PartnerVoucherKind &m_kind;
    DialogMode m_mode;
    QString m_partner;
    qlonglong m_id;
    QString m_seen; // the stamp of the voucher as shown
    QString m_saved;
};
