#pragma once
// POS销售提成: the salesmen's commission over a period as one summary, one
// row per salesman and kind, with the till's extra profit rows (the
// discount pseudo-product's and the gifts'). Kept once created.
#include "ui/dataset.h"
#include "ui/query_form/query_form.h"

class QComboBox;

class TF_Posxs_Tc : public QueryForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Tc(QWidget *parent = nullptr);

    void btnSearch2Click();
    void btn_Export2Click();

    Dataset Q_Xstj5{QStringLiteral("Q_Xstj5")};
    Period period;
    KeyedCombo *comUser1;
    QComboBox *comTcfs;
    DataGrid *cxGrid4View;
    QPushButton *btnSearch2, *btn_Export2, *btn_Exit;

protected:
    void activate() override;
};

inline TF_Posxs_Tc *F_Posxs_Tc = nullptr;
