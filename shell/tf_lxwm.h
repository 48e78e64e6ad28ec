#pragma once
// "联系我们": how to reach the maker's support.
#include "ui/form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TF_Lxwm : public HvForm {
    Q_OBJECT
public:
    explicit TF_Lxwm(QWidget *parent = nullptr);
    void FormActivate() override;
    void btnWebClick();

    // The six lines of the contact text.
    static QString contactText();

    QPlainTextEdit *tmsg;
    QLabel *lName, *Image1, *lScan;
    QPushButton *btnWeb, *btnClose;
};
