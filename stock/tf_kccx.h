#pragma once
// The current stock window ("当前库存查询"): stock per product over all
// warehouses or in one, stock of a warehouse at the end of a day, and batch
// stock with the deletion of empty batches. Kept once created.
#include "ui/dataset.h"
#include "ui/query_form/query_form.h"

class QAction;
class QCheckBox;
struct StockSearch;

class TF_Kccx : public QueryForm {
    Q_OBJECT
public:
    explicit TF_Kccx(QWidget *parent = nullptr);

    void btnCx1Click();
    void btn_AllClick();
    void btn_CzClick();
    void btn_CkmxClick();
    void btnKchdClick();
    void btn_PrinClick();
    void btnSearch1Click();
    void btnSearch3Click();
    void btnDele0Click();
    void btnDphdClick();

    Dataset Q_Kccx1, Q_Kccx2, Q_Tkc;
    DataGrid *cxGrid1, *cxGrid2, *cxGrid3;
    KeyedCombo *comCk1, *comCk2, *comCk3;
    QLineEdit *tkey1, *tkey2, *tkey3;
    ClassBox *tsplb1, *tsplb2, *tsplb3;
    QCheckBox *chkZero, *chkJy, *chkZero3;
    QDateEdit *tdate;
    QPushButton *btnCx1, *btn_All, *btn_Cz, *btn_Ckmx, *btnKchd, *btn_Prin, *btn_Export, *btn_Exit;
    QPushButton *btnSearch1, *btnExport1, *btnExit1;
    QPushButton *btnSearch3, *btnDele0, *btnDphd, *btnExport3, *btnExit3;
    QAction *actDetail, *actCopyName, *actCopySn, *actExport;

protected:
    void activate() override;
    void applyRules() override;
    void activated() override;

private:
    void queryStock(const StockSearch *search);
};

inline TF_Kccx *F_Kccx = nullptr;
