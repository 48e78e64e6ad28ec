#pragma once
#include "ui/form.h"

class QLineEdit;
class QPushButton;

// "增加单位", the unit list's add dialog: its result is the name stored (empty when closed unsaved).
class TF_Dwgl_Add : public HvForm {
    Q_OBJECT
public:
    explicit TF_Dwgl_Add(QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOKClick();
    QString added() const { return m_added; }

    QLineEdit *tname;
    QPushButton *btnOK, *btnCancel;

private:
    QString m_added;
};
