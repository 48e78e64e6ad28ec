#include "books/book_copy.h"
#include "base/clock.h"
#include "base/file_use.h"
#include "base/paths.h"
#include "books/book_work.h"
#include "books/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>
#include <sqlite3.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

BookCopyError::BookCopyError(const QString &reason) : std::runtime_error(reason.toStdString()), m_reason(reason) {}

const QStringList &coreBookTables()
{
    static const QStringList t{QStringLiteral("jxc_xtcs"),      QStringLiteral("jxc_admin"),
                               QStringLiteral("jxc_role"),      QStringLiteral("jxc_goods"),
                               QStringLiteral("jxc_goodslist"), QStringLiteral("jxc_backup")};
    return t;
}

namespace
{

// A raw handle closed on every way out.
struct Handle {
    sqlite3 *db = nullptr;
    ~Handle()
    {
        if (db) sqlite3_close_v2(db);
    }
    QString error() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"); }
};

void openRaw(Handle &h, const QString &path, int flags)
{
    const QByteArray p = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    const int rc = sqlite3_open_v2(p.constData(), &h.db, flags, nullptr);
    if (rc != SQLITE_OK) throw BookCopyError(h.error() + QStringLiteral(" (") + path + QLatin1Char(')'));
    sqlite3_busy_timeout(h.db, 10000);
}

void execRaw(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const QString m = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_free(err);
        throw BookCopyError(m);
    }
}

// First column of every row of a statement without parameters.
QStringList columnRaw(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        throw BookCopyError(QString::fromUtf8(sqlite3_errmsg(db)));
    QStringList out;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw BookCopyError(QString::fromUtf8(sqlite3_errstr(rc)));
    return out;
}

QStringList tableNames(sqlite3 *db)
{
    return columnRaw(db, "select lower(name) from sqlite_master where type='table'");
}

// The check of an open handle: quick_check and the core tables.
QString checkHandle(sqlite3 *db)
{
    try {
        const QStringList check = columnRaw(db, "pragma quick_check");
        if (check != QStringList{QStringLiteral("ok")})
            return QStringLiteral("数据库文件已损坏（") + check.value(0) + QStringLiteral("）");
        const QStringList tables = tableNames(db);
        for (const QString &t : coreBookTables())
            if (!tables.contains(t)) return QStringLiteral("缺少数据表 ") + t;
    } catch (const BookCopyError &e) {
        return e.reason();
    }
    return {};
}

// Pages copied per step: the progress moves between steps.
constexpr int kPagesPerStep = 1024;

// An online backup finished on every way out.
struct Backup {
    sqlite3_backup *b = nullptr;
    ~Backup()
    {
        if (b) sqlite3_backup_finish(b);
    }
    int finish()
    {
        const int rc = sqlite3_backup_finish(b);
        b = nullptr;
        return rc;
    }
};

// Runs the online backup from src to dst in steps, reporting progress. The
// destination is written in one transaction that commits with the last step.
// `onceLocked` runs once that transaction holds the destination (after a
// first step of one page), before anything is committed: what it throws
// leaves the destination as it was.
void copyPages(sqlite3 *src, sqlite3 *dst, const CopyProgress &progress, const std::function<void()> &onceLocked = {})
{
    if (progress) progress(0);
    Backup backup{sqlite3_backup_init(dst, "main", src, "main")};
    sqlite3_backup *b = backup.b;
    if (!b) throw BookCopyError(QString::fromUtf8(sqlite3_errmsg(dst)));
    int rc = SQLITE_OK;
    int waits = 0;
    bool locked = !onceLocked;
    for (;;) {
        rc = sqlite3_backup_step(b, locked ? kPagesPerStep : 1);
        if (rc == SQLITE_OK && !locked) {
            locked = true;
            onceLocked();
        }
        if (rc == SQLITE_OK || rc == SQLITE_DONE) {
            waits = 0;
            if (progress) {
                const int total = sqlite3_backup_pagecount(b), left = sqlite3_backup_remaining(b);
                progress(total > 0 ? int(qint64(total - left) * 100 / total) : 100);
            }
            if (rc == SQLITE_DONE) break;
            continue;
        }
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && ++waits < 200) {
            sqlite3_sleep(50);
            continue;
        }
        break;
    }
    const int fin = backup.finish();
    if (rc != SQLITE_DONE) throw BookCopyError(QString::fromUtf8(sqlite3_errstr(rc)));
    if (fin != SQLITE_OK) throw BookCopyError(QString::fromUtf8(sqlite3_errmsg(dst)));
}

