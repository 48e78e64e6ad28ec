#pragma once
// "批量设置库存下限": the minimum stock of the selected products.
#include "ui/form.h"

class QLineEdit;
class QPushButton;

class TF_Spxxgl_Zdkc : public HvForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Zdkc(const QList<qlonglong> &ids, QWidget *parent = nullptr);
    void btnOKClick();

    QLineEdit *tzdkc;
    QPushButton *btnOK, *btnExit;

private:
    QList<qlonglong> m_ids;
};
