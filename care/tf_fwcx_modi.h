#pragma once
// The service record correction ("修改售后服务记录") of the current detail
// row: worker, quantity, date, content and result.
#include "ui/form.h"

class Dataset;
class KeyedCombo;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTextEdit;

class TF_Fwcx_Modi : public HvForm {
    Q_OBJECT
public:
    TF_Fwcx_Modi(Dataset &records, QWidget *parent = nullptr);
    void FormShow() override;
    void btnOKClick();

    QLabel *tkh;
    KeyedCombo *comAzg;
    QLineEdit *tsl;
    QDateEdit *dateCg;
    QTextEdit *tfwnr, *tcljg;
    QPushButton *btnOK, *btnCancel;

private:
    Dataset &m_q;
};
