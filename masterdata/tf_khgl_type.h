#pragma once
// The customer level list ("客户类型"): renames a level through the level
// rename dialog and hands the current level back (its code in `chosen`).
#include "ui/form.h"

class DataGrid;
class QPushButton;

class TF_Khgl_Type : public HvForm {
    Q_OBJECT
public:
    explicit TF_Khgl_Type(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void btnModiClick();
    void btnOKClick();

    QString chosen; // the level handed back by 确定 (empty otherwise)
    DataGrid *grid;
    QPushButton *btnModi, *btnOK, *btnExit;
};
