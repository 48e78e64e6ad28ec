#pragma once
// Adding a staff member ("增加员工"), on the data module's Q_User.
#include "masterdata/staff_dialog.h"

class TF_User_Add : public StaffDialog {
    Q_OBJECT
public:
    explicit TF_User_Add(QWidget *parent = nullptr);
    void FormShow() override;
    void saveValue();
};
