#pragma once
// The batch trace ("商品批号查询"): every stock movement whose number, batch
// number, expiry, product code or name contains a text, newest first. Kept
// once created.
#include "ui/dataset.h"
#include "ui/query_form/query_form.h"

class TF_Spcx : public QueryForm {
    Q_OBJECT
public:
    explicit TF_Spcx(QWidget *parent = nullptr);

    Dataset Q_Spbzq;
    DataGrid *cxGrid1;
    QLineEdit *tkey;
    QPushButton *btnSearch, *btn_Export, *btn_Exit;

protected:
    void activate() override;

private:
    void query();
};

inline TF_Spcx *F_Spcx = nullptr;
