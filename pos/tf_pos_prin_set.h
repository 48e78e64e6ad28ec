#pragma once
// Receipt printing settings of the till ("打印设置"), one row of jxc_posprint.
#include "ui/form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class TF_PosPrinSet : public HvForm {
    Q_OBJECT
public:
    // fromTill: opened by the till (its print-after-checkout box is enabled).
    explicit TF_PosPrinSet(bool fromTill, QWidget *parent = nullptr);
    void FormActivate() override;
    void btnSaveClick();

    QCheckBox *pp_zjdy, *pp_dkqx, *pp_zdqz, *pp_xfjf, *pp_fkfs, *pp_jedx, *pp_bzxx;
    QComboBox *comDyfs, *comDyj, *comKd;
    QLineEdit *pp_bt1, *pp_bt2, *pp_jz1, *pp_jz2, *pp_khs, *pp_fs;

private:
    bool m_fromTill;
    QString m_seen; // the stamp of the settings as shown
};
