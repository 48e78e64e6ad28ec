#pragma once
// "一品多码设置": adds or changes one extra barcode of a product, in the mode
// its product dialog hands over. Result: accepted when saved; the dataset
// Q_GoodsTmp the product dialog shows is refreshed on the saved row.
#include "masterdata/catalog_types.h"
#include "ui/form.h"

class QLineEdit;
class QPushButton;

class TF_Spxxgl_Tm : public HvForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Tm(const BarcodeDlgArg &arg, QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOKClick();
    qlonglong savedId() const { return m_savedId; }

    QLineEdit *g_sptm, *g_tmbz;
    QPushButton *btnOK, *btnCancel;

private:
    BarcodeDlgArg m_arg;
    qlonglong m_savedId = -1;
};
