#pragma once
// A payment against one audited purchase receipt or return ("单据付款"):
// the document's supplier, the supplier's balance, the document's payable,
// paid and later payments, the amount proposed as what is still open,
// handler, account, date (changed only with the right to) and note. The
// rules are in accounts/document_payments.h.
#include "accounts/document_payments.h"
#include "ui/form.h"

#include <optional>

class KeyedCombo;
class QDateEdit;
class QLineEdit;

class TF_Yfkgl_Fk : public HvForm {
    Q_OBJECT
public:
    explicit TF_Yfkgl_Fk(const QString &docNo, QWidget *parent = nullptr);

    void FormShow() override;
    void btnSaveClick();

    // The amount paid, after a save.
    std::optional<double> paid() const { return m_paid; }
    static std::optional<double> payFor(QWidget *parent, const QString &docNo);

    QLineEdit *gldjh, *ghs_name, *kh_ye, *tyfje, *tsfje, *thkje, *tje, *tnote;
    KeyedCombo *comUser, *comYhzh;
    QDateEdit *dateCg;
    QPushButton *btnSave, *btnExit;

private:
    QString m_no;
    std::optional<double> m_paid;
};
