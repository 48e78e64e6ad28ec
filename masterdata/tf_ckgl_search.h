#pragma once
// "仓库查找": reopens the warehouse list on the fields typed.
#include "ui/form.h"

class QLineEdit;
class QPushButton;

class TF_Ckgl_Search : public HvForm {
    Q_OBJECT
public:
    explicit TF_Ckgl_Search(QWidget *parent = nullptr);
    void FormShow() override;
    void btnOKClick();

    QLineEdit *tname, *tfzr, *ttele, *taddress;
    QPushButton *btnOK, *btnCancel;
};
