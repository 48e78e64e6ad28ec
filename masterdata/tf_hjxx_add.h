#pragma once
// "增加货架信息", the location list's add dialog.
#include "ui/form.h"

class QLineEdit;
class QPushButton;

class TF_Hjxx_Add : public HvForm {
    Q_OBJECT
public:
    explicit TF_Hjxx_Add(QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    QLineEdit *tname;
    QPushButton *btnOK, *btnCancel;
};
