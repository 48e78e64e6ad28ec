#pragma once
// The department dialog ("部门信息"): adds a department or renames the
// current one of Q_Dept.
#include "ui/form.h"

class QLineEdit;
class QPushButton;

class TF_Dept_Sele : public HvForm {
    Q_OBJECT
public:
    enum class Mode { Add, Modi };
    explicit TF_Dept_Sele(Mode mode, QWidget *parent = nullptr);
    Mode mode() const { return m_mode; }
    void FormShow() override;
    void btnSaveClick();

    QLineEdit *tname;
    QPushButton *btnSave, *btnCancel;

private:
    Mode m_mode;
};
