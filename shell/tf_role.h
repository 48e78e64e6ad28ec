#pragma once
// "角色管理": the roles, their add, change and delete; the administrator's
// role is neither changed nor deleted.
#include "ui/form.h"

class DataGrid;
class QPushButton;

class TF_Role : public HvForm {
    Q_OBJECT
public:
    explicit TF_Role(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();

    DataGrid *grid;
    QPushButton *btnAdd, *btnModi, *btnDele, *btnExit;
};
