#pragma once
// The cash and bank accounts ("现金银行期初建账"), opened from the ledger
// window's "期初建账"; per use.
#include "ui/form.h"

class DataGrid;
class QPushButton;

class TF_Yhzh : public HvForm {
    Q_OBJECT
public:
    explicit TF_Yhzh(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;

    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnQcjzClick();

    DataGrid *grid;
    QPushButton *btnAdd, *btnModi, *btnDele, *btnQcjz, *btnExit;
};
