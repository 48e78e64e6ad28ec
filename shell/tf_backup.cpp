/*
 * Backup and restore dialog with one tab each; btnOKClick runs the backup or the restore depending
 * on which tab shows. FormActivate resets the backup tab to defaults and then applies any stored
 * BackupSettings. The settings are saved, and the timer started or stopped, only when a backup is
 * run. The help panel lies over the backup tab's grid and hides again on its button or on Esc
 * through FormKeyDown. A successful restore sets m_replaced before accepting, which bookReplaced
 * reports to the opener.
 */
#include "shell/tf_backup.h"
#include "base/clock.h"
#include "books/auto_backup.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "shell/admin_support.h"
#include "shell/backup_hook.h"
#include "ui/ask_folder.h"
#include "ui/modal.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// Shown in the help panel: the interval counts the program's running time from each start and
// begins again at zero when it is reopened.
const QString kHelpText = QStringLiteral("          "
                                         "自动进行备份的“时间间隔”是指软件持续运行的时间(即，每次打开\r到第一次关闭)"
                                         "。比如设置为“每隔1小时备份一次”，"
                                         "那么软件打开后开始\r计时，计够一个小时，就会自动备份一次数据。如果中间重新"
                                         "打开软件，\r将会重新从零开始计时。");

// Progress bars run from 0 to 100 and start empty; barProgress feeds them during the copy.
QProgressBar *progressBar(QWidget *parent, const char *name)
{
    auto *b = new QProgressBar(parent);
    b->setObjectName(QLatin1String(name));
    b->setRange(0, 100);
    b->setValue(0);
    return b;
}

// Path fields start read-only, so the restore file is set only through its chooser; the backup
// path is made editable after it is created.
QLineEdit *pathEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}
} // namespace

