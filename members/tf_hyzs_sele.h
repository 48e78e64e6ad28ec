#pragma once
// One top-up bonus plan ("充值赠送设置"): amount, bonus, mode and the amount per period.
#include "ui/form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_Hyzs_Sele : public HvForm {
    Q_OBJECT
public:
    // id < 0 adds a plan; otherwise the plan of that id is edited.
    TF_Hyzs_Sele(qint64 id, QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOKClick();
    void modeChosen(int mode);

    QLineEdit *tczje, *tzsje, *tmyje;
    QComboBox *comFs;
    QLabel *lmyje, *lmyje2;
    QPushButton *btnOK, *btnExit;

private:
    qint64 m_id;
    QString m_seen; // the stamp of the plan as shown
};
