#pragma once
// The maintenance record correction ("修改养护记录") of the current detail
// row: worker, quantity, date, temperature, humidity, finding and result.
#include "ui/form.h"

class Dataset;
class KeyedCombo;
class QDateEdit;
class QLineEdit;
class QTextEdit;

class TF_Yhjl_Modi : public HvForm {
    Q_OBJECT
public:
    TF_Yhjl_Modi(Dataset &records, QWidget *parent = nullptr);
    void FormShow() override;
    void btnOKClick();

    KeyedCombo *comCk, *comAzg;
    QLineEdit *tsl, *twd, *tsd, *twgzl;
    QDateEdit *dateCg;
    QTextEdit *tcsjg;
    QPushButton *btnOK, *btnCancel;

private:
    Dataset &m_q;
};
