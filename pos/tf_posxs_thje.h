#pragma once
// The refund dialog of a till return ("退货金额"): how the refund R is paid
// back, the change and the receipt box. Its result is typed: confirmed()
// with the refund it took.
#include "pos/returns.h"
#include "ui/form.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TF_Posxs_Thje : public HvForm {
    Q_OBJECT
public:
    // due: R as text; memberSale: the stored-value field is open.
    TF_Posxs_Thje(const QString &due, bool memberSale, QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOkClick();
    void amountChanged();

    bool confirmed() const { return m_ok; }
    pos::Refund refund() const;
    bool printReceipt() const;

    QLabel *posyfje, *zlje;
    QLineEdit *tfkje, *tczk, *tyhk, *tdjq, *twxje, *tzfbje, *tnote;
    QCheckBox *chkXp;

private:
    QString m_due;
    bool m_ok = false;
};
