/*
 * Reuses the backup dialog to copy a backup file back over the set given by id. It keeps the
 * labels and progress bar, asks for a file instead of a folder, and passes the typed path
 * unchanged to restoreAccountSet.
 */
#include "shell/tf_ztgl_restore.h"
#include "books/account_sets.h"
#include "shell/admin_support.h"
#include "ui/modal.h"
#include "ui/msg_box.h"

#include <QLineEdit>

TF_Ztgl_Restore::TF_Ztgl_Restore(const QString &id, QWidget *parent) : TF_Ztgl_BackUp(id, parent)
{
    setObjectName(QStringLiteral("F_Ztgl_Restore"));
    setWindowTitle(QStringLiteral("从备份文件恢复帐套数据"));
}

// A backup file is asked for, not the backup folder the backup window offers.
void TF_Ztgl_Restore::FormActivate()
{
    TF_Ztgl_BackUp::FormActivate();
    tPath->clear();
}

void TF_Ztgl_Restore::browse()
{
    // The file dialog opens in the set's backup folder and offers .dat files first.
    const QString f = Modal::askOpenFile(QString(), setBackupFolder(m_id), QStringLiteral("(*.dat) (*.dat);;(*.*) (*)"));
    if (!f.isEmpty()) tPath->setText(f);
}

void TF_Ztgl_Restore::btnOKClick()
{
    const QString path = tPath->text().trimmed();
    if (path.isEmpty()) {
        Msg::info(QStringLiteral("恢复路径必须填写！"));
        return;
    }
    QString safety;
    try {
        safety = restoreAccountSet(m_id, path, barProgress(pbCopy));
    } catch (const BookCopyError &e) {
        Msg::info(e.reason());
        return;
    }
    Msg::info(restoreDoneMessage(safety));
    accept();
}
