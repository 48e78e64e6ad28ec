#include "shell/admin_support.h"
#include "books/auto_backup.h"
#include "shell/backup_hook.h"
#include "shell/tf_login.h"
#include "shell/tf_main_form.h"
#include "ui/msg_box.h"

#include <QProgressBar>

void installBackupRoutine()
{
    setBackupRoutine([] {
        const BackupRun run = backupDatabase();
        if (!run.error.isEmpty()) Msg::info(kBackupFailedPrefix + run.error);
    });
}

void signInAfterBookReplaced()
{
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
        if (bar->value() == p) return;
        bar->setValue(p);
        bar->repaint();
    };
}
