#pragma once
// Cashier takings ("收银员收银统计"): every till bill line of a period given
// to the second, or the sums per cashier with the chosen cashier's bills.
// Kept once created; its queries live in pos/takings.
#include "ui/dataset.h"
#include "ui/query_form/query_form.h"

class QLabel;
class QRadioButton;
class QTimeEdit;

class TF_Posxs_Sytj : public QueryForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Sytj(QWidget *parent = nullptr);

    void btnSearchClick();
    void setSyyDetail();
    void btn_ChaKanClick();
    void btn_PrinClick();
    void btn_ExportClick();
    bool summaryShown() const;

    Dataset Q_Nzjs, Q_Possytj, Q_Possytj1;
    Period period;
    QTimeEdit *ttime1, *ttime2;
    KeyedCombo *comAdmin;
    QRadioButton *rMxb, *rHzb;
    DataGrid *cxGrid2View, *cxGridView, *cxGrid12View;
    QWidget *summaryPanel;
    QLabel *lMsg;

protected:
    void activate() override;
    void applyRules() override;

private:
    QString from() const;
    QString to() const;
    QString cashier() const;
    void showView();
};

inline TF_Posxs_Sytj *F_Posxs_Sytj = nullptr;
