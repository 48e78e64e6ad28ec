#pragma once
// "修改供货商": the short supplier dialog over the basic fields of the
// supplier of the given code (the purchase forms open it).
#include "masterdata/supplier_dialog.h"

class TF_Ghsgl_Modi : public SupplierDialog {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Modi(const QString &code, QWidget *parent = nullptr);
    void FormActivate() override;

protected:
    void save(const SupplierEntry &e) override;

private:
    QString m_modiCode;
};
