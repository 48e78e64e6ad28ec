#pragma once
// Adds an offer scheme ("优惠方式设置"): the kind with its figures; a top-up
// gift scheme asks for its bonus plans next.
#include "ui/form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// What the caller does after a scheme dialog closes.
enum class SchemeDialogResult { Nothing, OpenPlans };

class TF_Hyyh_Add : public HvForm {
    Q_OBJECT
public:
    explicit TF_Hyyh_Add(QWidget *parent = nullptr);
    void btnSaveClick();
    void btnZsClick();
    void kindChosen(int kind);
    SchemeDialogResult result() const { return m_result; }

    QComboBox *comZl;
    QLineEdit *tname, *tyh1, *tyh2, *tyh3;
    QWidget *panel0, *panel1;
    QPushButton *btnSave, *btnZs, *btnExit;

protected:
    void showKind(int kind);
    QString m_hhSn;          // the scheme edited; empty when adding
    QString m_seen;          // its stamp as shown
    bool m_giftExists = false; // a top-up gift scheme exists: the button only opens the plans
    SchemeDialogResult m_result = SchemeDialogResult::Nothing;
};