TF_Backup::TF_Backup(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Backup"));
    setWindowTitle(QStringLiteral("备份/恢复数据库"));
    auto *lay = new QVBoxLayout(this);
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    lay->addWidget(cxPage);

    cxTab1 = new QWidget;
    cxTab1->setObjectName(QStringLiteral("cxTab1"));
    auto *g = new QGridLayout(cxTab1);
    chkAuto = new QCheckBox(QStringLiteral("自动备份"), cxTab1);
    chkAuto->setObjectName(QStringLiteral("chkAuto"));
    tsj = new QSpinBox(cxTab1);
    tsj->setObjectName(QStringLiteral("tsj"));
    // Interval in hours, from 1 to 720.
    tsj->setRange(1, 720);
    auto *every = new QHBoxLayout;
    every->addWidget(chkAuto);
    every->addWidget(new QLabel(QStringLiteral("每隔"), cxTab1));
    every->addWidget(tsj);
    every->addWidget(new QLabel(QStringLiteral("小时备份一次"), cxTab1));
    auto *imgHelp = new QToolButton(cxTab1);
    imgHelp->setObjectName(QStringLiteral("imgHelp"));
    imgHelp->setText(QStringLiteral("?"));
    every->addWidget(imgHelp);
    every->addStretch();
    g->addLayout(every, 0, 0, 1, 3);
    comDays = new QComboBox(cxTab1);
    comDays->setObjectName(QStringLiteral("comDays"));
    // Day counts offered for keeping backups; index 1 (7) is the default and the fallback for a
    // stored value not in the list.
    comDays->addItems({QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("15")});
    auto *keep = new QHBoxLayout;
    keep->addWidget(new QLabel(QStringLiteral("保留最近："), cxTab1));
    keep->addWidget(comDays);
    keep->addWidget(new QLabel(QStringLiteral("天的备份"), cxTab1));
    keep->addStretch();
    g->addLayout(keep, 1, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("备份路径："), cxTab1), 2, 0);
    tPath = pathEdit(cxTab1, "tPath");
    tPath->setReadOnly(false); // typed, or chosen with "..."
    g->addWidget(tPath, 2, 1);
    auto *btnPath = new QToolButton(cxTab1);
    btnPath->setObjectName(QStringLiteral("btnPath"));
    btnPath->setText(QStringLiteral("..."));
    g->addWidget(btnPath, 2, 2);
    chkExit = new QCheckBox(QStringLiteral("系统退出时自动备份"), cxTab1);
    chkExit->setObjectName(QStringLiteral("chkExit"));
    g->addWidget(chkExit, 3, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("备份进度："), cxTab1), 4, 0);
    pbBackup = progressBar(cxTab1, "pbBackup");
    g->addWidget(pbBackup, 4, 1, 1, 2);
    pnlHelp = new QFrame(cxTab1);
    pnlHelp->setObjectName(QStringLiteral("pnlHelp"));
    pnlHelp->setFrameShape(QFrame::Box);
    auto *hl = new QVBoxLayout(pnlHelp);
    hl->addWidget(new QLabel(QStringLiteral("说明："), pnlHelp));
    auto *txt = new QLabel(kHelpText, pnlHelp);
    txt->setWordWrap(true);
    hl->addWidget(txt);
    auto *btnHelpClose = new QPushButton(QStringLiteral("关闭(Esc)"), pnlHelp);
    btnHelpClose->setObjectName(QStringLiteral("btnHelpClose"));
    hl->addWidget(btnHelpClose, 0, Qt::AlignRight);
    // The panel spans all five rows and three columns, so when shown and raised it covers the
    // tab's controls.
    g->addWidget(pnlHelp, 0, 0, 5, 3);
    pnlHelp->hide();
    cxPage->addTab(cxTab1, QStringLiteral("备份数据"));

    cxTab2 = new QWidget;
    cxTab2->setObjectName(QStringLiteral("cxTab2"));
    auto *g2 = new QGridLayout(cxTab2);
    g2->addWidget(new QLabel(QStringLiteral("恢复文件："), cxTab2), 0, 0);
    tPath1 = pathEdit(cxTab2, "tPath1");
    g2->addWidget(tPath1, 0, 1);
    auto *btnPath1 = new QToolButton(cxTab2);
    btnPath1->setObjectName(QStringLiteral("btnPath1"));
    btnPath1->setText(QStringLiteral("..."));
    g2->addWidget(btnPath1, 0, 2);
    g2->addWidget(new QLabel(QStringLiteral("恢复进度："), cxTab2), 1, 0);
    pbRestore = progressBar(cxTab2, "pbRestore");
    g2->addWidget(pbRestore, 1, 1, 1, 2);
    // Row 2 takes the spare height, keeping the two rows above it at the top.
    g2->setRowStretch(2, 1);
    cxPage->addTab(cxTab2, QStringLiteral("恢复数据"));

    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    // Esc hides the explanation while it shows (FormKeyDown), else closes
    bindKey(Qt::Key_Escape, btnExit);

    // The interval can be edited only while automatic backup is ticked.
    connect(chkAuto, &QCheckBox::toggled, tsj, &QWidget::setEnabled);
    connect(imgHelp, &QToolButton::clicked, pnlHelp, [this] {
        pnlHelp->show();
        pnlHelp->raise();
    });
    connect(btnHelpClose, &QPushButton::clicked, pnlHelp, &QWidget::hide);
    // Both choosers start in the set's backup folder.
    connect(btnPath, &QToolButton::clicked, this, [this] {
        const QString f = Modal::askFolder(QStringLiteral("选择备份目录"), QDir::fromNativeSeparators(tPath->text().trimmed()));
        if (!f.isEmpty()) tPath->setText(QDir::toNativeSeparators(f));
    });
    connect(btnPath1, &QToolButton::clicked, this, [this] {
        // Offers .dat files first, then all files; the chosen path is stored as returned.
        const QString f = Modal::askOpenFile(QString(), QDir::fromNativeSeparators(tPath->text().trimmed()),
                                             QStringLiteral("(*.dat) (*.dat);;(*.*) (*)"));
        if (!f.isEmpty()) tPath1->setText(f);
    });
    // Each switch to the restore tab clears the chosen file and its progress, so a choice is never
    // carried over from an earlier visit.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) {
        if (i != 1) return;
        tPath1->clear();
        pbRestore->setValue(0);
    });
    connect(btnOK, &QPushButton::clicked, this, &TF_Backup::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 300);
}

