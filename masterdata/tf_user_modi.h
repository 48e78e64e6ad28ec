#pragma once
// Modifying the current staff member of Q_User ("修改员工").
#include "masterdata/staff_dialog.h"

class TF_User_Modi : public StaffDialog {
    Q_OBJECT
public:
    explicit TF_User_Modi(QWidget *parent = nullptr);
    void FormShow() override;
    void btnOKClick();

private:
    qlonglong m_id = -1;
    QString m_seen; // the stamp of the row as shown
};
