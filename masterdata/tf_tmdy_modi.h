#pragma once
// "条码数量": changes how many labels of one queued product are printed.
#include "ui/form.h"

class QLineEdit;
class QPushButton;

class TF_Tmdy_Modi : public HvForm {
    Q_OBJECT
public:
    TF_Tmdy_Modi(const QString &gSn, int count, QWidget *parent = nullptr);
    void btnSaveClick();

    QLineEdit *tgsn, *tsl;
    QPushButton *btnSave, *btnExit;

private:
    QString m_gSn;
};
