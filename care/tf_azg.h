#pragma once
// The maintenance worker list ("维护员信息"): search, add, modify, delete and
// print the workers named in the care and service records.
#include "ui/form.h"

class DataGrid;
class QAction;
class QLineEdit;
class QPushButton;

class TF_Azg : public HvForm {
    Q_OBJECT
public:
    explicit TF_Azg(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;

    void btnSearch2Click();
    void btnAddClick();
    void btn_ModiClick();
    void btnDeleClick();
    void btnPrinClick();

    QLineEdit *tkey;
    DataGrid *grid;
    QPushButton *btnSearch2, *btnAdd, *btn_Modi, *btnDele, *btnPrin, *btnExit;
    QAction *actAdd, *actModi, *actDele;
};
