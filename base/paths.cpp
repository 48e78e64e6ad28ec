#include "base/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

static QString g_exeDir;

QString exeDir()
{
    if (g_exeDir.isEmpty()) {
        QString d = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
        g_exeDir = QDir(d).absolutePath() + QLatin1Char('/');
    }
    return g_exeDir;
}

void setExeDir(const QString &dir)
{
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
