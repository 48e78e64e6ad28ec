/*
 * Glue the administration windows share: the backup routine installed into the backup hook, a
 * fresh sign-in after the book is replaced, a repainting progress callback, and the texts and
 * folder paths of the backup and restore windows.
 */
#include "shell/admin_support.h"
#include "base/paths.h"
#include "books/auto_backup.h"
#include "shell/backup_hook.h"
#include "shell/tf_login.h"
#include "shell/tf_main_form.h"
#include "ui/msg_box.h"

#include <QDir>
#include <QProgressBar>

void installBackupRoutine()
{
    setBackupRoutine([] {
        const BackupRun run = backupDatabase();
        // Only a run with an error says anything; a successful backup is silent.
        if (!run.error.isEmpty()) Msg::info(kBackupFailedPrefix + run.error);
    });
}

void signInAfterBookReplaced()
{
    // With the main window up, it signs in again itself. Before the main window exists, a start-up
    // login runs modally.
    if (F_MainForm) {
        F_MainForm->signInAgain();
        return;
    }
    TF_Login login(LoginMode::StartUp);
    login.showModal();
}

CopyProgress barProgress(QProgressBar *bar)
{
    return [bar](int p) {
        // An unchanged value skips the repaint, so repeated reports of one percentage cost no
        // painting.
        if (bar->value() == p) return;
        bar->setValue(p);
        bar->repaint();
    };
}

QString restoreDoneMessage(const QString &safety)
{
    if (safety.isEmpty()) return QStringLiteral("恢复完成！");
    return QStringLiteral("恢复完成！恢复之前的帐套数据已另存为：") + QDir::toNativeSeparators(safety);
}

QString backupDoneMessage(const QString &file)
{
    return QStringLiteral("备份完成！备份文件保存在：") + QDir::toNativeSeparators(file);
}

QString offeredBackupFolder(const QString &stored)
{
    const QString folder = stored.trimmed();
    return QDir::toNativeSeparators(folder.isEmpty() ? defaultBackupFolder() : folder);
}

QString backupFolderOf(const QString &shown)
{
    const QString folder = QDir::fromNativeSeparators(shown.trimmed());
    // The trailing slash is added so the typed folder matches the default folder's form whether or
    // not the user ended it with '/'.
    if (withTrailingSlash(folder) == defaultBackupFolder()) makePrivateFolder(folder);
    return folder;
}
