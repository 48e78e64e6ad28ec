#pragma once
// "批量删除商品": deletes the selected products no document uses and lists the others.
#include "ui/form.h"

class QLabel;
class QPushButton;
class QTextEdit;

class TF_Spxxgl_Dele : public HvForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Dele(const QList<qlonglong> &ids, QWidget *parent = nullptr);
    void btnOKClick();

    QLabel *lblCount;
    QTextEdit *result;
    QPushButton *btnOK, *btnExit;

private:
    QList<qlonglong> m_ids;
};
