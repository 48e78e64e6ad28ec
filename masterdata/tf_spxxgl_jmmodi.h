/*
 * Declares the short code editor, which keeps the product id for loading and saving.
 */
#pragma once
// "简码修改": the short code of one product.
#include "ui/form.h"

class QLineEdit;
class QPushButton;

class TF_Spxxgl_JmModi : public HvForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_JmModi(qlonglong id, QWidget *parent = nullptr);
    void FormShow() override;
    void btnOKClick();

    QLineEdit *g_name, *g_jm;
    QPushButton *btnOK, *btnExit;

private:
    qlonglong m_id;
};
