#pragma once
// Reprint of today's receipts ("补打当天小票"): the bills of a date range
// (held bills left out), their lines, and the receipt printed again.
#include "ui/form.h"

class DataGrid;
class QDateEdit;
class QLabel;

class TF_Posxs_Dyxp : public HvForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Dyxp(QWidget *parent = nullptr);
    void FormActivate() override;
    void btnSearch2Click();
    void setDjList();
    void btn_PrinClick();

    QDateEdit *tdate1, *tdate2;
    QLabel *Label1;
    DataGrid *cxGrid, *cxGrid2;
};
