/*
 * Caches the program folder, or takes one that is set, and creates the owner-only folders and
 * files that the book and settings live in. dataDir builds on exeDir, so paths taken before
 * setExeDir keep the old folder.
 */
#include "base/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

static QString g_exeDir;

QString exeDir()
{
    if (g_exeDir.isEmpty()) {
        // Without an application object the current folder is used.
        QString d = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
        g_exeDir = QDir(d).absolutePath() + QLatin1Char('/');
    }
    return g_exeDir;
}

void setExeDir(const QString &dir)
{
    // An empty dir clears the cache, so the next exeDir works the folder out again.
    g_exeDir = dir.isEmpty() ? QString() : QDir(dir).absolutePath() + QLatin1Char('/');
}

QString dataDir() { return exeDir() + QStringLiteral("data/"); }

void makeWritable(const QString &path)
{
    QFileInfo fi(path);
    if (fi.exists() && !fi.isWritable()) {
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
}

bool makePrivateFolder(const QString &dir)
{
    const QString path = QDir::cleanPath(QDir(dir).absolutePath());
    if (QFileInfo(path).isDir()) return true;
    const QString parent = QFileInfo(path).path();
    // Parents are made first. Recursion stops at the root, whose parent is itself.
    if (parent != path && !makePrivateFolder(parent)) return false;
    QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The mkdir result is ignored. A folder another process made meanwhile still counts as
    // success.
    return QFileInfo(path).isDir();
}

void createPrivateFile(const QString &path)
{
    // O_EXCL leaves an existing file and its mode untouched. The process umask still applies to
    // 0600.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}
