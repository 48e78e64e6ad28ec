#pragma once
// The document query ("单据查询"): the audited documents of every kind in one
// list over a period, the lines of the chosen one below it, and the preview
// of any listed document. Kept once created.
#include "ui/dataset.h"
#include "ui/query_form/query_form.h"

class QLabel;

class TF_Djcx : public QueryForm {
    Q_OBJECT
public:
    explicit TF_Djcx(QWidget *parent = nullptr);

    void loadLines();
    void btnViewClick();

    Dataset Q_Djcx1, Q_Djcx2;
    DataGrid *cxGrid1, *cxGrid2;
    Period period;
    QLineEdit *tkey;
    QLabel *lmx;
    QWidget *panelBottom;
    QPushButton *btnSearch, *btnView, *btnExit;

protected:
    void activate() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void query();
};

inline TF_Djcx *F_Djcx = nullptr;
