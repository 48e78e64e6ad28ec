#pragma once
// POS销售流水账: the till's bills of a period (sales, returns and held bills
// alike) and their lines, with the bill's preview. Kept once created.
#include "ui/dataset.h"
#include "ui/query_form/query_form.h"

class TF_Posxs_Lsz : public QueryForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Lsz(QWidget *parent = nullptr);

    void btnSearch1Click();
    void btnSearch2Click();
    void btn_ChaKanClick();
    void btn_PrinClick();

    Dataset Q_Poslsz{QStringLiteral("Q_Poslsz")}, Q_Poslsz2{QStringLiteral("Q_Poslsz2")};
    Period period1, period2;
    KeyedCombo *comAdmin, *comUser;
    QLineEdit *tkey;
    DataGrid *cxGrid1View, *cxGrid2View;
    QPushButton *btn_Prin2;

protected:
    void activate() override;
    void applyRules() override;
};

inline TF_Posxs_Lsz *F_Posxs_Lsz = nullptr;
