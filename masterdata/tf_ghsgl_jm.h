#pragma once
// "修改简码": edits a partner's short code; accepted after 保存(F5), the
// typed code in shortCode().
#include "ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TF_Ghsgl_Jm : public HvForm {
    Q_OBJECT
public:
    TF_Ghsgl_Jm(const QString &name, const QString &jm, QWidget *parent = nullptr);
    QString shortCode() const;

    QLabel *lName;
    QLineEdit *tjm;
    QPushButton *btnSave, *btnExit;
};
