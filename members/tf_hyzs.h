#pragma once
// The top-up bonus plans ("会员充值赠送设置"): list, add, edit, delete, export.
#include "ui/form.h"

class DataGrid;
class Dataset;
class QPushButton;

class TF_Hyzs : public HvForm {
    Q_OBJECT
public:
    explicit TF_Hyzs(QWidget *parent = nullptr);
    void FormShow() override;
    void FormClose() override;
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnOutClick();

    DataGrid *grid;
    QPushButton *btnAdd, *btnModi, *btnDele, *btnOut, *btnExit;

private:
    void reload();
    Dataset *m_plans;
};
