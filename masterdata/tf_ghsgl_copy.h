#pragma once
// "复制客户资料到供货商信息": picks a customer and creates a supplier from it;
// savedCode is the new supplier's code.
#include "ui/form.h"

class DataGrid;
class QLineEdit;
class QPushButton;

class TF_Ghsgl_Copy : public HvForm {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Copy(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void tkeyChange();
    void btnOKClick();

    QString savedCode;
    DataGrid *grid;
    QLineEdit *tkey;
    QPushButton *btnOK, *btnExit;
};
