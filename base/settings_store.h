#pragma once
// A small machine-wide settings store of our own, in place of the Windows
// registry: an ini file in the user's configuration folder.
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <functional>

class QSettings;

namespace SettingsStore {
// The ini file in use; tests point it elsewhere.
QString filePath();
void setFilePath(const QString &path);
bool contains(const QString &group, const QString &key);
QVariant value(const QString &group, const QString &key, const QVariant &def = {});
// How a write of an ini file ended: Busy when another program held the
// file's write lock for the whole wait (stopped or hanging in its write).
enum class Write { Written, Failed, Busy };
// False when the file could not be written (a read-only file or folder,
// or another program holding it past the wait).
bool setValue(const QString &group, const QString &key, const QVariant &v);
// Several keys of one group written (and `removed` removed) together, in
// one write of the file. Only these keys change: keys another program
// wrote meanwhile stay. Waits for another program's write at most `waitMs`.
Write setValues(const QString &group, const QList<QPair<QString, QVariant>> &values, const QStringList &removed = {},
                int waitMs = 15000);
// The keys of a group.
QStringList keys(const QString &group);

// Changes an ini file several programs write (this store's, a record beside
// a book): the file is read, changed by `change` and written back whole
// while this program holds its write lock ("<file>.lock", the lock every
// writer of an ini file takes), waited for at most `waitMs`. A program
// stopped in its write never holds the next one longer than that.
// `ownFile`: the file must be a regular file of its own (a record kept
// beside a book): anything else there (a link, a hard link, a pipe ...)
// fails at once, before the lock is asked for, and the file is put in place
// by a rename that never writes through a link (writeOwnFile). Without it
// a link to a file (a settings file the user linked) is written through.
Write writeIniFile(const QString &path, int waitMs, const std::function<void(QSettings &)> &change, bool ownFile = false);
// The write lock of an ini file: "<file>.lock".
QString writeLockPath(const QString &path);
// What keeps the write lock of an ini file from ever being taken, naming
// it: something other than a file in its place (a folder, a link, a named
// pipe, a socket, a device). "" when there is none. A write finding one
// fails at once, before the lock is asked for: no wait would end it, and a
// pipe would block the asking.
QString unusableWriteLock(const QString &path);
// What keeps an ini file of its own (written with `ownFile`) from ever
// being written, naming it: the file itself something other than a regular
// file of its own ("它是一个链接，不是文件…", nonFileKind of base/file_use.h),
// or its write lock (unusableWriteLock). "" when there is nothing of the kind.
QString unusableIniFile(const QString &path);
// Called while the write lock of `path` is held (tests stop the program there).
void setIniWriteStep(const std::function<void(const QString &path)> &step);
} // namespace SettingsStore
