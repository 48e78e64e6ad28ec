#pragma once
// The expiry query ("商品过期查询"): batches in stock that expire within a
// number of days, by the main window's reminder rule. Kept once created.
#include "ui/dataset.h"
#include "ui/query_form/query_form.h"

class TF_Bzqcx : public QueryForm {
    Q_OBJECT
public:
    explicit TF_Bzqcx(QWidget *parent = nullptr);

    void btn_PrinClick();

    Dataset Q_Spbzq;
    DataGrid *cxGrid1;
    KeyedCombo *comCk;
    QLineEdit *tkey, *tts;
    QPushButton *btnSearch, *btn_Prin, *btn_Export, *btn_Exit;

protected:
    void activate() override;

private:
    void query();
};

inline TF_Bzqcx *F_Bzqcx = nullptr;
