#include "base/settings_store.h"
#include "base/file_use.h"
#include "base/paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>

namespace SettingsStore {
static QString g_path;
static std::function<void(const QString &)> g_writeStep;

QString filePath()
{
    if (g_path.isEmpty()) {
        QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (dir.isEmpty()) dir = QDir::homePath();
        g_path = QDir(dir).filePath(QStringLiteral("halvora/machine.ini"));
    }
    return g_path;
}
void setFilePath(const QString &path) { g_path = path; }

// Keys may hold path separators; QSettings treats '/' as a group separator.
static QString keyOf(const QString &group, const QString &key)
{
    QString k = key;
    k.replace(QLatin1Char('/'), QStringLiteral("%2F")).replace(QLatin1Char('\\'), QStringLiteral("%5C"));
    return group + QLatin1Char('/') + k;
}

bool contains(const QString &group, const QString &key)
{
    QSettings s(filePath(), QSettings::IniFormat);
    return s.contains(keyOf(group, key));
}
QVariant value(const QString &group, const QString &key, const QVariant &def)
{
    QSettings s(filePath(), QSettings::IniFormat);
    return s.value(keyOf(group, key), def);
}
QStringList keys(const QString &group)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.beginGroup(group);
    return s.childKeys();
}
bool setValue(const QString &group, const QString &key, const QVariant &v) { return setValues(group, {{key, v}}) == Write::Written; }
Write setValues(const QString &group, const QList<QPair<QString, QVariant>> &values, const QStringList &removed, int waitMs)
{
    makePrivateFolder(QFileInfo(filePath()).path());
    createPrivateFile(filePath());
    return writeIniFile(filePath(), waitMs, [&](QSettings &s) {
        for (const QString &key : removed) s.remove(keyOf(group, key));
        for (const auto &[key, v] : values) s.setValue(keyOf(group, key), v);
    });
}

QString writeLockPath(const QString &path) { return path + QStringLiteral(".lock"); }

QString unusableWriteLock(const QString &path)
{
    const QString lock = writeLockPath(path);
    const QString kind = nonFileKind(lock);
    if (kind.isEmpty()) return {};
    return QStringLiteral("它的写入锁文件“%1”是一个%2，不是文件（请删除该%2）")
        .arg(QDir::toNativeSeparators(QFileInfo(lock).absoluteFilePath()), kind);
}

QString unusableIniFile(const QString &path)
{
    // a link to a file is written through as before: only what no write can take
    const QFileInfo file(path);
    if (file.exists() && !file.isFile()) {
        const QString kind = nonFileKind(path);
        return QStringLiteral("它是一个%1，不是文件（请删除该%1）").arg(kind);
    }
    return unusableWriteLock(path);
}

void setIniWriteStep(const std::function<void(const QString &path)> &step) { g_writeStep = step; }

Write writeIniFile(const QString &path, int waitMs, const std::function<void(QSettings &)> &change)
{
    // QSettings waits for this lock without end; it is taken here with a
    // bound, and the change is made on a copy of the file beside it (a
    // QSettings on the file itself would wait for the lock held here), then
    // put in place whole.
    // Tried often: the lock's own wait sleeps longer and longer, and would
    // let a wait run out while the writes of other programs come and go.
    // A write lock that is no file fails before it is asked for: a named
    // pipe would block the lock's reading of its holder.
    if (!unusableWriteLock(path).isEmpty()) return Write::Failed;
    QLockFile lock(writeLockPath(path));
    QElapsedTimer waited;
    waited.start();
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || !unusableWriteLock(path).isEmpty()) return Write::Failed;
        if (waited.elapsed() >= waitMs) return Write::Busy;
        QThread::msleep(2);
    }
    if (g_writeStep) g_writeStep(path);
    QFile file(path);
    const bool existed = file.exists();
    QByteArray bytes;
    if (existed) {
        // A file this account may not write is not replaced either, nor
        // something other than a file (a named pipe would block the read).
        if (!QFileInfo(path).isFile() || !QFileInfo(path).isWritable() || !file.open(QIODevice::ReadOnly)) return Write::Failed;
        bytes = file.readAll();
        file.close();
    }
    QTemporaryFile copy(path + QStringLiteral(".XXXXXX"));
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush()) return Write::Failed;
    copy.close();
    {
        QSettings s(copy.fileName(), QSettings::IniFormat);
        change(s);
        s.sync();
        if (s.status() != QSettings::NoError) return Write::Failed;
    }
    QFile changed(copy.fileName());
    if (!changed.open(QIODevice::ReadOnly)) return Write::Failed;
    bytes = changed.readAll();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) return Write::Failed;
    const QFileDevice::Permissions kept = existed ? file.permissions() : QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!out.commit()) return Write::Failed;
    QFile::setPermissions(path, kept);
    return Write::Written;
}
} // namespace SettingsStore
