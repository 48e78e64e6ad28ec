#pragma once
// "供货商设置": the full supplier dialog. Adds a supplier (no code given) or
// changes the supplier of the given code. After an add, savedCode is the new
// code and photosWanted tells that "保存后设置图片" was ticked.
#include "masterdata/supplier_dialog.h"

class TF_Ghsgl_Add : public SupplierDialog {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Add(const QString &code = {}, QWidget *parent = nullptr);
    void FormActivate() override;
    void btnPicClick();
    bool isAdd() const { return m_modiCode.isEmpty(); }

    QCheckBox *chkCq, *chkPic;
    QPushButton *btnPic;
    QString savedCode;
    bool photosWanted = false;

protected:
    void save(const SupplierEntry &e) override;

private:
    QString m_modiCode;
};
