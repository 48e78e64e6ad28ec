#pragma once
// The department dialog ("部门信息"): adds or renames by dlgMode 'add' / 'modi'.
#include "ui/form.h"

class QLineEdit;
class QPushButton;

class TF_Dept_Sele : public HvForm {
    Q_OBJECT
public:
    explicit TF_Dept_Sele(QWidget *parent = nullptr);
    void FormShow() override;
    void btnSaveClick();

    QLineEdit *tname;
    QPushButton *btnSave, *btnCancel;
};
