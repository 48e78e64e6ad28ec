#pragma once
// "帐套数据备份到文件" (and, as TF_Ztgl_Restore, "从备份文件恢复帐套数据"):
// the focused set, a path, the copy's progress.
#include "ui/form.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

class TF_Ztgl_BackUp : public HvForm {
    Q_OBJECT
public:
    explicit TF_Ztgl_BackUp(const QString &id, QWidget *parent = nullptr);
    void FormActivate() override;
    virtual void btnOKClick();
    virtual void browse();

    QLabel *lblName, *lblNote;
    QLineEdit *tPath;
    QToolButton *btnPath;
    QProgressBar *pbCopy;
    QPushButton *btnOK, *btnExit;

protected:
    QString m_id;
};
