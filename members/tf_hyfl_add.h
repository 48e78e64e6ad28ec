#pragma once
// Adds a member level ("增加会员等级"): name, discount and the points range.
#include "ui/form.h"

class QLineEdit;
class QPushButton;

class TF_Hyfl_Add : public HvForm {
    Q_OBJECT
public:
    explicit TF_Hyfl_Add(QWidget *parent = nullptr);
    void btnSaveClick();

    QLineEdit *tname, *tzk, *tjfxx, *tjfsx;
    QPushButton *btnSave, *btnExit;

protected:
    // The level edited; empty when adding.
    QString m_hlSn;
    QString m_seen; // the stamp of the level as shown (modify)
};
