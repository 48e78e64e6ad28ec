/*
 * Builds the dialog that copies one account set, chosen by the id given at construction, into a
 * backup folder. FormActivate fills the path with the set's backup folder, resets the bar and
 * shows the set's name and note from jxc_xtzt. browse lets a folder be picked. OK passes the typed
 * path through backupFolderOf to backupAccountSet, which reports progress into pbCopy.
 * TF_Ztgl_Restore derives from this class, keeping the labels, bar and m_id and overriding all
 * three steps.
 */
#include "shell/tf_ztgl_backup.h"
#include "books/account_sets.h"
#include "books/data_module.h"
#include "shell/admin_support.h"
#include "ui/ask_folder.h"
#include "ui/msg_box.h"

#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TF_Ztgl_BackUp::TF_Ztgl_BackUp(const QString &id, QWidget *parent) : HvForm(parent), m_id(id)
{
    setObjectName(QStringLiteral("F_Ztgl_BackUp"));
    setWindowTitle(QStringLiteral("帐套数据备份到文件"));
    auto *lay = new QVBoxLayout(this);
    auto *info = new QGroupBox(QStringLiteral("帐套信息"), this);
    auto *il = new QFormLayout(info);
    lblName = new QLabel(info);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblNote = new QLabel(info);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    il->addRow(QStringLiteral("帐套名称："), lblName);
    il->addRow(QStringLiteral("备        注："), lblNote);
    lay->addWidget(info);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("备份位置："), this));
    tPath = new QLineEdit(this);
    tPath->setObjectName(QStringLiteral("tPath"));
    pathRow->addWidget(tPath);
    btnPath = new QToolButton(this);
    btnPath->setObjectName(QStringLiteral("btnPath"));
    btnPath->setText(QStringLiteral("..."));
    pathRow->addWidget(btnPath);
    lay->addLayout(pathRow);
    auto *progRow = new QHBoxLayout;
    progRow->addWidget(new QLabel(QStringLiteral("备份进度："), this));
    pbCopy = new QProgressBar(this);
    pbCopy->setObjectName(QStringLiteral("pbCopy"));
    pbCopy->setRange(0, 100);
    progRow->addWidget(pbCopy);
    lay->addLayout(progRow);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnPath, &QToolButton::clicked, this, [this] { browse(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 230);
}

void TF_Ztgl_BackUp::FormActivate()
{
    // The set's backup folder (the one beside the data until another is set); typed or chosen with "...".
    tPath->setText(QDir::toNativeSeparators(setBackupFolder(m_id)));
    pbCopy->setValue(0);
    // If no row matches the id, the labels keep the text they already had, while the path and bar
    // above are still reset.
    const ResultSet rs = dbZT().select(QStringLiteral("select zt_name,zt_note from jxc_xtzt where id=?"), {m_id});
    if (rs.isEmpty()) return;
    lblName->setText(rs.text(0, 0));
    lblNote->setText(rs.text(0, 1));
}

void TF_Ztgl_BackUp::browse()
{
    const QString typed = QDir::fromNativeSeparators(tPath->text().trimmed());
    // The folder dialog starts at the typed path, or at the set's backup folder when the box is
    // blank. An empty result, as from cancelling, leaves the box unchanged.
    const QString f = Modal::askFolder(QStringLiteral("选择备份目录"), typed.isEmpty() ? setBackupFolder(m_id) : typed);
    if (!f.isEmpty()) tPath->setText(f);
}

void TF_Ztgl_BackUp::btnOKClick()
{
    const QString path = tPath->text().trimmed();
    if (path.isEmpty()) {
        Msg::info(QStringLiteral("备份路径必须填写！"));
        return;
    }
    QString written;
    try {
        // Only a BookCopyError is caught; its reason is shown after kBackupFailedPrefix and the
        // dialog stays open. On success, the returned string goes to backupDoneMessage before the
        // dialog is accepted.
        written = backupAccountSet(m_id, backupFolderOf(path), barProgress(pbCopy));
    } catch (const BookCopyError &e) {
        Msg::info(kBackupFailedPrefix + e.reason());
        return;
    }
    Msg::info(backupDoneMessage(written));
    accept();
}
