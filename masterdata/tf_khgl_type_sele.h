#pragma once
// "客户类型修改": renames one customer level. Opened (per use) by the
// customer-level list with the level's code; without a code it works on the
// current row of the level list's dataset Q_Khtype.
#include "ui/form.h"

class QLineEdit;
class QPushButton;

class TF_Khgl_Type_Sele : public HvForm {
    Q_OBJECT
public:
    explicit TF_Khgl_Type_Sele(const QString &ktSn = {}, QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOKClick();

    QLineEdit *tname;
    QPushButton *btnOK, *btnCancel;

private:
    QString m_ktSn;
};
