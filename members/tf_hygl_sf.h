#pragma once
// The fee window ("收费窗口"): takes a payment split over cash, card, Alipay
// and WeChat against an amount due and works out the change. It books
// nothing itself: the caller books with the payment it gives back.
#include "members/member_records.h"
#include "ui/form.h"

#include <optional>

class QCheckBox;
class QLineEdit;
class QSpinBox;

class TF_Hygl_Sf : public HvForm {
    Q_OBJECT
public:
    // showPrint: the print option is offered (the enrolment's top-up).
    TF_Hygl_Sf(double due, bool showPrint, QWidget *parent = nullptr);
    // The payment when it was confirmed; nothing when the window was cancelled.
    static std::optional<members::Payment> ask(QWidget *parent, double due, bool showPrint, int *copies = nullptr);

    void FormActivate() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void btnOKClick();
    void recalc();

    QLineEdit *yfje, *tfkje, *tyhk, *tzfb, *twx, *tzl, *tnote;
    QCheckBox *cbPrint;
    QSpinBox *tfs;
    std::optional<members::Payment> payment;

private:
    double m_due;
    bool m_filling = false;
};
