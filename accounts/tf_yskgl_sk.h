#pragma once
// A receipt against one audited sale, or money paid back against one sales
// return ("单据收款"), on the document payment dialog
// (accounts/document_payment_form.h).
#include "accounts/document_payment_form.h"

class TF_Yskgl_Sk : public DocumentPaymentForm {
    Q_OBJECT
public:
    explicit TF_Yskgl_Sk(const QString &docNo, QWidget *parent = nullptr);
    static std::optional<double> receiveFor(QWidget *parent, const QString &docNo);

    QLineEdit *const kh_name = partnerName;
};
