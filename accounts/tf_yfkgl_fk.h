#pragma once
// A payment against one audited purchase receipt or return ("单据付款"),
// on the document payment dialog (accounts/document_payment_form.h).
#include "accounts/document_payment_form.h"

class TF_Yfkgl_Fk : public DocumentPaymentForm {
    Q_OBJECT
public:
    explicit TF_Yfkgl_Fk(const QString &docNo, QWidget *parent = nullptr);
    static std::optional<double> payFor(QWidget *parent, const QString &docNo);

    QLineEdit *const ghs_name = partnerName;
};
