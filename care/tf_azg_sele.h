#pragma once
// The worker dialog ("维护员设置"): adds a worker or changes the current one
// of Q_Azg.
#include "ui/form.h"

class QLineEdit;
class QPushButton;

class TF_Azg_Sele : public HvForm {
    Q_OBJECT
public:
    enum class Mode { Add, Modi };
    explicit TF_Azg_Sele(Mode mode, QWidget *parent = nullptr);
    Mode mode() const { return m_mode; }
    void FormShow() override;
    void btnOKClick();

    QLineEdit *tname, *tduty, *ttele, *taddress;
    QPushButton *btnOK, *btnCancel;

private:
    Mode m_mode;
    qlonglong m_id = -1;
    QString m_seen; // the stamp of the row as shown
};
