#include "shell/admin_support.h"
#include "books/auto_backup.h"
#include "shell/backup_hook.h"
#include "shell/tf_login.h"
#include "shell/tf_main_form.h"
#include "ui/modal.h"
#include "ui/msg_box.h"

#include <QApplication>
#include <QFileDialog>
#include <QProgressBar>

QString askFolder(const QString &caption, const QString &dir)
{
    if (Modal::Handler *h = Modal::handler()) {
        Modal::FileAsk ask;
        ask.caption = caption;
        ask.dir = dir;
        return h->fileName(ask);
    }
    // Over the window that asks, so it stays in front while the chooser is open.
    QWidget *over = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    return QFileDialog::getExistingDirectory(over, caption, dir);
}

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
