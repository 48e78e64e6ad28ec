#pragma once
// The department requisition form ("部门领用"): the shared department
// document frame (production/dept_form.h) with the barcode panel, the goods
// picker TF_Bmly_Add and line editor TF_Bmly_Sele, the purchase receipt
// handed over whole (整单领用), and the comprehensive tab of audited
// requisition lines with their returned and consumed quantities.
#include "production/dept_form.h"

class TF_Bmly_Add;

class TF_Bmly : public DeptDocForm {
    Q_OBJECT
public:
    explicit TF_Bmly(QWidget *parent = nullptr);
    ~TF_Bmly() override;

    // A purchase receipt handed over for a whole requisition: copied at the
    // next activation.
    QString passDjh;

    void btnSearch4Click() override;

    QPushButton *btn_ChaKan4, *btn_Prin4, *btn_Export4, *btn_Exit4, *btnImport;
    DataGrid *cxGrid42View;
    Dataset qBmlycx2{QStringLiteral("Q_Bmlycx2")};

protected:
    DocGoodsPicker *makePicker() override;
    void btnModiClick() override;
    bool modifyPendingLine(const PendingDoc &d, qint64 lineId) override;
    void formTabShown() override;
    void activated() override;
    void f2OnFormTab(int index) override;
    void FormClose() override;

private:
    void takeReceipt();
};

extern TF_Bmly *F_Bmly;
