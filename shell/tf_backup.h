#pragma once
// "备份/恢复数据库": the automatic-backup settings of the account set in use,
// a backup at once, and the restore of the set from a backup.
#include "ui/form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QFrame;

class TF_Backup : public HvForm {
    Q_OBJECT
public:
    explicit TF_Backup(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void btnOKClick();
    void backupNow();
    void restoreNow();
    // True after a restore replaced the book: the opener signs in again.
    bool bookReplaced() const { return m_replaced; }

    QTabWidget *cxPage;
    QWidget *cxTab1, *cxTab2;
    QCheckBox *chkAuto, *chkExit;
    QSpinBox *tsj;
    QComboBox *comDays;
    QLineEdit *tPath, *tPath1;
    QProgressBar *pbBackup, *pbRestore;
    QFrame *pnlHelp;
    QPushButton *btnOK, *btnExit;

private:
    bool m_replaced = false;
};
