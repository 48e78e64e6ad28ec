#pragma once
// Exports members' mobile numbers to a text file ("导出手机号").
#include "ui/form.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

class TF_Hygl_Mobile : public HvForm {
    Q_OBJECT
public:
    explicit TF_Hygl_Mobile(QWidget *parent = nullptr);
    void btnOKClick();

    QRadioButton *rb1, *rb2, *rb3, *rb4;
    QLineEdit *tjf;
    QPushButton *btnOK, *btnExit;
};
