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
    return QStringLiteral("它的写入锁文件“%1”%2（请删除该%3）")
        .arg(QDir::toNativeSeparators(QFileInfo(lock).absoluteFilePath()), notAFileText(kind), kind);
}

QString unusableIniFile(const QString &path)
{
    if (const QString kind = nonFileKind(path); !kind.isEmpty())
        return QStringLiteral("它%1（请删除该%2）").arg(notAFileText(kind), kind);
    return unusableWriteLock(path);
}

void setIniWriteStep(const std::function<void(const QString &path)> &step) { g_writeStep = step; }

Write writeIniFile(const QString &path, int waitMs, const std::function<void(QSettings &)> &change, bool ownFile)
{
    // QSettings waits for this lock without end; it is taken here with a
    // bound, and the change is made on a copy of the file beside it (a
    // QSettings on the file itself would wait for the lock held here), then
    // put in place whole.
    // Tried often: the lock's own wait sleeps longer and longer, and would
    // let a wait run out while the writes of other programs come and go.
    // A write lock that is no file fails before it is asked for: a named
    // pipe would block the lock's reading of its holder.
    if (!(ownFile ? unusableIniFile(path) : unusableWriteLock(path)).isEmpty()) return Write::Failed;
    QLockFile lock(writeLockPath(path));
    QElapsedTimer waited;
    waited.start();
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || !unusableWriteLock(path).isEmpty()) return Write::Failed;
        if (waited.elapsed() >= waitMs) return Write::Busy;
        QThread::msleep(2);
    }
    if (g_writeStep) g_writeStep(path);
    // looked at again under the lock: a link put there meanwhile is not read
    if (ownFile && !nonFileKind(path).isEmpty()) return Write::Failed;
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
    if (ownFile) return writeOwnFile(path, bytes) ? Write::Written : Write::Failed;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) return Write::Failed;
    const QFileDevice::Permissions kept = existed ? file.permissions() : QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!out.commit()) return Write::Failed;
    QFile::setPermissions(path, kept);
    return Write::Written;
}
} // namespace SettingsStore
