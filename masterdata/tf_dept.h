#pragma once
// The department list ("部门管理"), also the department picker of the
// requisition, production and expense forms (callerForm tells which).
#include "ui/form.h"

class DataGrid;
class QLineEdit;
class QPushButton;

class TF_Dept : public HvForm {
    Q_OBJECT
public:
    explicit TF_Dept(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;

    void btnSearch2Click();
    void btnAddClick();
    void btn_ModiClick();
    void btnDeleClick();
    void btnOKClick();

    QLineEdit *tkey;
    DataGrid *grid;
    QPushButton *btnSearch2, *btnAdd, *btn_Modi, *btnDele, *btnOK, *btnExit;
};
