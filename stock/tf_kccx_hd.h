#pragma once
// The stock check list ("库存核对"): every product and warehouse whose stock
// row differs from the ledger balance, with the recalculation and the
// synchronisation that mend it. Created for one use from the current stock.
#include "ui/dataset.h"
#include "ui/query_form/query_form.h"

class TF_kccx_Hd : public QueryForm {
    Q_OBJECT
public:
    explicit TF_kccx_Hd(QWidget *parent = nullptr);

    void btnJsClick();
    void btnTbClick();

    Dataset Q_GhsDjFk;
    DataGrid *cxGrid1;
    KeyedCombo *comCk;
    QLineEdit *tkey;
    QPushButton *btnSearch, *btnJs, *btnTb, *btnExport, *btnExit;

protected:
    void activate() override;
    void applyRules() override;

private:
    void query();
};
