#pragma once
// The dialog of money against one audited trading document, in the words
// of its side (docpay::Side): the document's partner, the partner's
// balance, the document's amount owed, paid at once and paid later, the
// amount proposed as what is still open, handler, account, date (changed
// only with the right to) and note. The payment and the receipt dialogs
// (TF_Yfkgl_Fk, TF_Yskgl_Sk) are this dialog under their own names. The
// rules are in accounts/document_payments.h.
#include "accounts/document_payments.h"
#include "ui/form.h"

#include <optional>

class KeyedCombo;
class QDateEdit;
class QLineEdit;

class DocumentPaymentForm : public HvForm {
    Q_OBJECT
public:
    // `partnerControl`: the name of the partner's field ("ghs_name", "kh_name").
    DocumentPaymentForm(const QString &docNo, const char *partnerControl, QWidget *parent = nullptr);

    void FormShow() override;
    void btnSaveClick();

    // The amount written, after a save that committed.
    std::optional<double> paid() const { return m_paid; }

    QLineEdit *gldjh, *partnerName, *kh_ye, *tyfje, *tsfje, *thkje, *tje, *tnote;
    KeyedCombo *comUser, *comYhzh;
    QDateEdit *dateCg;
    QPushButton *btnSave, *btnExit;

private:
    QString m_no;
    std::optional<double> m_paid;
};
