#pragma once
// "增加客户": adds a customer; the result is the new customer's code (an
// invalid value when nothing was saved). Also opened from the sales forms.
#include "masterdata/customer_dialog.h"

class TF_Khgl_Add : public CustomerDialog {
    Q_OBJECT
public:
    explicit TF_Khgl_Add(QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOKClick();
    QString savedCode;
};
