#pragma once
// The after-sales service form ("售后服务管理"): batches sold to one customer
// taken into the cart and saved as service records with the date, the
// worker, the service content and the result.
#include "care/record_form.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/dataset.h"

class KeyedCombo;
class QDateEdit;
class QTextEdit;

class TF_Fwjl : public CareRecordForm {
    Q_OBJECT
public:
    explicit TF_Fwjl(QWidget *parent = nullptr);
    ~TF_Fwjl() override;

    // The customer panel.
    void showCustomerPanel();
    QString curKhSn() const { return m_khSn; }

    QLineEdit *tkh;
    QPushButton *btnSeleGhs, *btnOK2, *btnExit2;
    PartnerList *RzPanel_Kh2;
    DataGrid *gridKh;
    KeyedCombo *comAzg;
    QDateEdit *dateCg;
    QTextEdit *tfwnr, *tcljg;

protected:
    void activateContext() override;
    void loadBatches(Dataset &q, const std::optional<QString> &gcSn) override;
    std::optional<double> askQty(const CareBatch &b, bool modi, double start) override;
    QString saveRefusal() override;
    QString saveQuestion() const override { return kFwjlConfirm; }
    void storeRecords() override;
    void clearAfterSave() override;
    QString unsavedQuestion() const override { return kFwjlUnsaved; }
    void setContextLocked(bool locked) override;
    void FormClose() override;

private:
    QString m_khSn, m_khName; // the customer chosen, whose batches are listed
    Dataset m_khxx{QStringLiteral("Q_Khxx")};
};

extern TF_Fwjl *F_Fwjl;