void TF_Backup::FormActivate()
{
    cxPage->setCurrentIndex(0);
    // Defaults come first, so when no settings are stored the form shows them unchanged.
    tsj->setEnabled(false);
    chkAuto->setChecked(false);
    chkExit->setChecked(false);
    pbBackup->setValue(0);
    comDays->setCurrentIndex(1);
    BackupSettings s;
    const bool stored = readBackupSettings(s);
    // The backup folder beside the data until another one is set.
    tPath->setText(offeredBackupFolder(stored ? s.path : QString()));
    if (stored) {
        chkAuto->setChecked(s.autoOn);
        chkExit->setChecked(s.onExit);
        tsj->setValue(s.hours);
        // A stored day count that is not among the items falls back to index 1: for example, 30
        // finds -1 and 7 is shown.
        const int i = comDays->findText(QString::number(s.days));
        comDays->setCurrentIndex(i >= 0 ? i : 1);
    }
    // Synced explicitly rather than through toggled, which fires only when the check actually
    // changes.
    tsj->setEnabled(chkAuto->isChecked());
}

void TF_Backup::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    // Setting key to 0 consumes the Esc, so the bound Exit button does not also close the dialog.
    if (key == Qt::Key_Escape && pnlHelp->isVisible()) {
        pnlHelp->hide();
        key = 0;
    }
}

void TF_Backup::btnOKClick()
{
    // Index 1 is the restore tab; any other index runs a backup.
    if (cxPage->currentIndex() == 1)
        restoreNow();
    else
        backupNow();
}

void TF_Backup::backupNow()
{
    const QString path = tPath->text().trimmed();
    if (path.isEmpty()) {
        Msg::info(QStringLiteral("备份路径必须填写！"));
        return;
    }
    pbBackup->setValue(0);
    // A folder that is not there is refused before anything is kept: the
    // timed and exit backups never go to it.
    const QString folder = withTrailingSlash(backupFolderOf(path));
    if (!QDir(folder).exists()) {
        Msg::info(QStringLiteral("备份失败，文件夹不存在！"));
        return;
    }
    BackupSettings s;
    s.autoOn = chkAuto->isChecked();
    s.hours = tsj->value();
    s.days = comDays->currentText().toInt();
    s.path = path;
    s.onExit = chkExit->isChecked();
    // Saved once the folder exists but before the copy runs, so the settings are kept even if the
    // copy then fails.
    saveBackupSettings(s);
    // Each backup run from here restarts the timer with the new interval, or stops it.
    if (s.autoOn)
        startBackupTimer(s.hours);
    else
        stopBackupTimer();
    QString written;
    try {
        // The file name is built from ztName and the current time inside the checked folder, with
        // progress shown on pbBackup; the return value goes to the done message.
        written = backupBook(db(), folder + backupFileName(ztName, sysNow()), barProgress(pbBackup));
    } catch (const BookCopyError &e) {
        // A failed copy shows its reason after kBackupFailedPrefix and skips deleteBackupFiles.
        Msg::info(kBackupFailedPrefix + e.reason());
        return;
    }
    Msg::info(backupDoneMessage(written));
    // deleteBackupFiles runs on the folder only after a backup has succeeded.
    deleteBackupFiles(folder);
}

void TF_Backup::restoreNow()
{
    const QString file = tPath1->text().trimmed();
    if (file.isEmpty()) {
        Msg::info(QStringLiteral("恢复路径必须填写！"));
        return;
    }
    if (!Msg::yesNo(QStringLiteral("恢复数据将覆盖当前帐套的全部数据，确定要恢复吗？"))) return;
    pbRestore->setValue(0);
    QString safety;
    try {
        // restoreSetInUse works on the set in use from the chosen file, with progress on
        // pbRestore; its return goes to the done message.
        safety = restoreSetInUse(file, barProgress(pbRestore));
    } catch (const BookCopyError &e) {
        // On failure the dialog stays open and m_replaced stays false.
        Msg::info(e.reason());
        return;
    }
    // Set before accept, so bookReplaced is already true when the opener checks it.
    m_replaced = true;
    Msg::info(restoreDoneMessage(safety));
    accept();
}
