#pragma once
// "建立新帐套" (and, as TF_Ztgl_Modi, "修改帐套"): name, note, default or forbidden.
#include "ui/form.h"

class QLineEdit;
class QRadioButton;
class QPushButton;

class TF_Ztgl_Add : public HvForm {
    Q_OBJECT
public:
    explicit TF_Ztgl_Add(QWidget *parent = nullptr);
    void FormActivate() override;
    virtual void saveValue();

    QLineEdit *tname, *tnote;
    QRadioButton *chkDefault, *chkForbid;
    QPushButton *btnOK, *btnExit;

protected:
    void setChoice(bool isDefault, bool forbid);
};
