#pragma once
// The production receipt form ("生产入库", TF_Scrk) and the production
// return form ("生产退库", TF_Sctk): one class, the kind its argument, on
// the shared department document frame (production/dept_form.h). The
// receipt scans main barcodes and imports lines (TF_Scrk_Import by name);
// the return keeps its warehouse while lines exist. Lines come through the
// picker TF_Scrk_Add and the line dialog TF_Scrk_Sele; the audit posts
// through auditSc / auditSt, the query tab cancels through unCheckSc /
// unCheckSt.
#include "production/dept_form.h"

class TF_Scrk_Add;

class TF_Scrk : public DeptDocForm {
    Q_OBJECT
public:
    // `kind`: SC (object F_Scrk) or ST (F_Sctk).
    explicit TF_Scrk(const DocKind &kind, QWidget *parent = nullptr);
    ~TF_Scrk() override;

    QPushButton *btnInOut = nullptr; // "单据导入", receipts only

protected:
    DocGoodsPicker *makePicker() override;
    void btnModiClick() override;
    bool modifyPendingLine(const PendingDoc &d, qint64 lineId) override;
    void activated() override;

private:
    void importLines();
    // The query and pending columns in production (or rework) words.
    void setQueryColumns();
    DataGrid *grid(int g) const;
};

extern TF_Scrk *F_Scrk;
extern TF_Scrk *F_Sctk;
