#pragma once
// The current cashier's sales per product over a date range
// ("打印当前收银员明细"), printed on the receipt paper or exported.
#include "ui/dataset.h"
#include "ui/form.h"

class DataGrid;
class QDateEdit;
class QPushButton;

class TF_Posxs_Syymx : public HvForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Syymx(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void btnSearchClick();
    void btnPrinmxClick();
    void btn_ExportClick();

    QDateEdit *sdate, *eDate;
    DataGrid *cxGrid;
    QPushButton *btnSearch, *btnPrinmx, *btn_Export, *btnExit;
    Dataset Q_PosxsSyy;
};