void renameOver(const QString &from, const QString &to)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), ec);
    if (ec)
        throw BookCopyError(QString::fromLocal8Bit(ec.message().c_str()) + QStringLiteral(" (") + to +
                            QLatin1Char(')'));
}

void removeTemp(const QString &tmp)
{
    QFile::remove(tmp);
    QFile::remove(tmp + QStringLiteral("-journal"));
}

// True while another process writes the database file (a backup still
// copying into it holds the engine's write lock until it is done).
bool writtenByAnotherProcess(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0x40000000; // the engine's lock bytes
    fl.l_len = 512 + 2;
    const bool locked = ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

// A file a backup or restore made for itself carries a lock on a byte far
// beyond any content, from the moment it is made until it is renamed or
// removed: the clean-up of killed runs takes only files nobody holds. The
// lock belongs to the open file (not the process), so it stays while the
// engine opens and closes the same file, and another backup in the same
// process sees it.
constexpr off_t kOwnerByte = off_t(1) << 40;

enum class Owner { Held, Taken, Unguarded };
// Unguarded: the folder's file system keeps no locks (the files there are
// then made and cleared as before the holds).
Owner lockOwner(int fd)
{
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kOwnerByte;
    fl.l_len = 1;
    int rc = -1;
#ifdef F_OFD_SETLK
    rc = ::fcntl(fd, F_OFD_SETLK, &fl);
    if (rc != 0 && errno == EINVAL) { // a system without them
        fl.l_pid = 0;
        rc = ::fcntl(fd, F_SETLK, &fl);
    }
#else
    rc = ::fcntl(fd, F_SETLK, &fl);
#endif
    if (rc == 0) return Owner::Held;
    return errno == EAGAIN || errno == EACCES ? Owner::Taken : Owner::Unguarded;
}

// True when the path still names the file open on fd.
bool namesFile(int fd, const QString &path)
{
    struct stat a = {}, b = {};
    return ::fstat(fd, &a) == 0 && ::stat(QFile::encodeName(path).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// A file this backup alone names: made new and held until it is done with.
// Declare it before the handles on it: it is removed (unless kept) and let
// go after they are closed.
struct OwnedFile {
    QString path;
    int fd = -1;
    OwnedFile() = default;
    OwnedFile(const OwnedFile &) = delete;
    OwnedFile &operator=(const OwnedFile &) = delete;
    ~OwnedFile() { drop(); }
    // Makes `p` new and holds it; false when a file of that name is there.
    bool make(const QString &p)
    {
        const QByteArray name = QFile::encodeName(p);
        for (int tries = 0; tries < 20; ++tries) {
            const int f = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (f < 0) {
                if (errno == EEXIST) return false;
                throw BookCopyError(QString::fromLocal8Bit(strerror(errno)) + QStringLiteral(" (") + p +
                                    QLatin1Char(')'));
            }
            // another backup's clean-up may have taken it before the lock
            if (lockOwner(f) != Owner::Taken && namesFile(f, p)) {
                fd = f;
                path = p;
                return true;
            }
            ::close(f);
        }
        throw BookCopyError(QStringLiteral("无法建立文件 ") + p);
    }
    // Keeps the file (renamed to its name) and lets it go.
    void keep()
    {
        path.clear();
        drop();
    }
    // Removes the file and lets it go.
    void drop()
    {
        if (!path.isEmpty()) removeTemp(path);
        path.clear();
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// Removes a file a killed backup or restore left, when nobody holds it
// (nor, from a program of before the holds, writes it still).
bool removeIfUnheld(const QString &path)
{
    // Only a regular file of its own is opened: a link or a hard link (to the
    // book, say: closing it would drop this program's locks on the book) is
    // no file a backup made, and is let alone.
    if (!nonFileKind(path).isEmpty()) return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    const bool free = lockOwner(fd) != Owner::Taken && !writtenByAnotherProcess(path) && namesFile(fd, path);
    if (free) removeTemp(path);
    ::close(fd);
    return free;
}

const QRegularExpression &stampedName()
{
    static const QRegularExpression stamped(
        QStringLiteral("^(.*)\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d(\\(\\d+\\))?\\.DAT$"),
        QRegularExpression::CaseInsensitiveOption);
    return stamped;
}

// The temporary copies a backup of the same set left when it was killed
// half-way ("<set><stamp>.DAT.part"), except those a running backup holds.
void removeStaleParts(const QFileInfo &target)
{
    const QRegularExpressionMatch m = stampedName().match(target.fileName());
    if (!m.hasMatch()) return;
    const QString set = m.captured(1);
    const QDir dir = target.absoluteDir();
    for (const QFileInfo &fi : dir.entryInfoList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden)) {
        const QString name = fi.fileName();
        if (isBackupFileName(name.chopped(5), set)) removeIfUnheld(fi.absoluteFilePath());
    }
}

// A temporary copy of a book made beside its file ("<file>-copy<number>"):
// on the book's own disk, and this backup's alone (another workstation
// may back the book up at the same time). It has the book's permissions:
// the programs of every account on the book clear one a killed run left,
// and a restore that puts it in the book's place leaves the book to every
// account that had it.
void makeBeside(OwnedFile &f, const QString &bookPath)
{
    const QString base = QFileInfo(bookPath).absoluteFilePath() + QStringLiteral("-copy");
    for (int tries = 0; tries < 100; ++tries)
        if (f.make(base + QString::number(QRandomGenerator::global()->generate()))) {
            followPermissions(f.fd, bookPath);
            return;
        }
    throw BookCopyError(QStringLiteral("无法建立文件 ") + base);
}

// makeBeside where this account may make a file there: false (nothing
// made) where it may not, or the folder takes no file.
bool madeBeside(OwnedFile &f, const QString &bookPath)
{
    try {
        makeBeside(f, bookPath);
        return true;
    } catch (const BookCopyError &) {
        return false;
    }
}

// The temporary copies beside a book that a backup or restore killed
// half-way left, except those another one holds.
void removeStaleCopies(const QString &bookPath)
{
    const QFileInfo book(bookPath);
    const QString prefix = book.fileName() + QStringLiteral("-copy");
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    for (const QFileInfo &fi : book.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString name = fi.fileName();
        if (name.startsWith(prefix) && number.match(name.mid(prefix.size())).hasMatch())
            removeIfUnheld(fi.absoluteFilePath());
    }
}

// Room on disks. A copy beside the book leaves the other workstations'
// writes this much of the book's disk besides.
qint64 keptRoom(qint64 bookBytes) { return std::max<qint64>(qint64(16) << 20, bookBytes / 10); }

// Bytes free in a folder; -1 when the system cannot tell.
qint64 freeBytes(const QString &folder)
{
    const QStorageInfo si(folder);
    return si.isValid() ? si.bytesAvailable() : -1;
}

// What a copy into `folder` is told where its disk has no room: the folder,
// and for a backup's folder that another may be chosen.
QString noRoomText(const QString &folder, bool backupFolder, qint64 need = -1, qint64 free = -1)
{
    auto mb = [](qint64 b) { return QString::number((b + (1 << 20) - 1) >> 20); };
    const QString advice = backupFolder ? QStringLiteral("请清理磁盘或换一个备份位置！") : QStringLiteral("请清理磁盘后再试！");
    if (need < 0) return QStringLiteral("文件夹“%1”所在磁盘空间不足，%2").arg(QDir::toNativeSeparators(folder), advice);
    return QStringLiteral("文件夹“%1”所在磁盘空间不足：需要 %2 MB，只有 %3 MB 可用，%4")
        .arg(QDir::toNativeSeparators(folder), mb(need), mb(std::max<qint64>(free, 0)), advice);
}

// Refuses, before anything is written, a copy of `need` bytes into a folder
// whose disk has less free (where the system tells).
void requireRoom(const QString &folder, qint64 need, bool backupFolder)
{
    if (const QString no = noRoomRefusal(folder, need, backupFolder); !no.isEmpty()) throw BookCopyError(no);
}

// Runs a copy into a file in `folder`: running out of room there is told
// with the folder.
void namingFolderWhenFull(const QString &folder, bool backupFolder, const std::function<void()> &copy)
{
    try {
        copy();
    } catch (const BookCopyError &e) {
        if (e.reason() != QString::fromUtf8(sqlite3_errstr(SQLITE_FULL))) throw;
        throw BookCopyError(noRoomText(folder, backupFolder));
    }
}

// "<name>(n).DAT" of the target's path; the first is the target itself.
QString numbered(const QString &target, int n)
{
    if (n < 2) return target;
    const int dot = target.lastIndexOf(QLatin1Char('.'));
    const int slash = target.lastIndexOf(QLatin1Char('/'));
    const int at = dot > slash ? dot : int(target.size());
    return target.left(at) + QStringLiteral("(%1)").arg(n) + target.mid(at);
}

// Renames the finished copy to its name; a stamped name replaces nothing
// (one taken meanwhile, by a program of before the holds, gives the next).
// Returns the name it got.
QString renameFinished(const QString &from, const QString &target, int n, bool stamped)
{
    if (!stamped) {
        renameOver(from, target);
        return target;
    }
    for (;; ++n) {
        const QString to = numbered(target, n);
        const QByteArray f = QFile::encodeName(from), t = QFile::encodeName(to);
        int rc = ::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE);
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) { // a file system without it
            if (QFileInfo::exists(to)) continue;
            rc = ::rename(f.constData(), t.constData());
        }
        if (rc == 0) return to;
        if (errno != EEXIST || n > 999)
            throw BookCopyError(QString::fromLocal8Bit(strerror(errno)) + QStringLiteral(" (") + to +
                                QLatin1Char(')'));
    }
}

// Opens a new private file for a copy. It needs no journal: it is checked,
// or copied on, before anybody uses it. A copy that is kept is synced once
// at the end; a temporary one, read back at once, is not.
void openCopy(Handle &h, const QString &path, bool kept)
{
    createPrivateFile(path);
    openRaw(h, path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    execRaw(h.db, kept ? "pragma journal_mode=off; pragma synchronous=full" : "pragma journal_mode=off; pragma synchronous=off");
}

// A database's read lock, held while it is copied: another workstation
// that writes meanwhile waits for its turn (base/lock_wait.h) as it waits
// for any other, instead of sending the copy back to its first page each
// time, so the copy finishes and is the book as it stood at one moment.
class ReadLock {
public:
    explicit ReadLock(sqlite3 *db) : m_db(db)
    {
        execRaw(m_db, "begin");
        try {
            columnRaw(m_db, "select count(*) from sqlite_master"); // takes the lock
        } catch (...) {
            sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
            throw;
        }
    }
    ~ReadLock()
    {
        // Nothing was written: a commit that fails (a statement still
        // reading) is rolled back, the lock never stays.
        if (sqlite3_exec(m_db, "commit", nullptr, nullptr, nullptr) != SQLITE_OK)
            sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
    }
    ReadLock(const ReadLock &) = delete;
    ReadLock &operator=(const ReadLock &) = delete;

private:
    sqlite3 *m_db;
};

// Copies the database open on `src` into `dst` under its read lock.
void copyLocked(sqlite3 *src, sqlite3 *dst, const CopyProgress &progress)
{
    const ReadLock lock(src);
    copyPages(src, dst, progress);
}

// copyLocked into a file in `folder`: running out of room there is told
// with the folder.
void copyInto(const QString &folder, sqlite3 *src, sqlite3 *dst, const CopyProgress &progress, bool backupFolder = true)
{
    namingFolderWhenFull(folder, backupFolder, [&] { copyLocked(src, dst, progress); });
}

// A backup holds the book's lock only while it copies the book to a file
// beside it (`beside`: the book's path), on the book's own disk; the copy
// to the backup folder, however slow that is (a USB stick, a network
// drive), runs from that file and holds nobody up; no progress is told
// while the book is held. With no `beside` (a book in a folder nobody may
// write to, so nobody writes it), or where the book's disk has no room for
// the copy and the other workstations' writes, or where this account may
// not make a file there, the copy goes straight to the backup folder.
// Returns the file written.
QString backupFrom(sqlite3 *src, const QString &target, const CopyProgress &progress, const QString &beside)
{
    const QFileInfo ti(target);
    if (!ti.absoluteDir().exists()) throw BookCopyError(QStringLiteral("文件夹不存在 ") + ti.absolutePath());
    const QString targetFolder = ti.absolutePath();
    const bool stamped = stampedName().match(ti.fileName()).hasMatch();
    removeStaleParts(ti);
    if (!beside.isEmpty()) removeStaleCopies(beside);

    // Room, asked before anything is written.
    const qint64 need = databaseBytes(src);
    const QString bookFolder = beside.isEmpty() ? QString() : QFileInfo(beside).absolutePath();
    const bool targetOnBookDisk = !bookFolder.isEmpty() && sameDisk(bookFolder, targetFolder);
    requireRoom(targetFolder, need + (targetOnBookDisk ? keptRoom(need) : 0), true);
    bool near = !bookFolder.isEmpty();
    if (near) {
        const qint64 free = freeBytes(bookFolder);
        near = free < 0 || free >= need + keptRoom(need) + (targetOnBookDisk ? need : 0);
    }

    // The name: one no finished backup has and no running one writes.
    OwnedFile part;
    QString name;
    int n = 1;
    for (;; ++n) {
        if (n > 999) throw BookCopyError(QStringLiteral("无法建立备份文件 ") + target);
        name = numbered(ti.absoluteFilePath(), n);
        if (stamped && QFileInfo::exists(name)) continue;
        const QString p = name + QStringLiteral(".part");
        if (!part.make(p) && !(removeIfUnheld(p) && part.make(p))) continue;
        if (stamped && QFileInfo::exists(name)) { // finished just before
            part.drop();
            continue;
        }
        break;
    }
    try {
        {
            OwnedFile nearFile;
            Handle nearDb;
            Handle dst;
            openCopy(dst, part.path, true);
            if (!near || !madeBeside(nearFile, beside)) {
                copyInto(targetFolder, src, dst.db, progress);
            } else {
                openCopy(nearDb, nearFile.path, false);
                copyInto(bookFolder, src, nearDb.db, {});
                copyInto(targetFolder, nearDb.db, dst.db, progress);
            }
            const QString bad = checkHandle(dst.db);
            if (!bad.isEmpty()) throw BookCopyError(bad);
        }
        name = renameFinished(part.path, ti.absoluteFilePath(), n, stamped);
        part.keep();
    } catch (...) {
        part.drop();
        throw;
    }
    return name;
}

// Opens `from` read-only after checking it is a book.
void openCheckedSource(Handle &h, const QString &from)
{
    if (const QString refusal = restoreSourceRefusal(from); !refusal.isEmpty()) throw BookCopyError(refusal);
    openRaw(h, from, SQLITE_OPEN_READONLY);
}

// Writes the restore's mark into the copy open on `db` (a backup from
// before the marks gets their table).
void writeMark(sqlite3 *db, const QString &mark)
{
    if (!tableNames(db).contains(QStringLiteral("jxc_bookwork")))
        execRaw(db, createTableSql(*findTableDef(QStringLiteral("jxc_bookwork"))).toUtf8().constData());
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, kWriteBookWorkMarkSql, -1, &st, nullptr) != SQLITE_OK)
        throw BookCopyError(QString::fromUtf8(sqlite3_errmsg(db)));
    const QByteArray m = mark.toUtf8();
    sqlite3_bind_text(st, 1, m.constData(), int(m.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw BookCopyError(QString::fromUtf8(sqlite3_errmsg(db)));
}

// A restore of the backup open on `src` onto the book at `targetPath`
// (open on `dst`; none: a file nobody can open, which the restored book
// replaces whole). The backup is first copied beside the book and given the
// restore's mark, so that the one write into the book brings the mark with
// it. `given`: the note of a restore that began before (with its safety
// copy), else the restore keeps its own.
void restoreFrom(sqlite3 *src, sqlite3 *dst, const QString &targetPath, const QString &from,
                 const CopyProgress &progress, BookWorkNote *given)
{
    // a folder this account may not write takes neither the copy nor the journal
    if (const QString folder = unwritableBookFolderMessage(targetPath); !folder.isEmpty()) throw BookCopyError(folder);
    std::optional<BookWorkNote> own;
    if (!given) own.emplace(targetPath, BookWork::Restore, QFileInfo(from).absoluteFilePath());
    BookWorkNote &note = given ? *given : *own;
    // A book held alone whose use mark file went meanwhile may have been
    // written by workstations that took a new one: nothing is replaced.
    const auto stillHeld = [&] {
        if (const QString lost = lostBookHoldRefusal(targetPath, BookWork::Restore); !lost.isEmpty())
            throw BookCopyError(lost);
    };
    try {
        removeStaleCopies(targetPath);
        // Room beside the book for the copy and, written into the book, for
        // its journal and growth (nobody else writes meanwhile).
        const QString folder = QFileInfo(targetPath).absolutePath();
        const qint64 bytes = databaseBytes(src);
        requireRoom(folder, bytes + (dst ? std::max(bytes, databaseBytes(dst)) : 0), false);
        OwnedFile tmp;
        makeBeside(tmp, targetPath);
        Handle copy;
        openCopy(copy, tmp.path, !dst);
        copyInto(folder, src, copy.db, halfOf(progress, 0), false);
        writeMark(copy.db, note.mark());
        if (dst) {
            try {
                copyPages(copy.db, dst, halfOf(progress, 50), stillHeld);
            } catch (const BookCopyError &e) {
                // the room the copy took goes first: the undo may need it
                sqlite3_close_v2(copy.db);
                copy.db = nullptr;
                tmp.drop();
                const QString why = e.reason();
                const int code = why == QString::fromUtf8(sqlite3_errstr(SQLITE_FULL))    ? SQLITE_FULL
                                 : why == QString::fromUtf8(sqlite3_errstr(SQLITE_IOERR)) ? SQLITE_IOERR
                                                                                          : SQLITE_ERROR;
                throw BookCopyError(afterFailedBookWrite(dst, targetPath, BookWork::Restore, note.mark(), code, why));
            }
        } else {
            const QString bad = checkHandle(copy.db);
            if (!bad.isEmpty()) throw BookCopyError(bad);
            sqlite3_close_v2(copy.db);
            copy.db = nullptr;
            stillHeld();
            // a journal the replaced file left would be played onto the restored book
            QFile::remove(targetPath + QStringLiteral("-journal"));
            renameOver(tmp.path, targetPath);
            tmp.keep();
            if (progress) progress(100);
        }
    } catch (const std::exception &) {
        if (own) own->done(); // nothing changed, and told by the caller
        throw;
    }
    if (own) own->done();
}

// What a restore asks beyond the copy check: the book's mark when it has one
// (a file marked by another program is no book of ours) and every table of
// the schema but those the upgrade adds to a marked book (a book from before
// the mark: every table but those the upgrade adds), so that a foreign file holding a few tables of the same names is not
// restored over the set.
QString checkWholeBook(sqlite3 *db)
{
    try {
        const QString mark = columnRaw(db, "pragma application_id").value(0);
        const bool marked = mark.toInt() == kBookMark;
        if (!marked && mark.toInt() != 0) return QStringLiteral("不是本系统的帐套数据库文件");
        const QStringList tables = tableNames(db);
        for (const QString &t : createOrder())
            if (!tables.contains(t) && !tablesAddedToMarkedBooks().contains(t) &&
                (marked || !tablesAddedByUpgrade().contains(t)))
                return QStringLiteral("缺少数据表 ") + t;
    } catch (const BookCopyError &e) {
        return e.reason();
    }
    return {};
}

} // namespace

bool sameDisk(const QString &a, const QString &b)
{
    struct stat x = {}, y = {};
    return ::stat(QFile::encodeName(a).constData(), &x) == 0 && ::stat(QFile::encodeName(b).constData(), &y) == 0 &&
           x.st_dev == y.st_dev;
}

qint64 databaseBytes(sqlite3 *db)
{
    return qint64(std::max(0, columnRaw(db, "pragma page_count").value(0).toInt())) *
           std::max(512, columnRaw(db, "pragma page_size").value(0).toInt());
}

QString noRoomRefusal(const QString &folder, qint64 need, bool backupFolder)
{
    const qint64 free = freeBytes(folder);
    return free >= 0 && free < need ? noRoomText(folder, backupFolder, need, free) : QString();
}

// A write SQLite could not finish (the disk filled meanwhile) leaves the
// book's old pages in the journal beside it, played back only by the next
// reader: a user who deleted that large file first would keep half the
// work. Here the first read plays the journal back, and the book is checked
// (whole, without the work's `mark`) before anything is told; where that
// cannot be done, the words say what to do.
QString afterFailedBookWrite(sqlite3 *book, const QString &bookPath, BookWork work, const QString &mark, int code,
                             const QString &reason)
{
    const bool full = (code & 0xff) == SQLITE_FULL;
    const QString folder = QFileInfo(bookPath).absolutePath();
    // the first read plays the journal back
    bool asItWas = checkHandle(book).isEmpty() && !QFileInfo::exists(bookPath + QStringLiteral("-journal"));
    if (asItWas) {
        try {
            asItWas = columnRaw(book, kBookWorkMarkSql).value(0) != mark;
        } catch (const BookCopyError &) { // a book from before the marks
        }
    }
    // a failed read or write of the disk, told in the system's words
    const bool ioError = (code & 0xff) == SQLITE_IOERR;
    const QString shownFolder = QDir::toNativeSeparators(folder);
    const QString verb = work == BookWork::Restore ? QStringLiteral("恢复") : QStringLiteral("结算");
    if (!asItWas) {
        const QString why = full      ? noRoomText(folder, false)
                            : ioError ? QStringLiteral("文件夹“%1”中的帐套数据库文件读写出错（磁盘或网络故障）。").arg(shownFolder)
                                      : reason;
        return why + QLatin1Char(' ') + unfinishedWriteText(bookPath);
    }
    if (full)
        return QStringLiteral("文件夹“%1”所在磁盘空间不足，帐套数据仍是%2之前的数据，没有改变。请清理磁盘后再试！").arg(shownFolder, verb);
    if (ioError)
        return QStringLiteral("文件夹“%1”中的帐套数据库文件读写出错（磁盘或网络故障），帐套数据仍是%2之前的数据，没有改变。"
                              "请检查磁盘或网络连接后再试！")
            .arg(shownFolder, verb);
    return reason;
}

QString checkBookFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("文件无法打开：") + path;
    if (f.read(16) != QByteArray("SQLite format 3\0", 16)) return QStringLiteral("不是数据库文件：") + path;
    f.close();
    Handle h;
    try {
        openRaw(h, path, SQLITE_OPEN_READONLY);
    } catch (const BookCopyError &e) {
        return e.reason();
    }
    const QString bad = checkHandle(h.db);
    // A write killed part-way left its rollback journal: only a writer
    // undoes it, which a check opening the file read-only is not.
    if (!bad.isEmpty() && sqlite3_extended_errcode(h.db) == SQLITE_READONLY_ROLLBACK) return unfinishedWriteText(path);
    return bad.isEmpty() ? checkWholeBook(h.db) : bad;
}

QString restoreSourceRefusal(const QString &from)
{
    const QString bad = checkBookFile(from);
    if (bad.isEmpty()) return {};
    return bad == unfinishedWriteText(from) ? bad : kNotABookMessage;
}

bool sameFilePath(const QString &a, const QString &b)
{
    auto key = [](const QString &p) {
        const QFileInfo fi(p);
        const QString c = fi.canonicalFilePath();
        return c.isEmpty() ? fi.absoluteFilePath() : c;
    };
    return !a.isEmpty() && !b.isEmpty() && key(a) == key(b);
}

bool isDamagedBookFile(const QString &path)
{
    QFile f(path);
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return false;
    if (f.read(16) != QByteArray("SQLite format 3\0", 16)) return true;
    f.close();
    Handle h;
    const QByteArray p = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    if (sqlite3_open_v2(p.constData(), &h.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return false;
    sqlite3_busy_timeout(h.db, 10000);
    // Only what the file itself says counts: a lock or an I/O error is no
    // sign of damage.
    auto damaged = [](int rc) { return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB; };
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(h.db, "pragma quick_check", -1, &st, nullptr);
    if (rc != SQLITE_OK) return damaged(sqlite3_extended_errcode(h.db) & 0xff);
    QStringList check;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        check << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return damaged(rc & 0xff);
    if (check != QStringList{QStringLiteral("ok")}) return true;
    try {
        const QStringList tables = tableNames(h.db);
        for (const QString &t : coreBookTables())
            if (!tables.contains(t)) return true;
    } catch (const BookCopyError &) {
        return false;
    }
    return false;
}

void removeLeftoverCopies(const QString &bookPath) { removeStaleCopies(bookPath); }

QString backupBook(Connection &source, const QString &target, const CopyProgress &progress)
{
    if (!source.isOpen()) throw BookCopyError(QStringLiteral("帐套数据库未打开"));
    // the connection's own unfinished writes would be copied with the rest
    if (source.txDepth() > 0) throw BookCopyError(QStringLiteral("帐套正在保存数据"));
    return backupFrom(source.handle(), target, progress, source.path());
}

QString backupBookFile(const QString &sourcePath, const QString &target, const CopyProgress &progress)
{
    if (!QFileInfo::exists(sourcePath)) throw BookCopyError(QStringLiteral("数据库文件不存在：") + sourcePath);
    Handle src;
    openRaw(src, sourcePath, SQLITE_OPEN_READONLY);
    const QFileInfo folder(QFileInfo(sourcePath).absolutePath());
    return backupFrom(src.db, target, progress, folder.isWritable() ? sourcePath : QString());
}

void restoreBookInto(Connection &target, const QString &from, const CopyProgress &progress, BookWorkNote *note)
{
    if (!target.isOpen()) throw BookCopyError(QStringLiteral("帐套数据库未打开"));
    if (target.txDepth() > 0) throw BookCopyError(QStringLiteral("帐套正在保存数据"));
    Handle src;
    openCheckedSource(src, from);
    restoreFrom(src.db, target.handle(), target.path(), from, progress, note);
}

void restoreBookFile(const QString &targetPath, const QString &from, const CopyProgress &progress, BookWorkNote *note,
                     std::optional<bool> replaceWhole)
{
    Handle src;
    openCheckedSource(src, from);
    if (!replaceWhole) replaceWhole = !QFileInfo::exists(targetPath) || isDamagedBookFile(targetPath);
    if (*replaceWhole) {
        restoreFrom(src.db, nullptr, targetPath, from, progress, note);
        return;
    }
    Handle dst;
    openRaw(dst, targetPath, SQLITE_OPEN_READWRITE);
    restoreFrom(src.db, dst.db, targetPath, from, progress, note);
}

SoleBookWork holdBookForRestore(const QString &bookPath, const QString &from)
{
    try {
        return SoleBookWork(bookPath, BookWork::Restore, QFileInfo(from).absoluteFilePath());
    } catch (const SqlError &e) {
        throw BookCopyError(e.message());
    }
}

void restoreWithSafetyCopy(const QString &bookPath, const QString &from, const std::function<void()> &safetyCopy,
                           const std::function<void(BookWorkNote *)> &restore)
{
    BookWorkNote note(bookPath, BookWork::Restore, QFileInfo(from).absoluteFilePath());
    try {
        try {
            safetyCopy();
        } catch (const BookCopyError &e) {
            throw BookCopyError(kBackupFailedPrefix + e.reason());
        }
        try {
            restore(&note);
        } catch (const BookCopyError &e) {
            throw BookCopyError(kRestoreFailedPrefix + e.reason());
        }
    } catch (const std::exception &) {
        note.done(); // nothing changed, and told by the caller
        throw;
    }
    note.done();
}

CopyProgress halfOf(const CopyProgress &whole, int base)
{
    return [whole, base](int p) {
        if (whole) whole(base + p / 2);
    };
}

QString backupStamp(const QDateTime &when) { return when.toString(QStringLiteral("yy_MM_dd_hh_mm_ss")); }

QString backupFileName(const QString &ztName, const QDateTime &when)
{
    return ztName + backupStamp(when) + QStringLiteral(".DAT");
}

QString safetyCopyFileName(const QString &ztName, const QDateTime &when)
{
    return ztName + QStringLiteral("(恢复之前)") + backupStamp(when) + QStringLiteral(".DAT");
}

bool isBackupFileName(const QString &fileName, const QString &ztName)
{
    static const QRegularExpression stamp(QStringLiteral("^\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d(\\(\\d+\\))?\\.DAT$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return fileName.startsWith(ztName) && stamp.match(fileName.mid(ztName.size())).hasMatch();
}

QString withTrailingSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) return folder;
    return folder + QLatin1Char('/');
}

int pruneBackupFiles(const QString &folder, int days, const QString &ztName)
{
    if (days <= 0) return 0;
    QDir dir(folder);
    QFileInfoList files;
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (isBackupFileName(fi.fileName(), ztName)) files << fi;
    if (files.size() < 2) return 0;
    // the newest stays whatever its age
    std::sort(files.begin(), files.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return a.lastModified() > b.lastModified(); });
    files.removeFirst();
    const QDateTime midnight(sysToday(), QTime(0, 0));
    int deleted = 0;
    for (const QFileInfo &fi : files) {
        const double age = double(fi.lastModified().msecsTo(midnight)) / 86400000.0;
        if (age > days && QFile::remove(fi.absoluteFilePath())) ++deleted;
    }
    return deleted;
}
