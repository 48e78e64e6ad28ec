#include "books/book_copy.h"
#include "base/clock.h"
#include "base/paths.h"
#include "books/book_work.h"
#include "books/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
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
void copyPages(sqlite3 *src, sqlite3 *dst, const CopyProgress &progress)
{
    if (progress) progress(0);
    Backup backup{sqlite3_backup_init(dst, "main", src, "main")};
    sqlite3_backup *b = backup.b;
    if (!b) throw BookCopyError(QString::fromUtf8(sqlite3_errmsg(dst)));
    int rc = SQLITE_OK;
    int waits = 0;
    for (;;) {
        rc = sqlite3_backup_step(b, kPagesPerStep);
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

// The temporary copies a backup of the same set left when it was killed
// half-way ("<set><stamp>.DAT.part"), except one still being written.
void removeStaleParts(const QFileInfo &target)
{
    static const QRegularExpression stamped(QStringLiteral("^(.*)\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\.DAT$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = stamped.match(target.fileName());
    if (!m.hasMatch()) return;
    const QString set = m.captured(1);
    const QDir dir = target.absoluteDir();
    for (const QFileInfo &fi : dir.entryInfoList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden)) {
        const QString name = fi.fileName();
        if (isBackupFileName(name.chopped(5), set) && !writtenByAnotherProcess(fi.absoluteFilePath()))
            removeTemp(fi.absoluteFilePath());
    }
}

// The book's read lock, held while a backup copies it: another workstation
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

void backupFrom(sqlite3 *src, const QString &target, const CopyProgress &progress)
{
    const QFileInfo ti(target);
    if (!ti.absoluteDir().exists()) throw BookCopyError(QStringLiteral("文件夹不存在 ") + ti.absolutePath());
    const QString tmp = ti.absoluteFilePath() + QStringLiteral(".part");
    removeTemp(tmp);
    removeStaleParts(ti);
    try {
        {
            Handle dst;
            createPrivateFile(tmp);
            openRaw(dst, tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            // The copy is checked and renamed before anybody uses it: no
            // journal is needed, one sync at the end makes it durable.
            execRaw(dst.db, "pragma journal_mode=off; pragma synchronous=full");
            {
                const ReadLock lock(src);
                copyPages(src, dst.db, progress);
            }
            const QString bad = checkHandle(dst.db);
            if (!bad.isEmpty()) throw BookCopyError(bad);
        }
        renameOver(tmp, ti.absoluteFilePath());
    } catch (...) {
        removeTemp(tmp);
        throw;
    }
}

// Opens `from` read-only after checking it is a book.
void openCheckedSource(Handle &h, const QString &from)
{
    if (const QString refusal = restoreSourceRefusal(from); !refusal.isEmpty()) throw BookCopyError(refusal);
    openRaw(h, from, SQLITE_OPEN_READONLY);
}

// The copy of a restore, with its note beside the book while it runs.
void restorePages(sqlite3 *src, sqlite3 *dst, const QString &targetPath, const QString &from, const CopyProgress &progress)
{
    QString before; // a new or foreign file has no state to tell
    try {
        before = columnRaw(dst, kBookStateSql).value(0);
    } catch (const BookCopyError &) {
    }
    BookWorkNote note(targetPath, BookWork::Restore, QFileInfo(from).absoluteFilePath(), before);
    try {
        copyPages(src, dst, progress);
    } catch (const std::exception &) {
        note.done(); // rolled back, and told by the caller
        throw;
    }
    note.done();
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

void backupBook(Connection &source, const QString &target, const CopyProgress &progress)
{
    if (!source.isOpen()) throw BookCopyError(QStringLiteral("帐套数据库未打开"));
    // the connection's own unfinished writes would be copied with the rest
    if (source.txDepth() > 0) throw BookCopyError(QStringLiteral("帐套正在保存数据"));
    backupFrom(source.handle(), target, progress);
}

void backupBookFile(const QString &sourcePath, const QString &target, const CopyProgress &progress)
{
    if (!QFileInfo::exists(sourcePath)) throw BookCopyError(QStringLiteral("数据库文件不存在：") + sourcePath);
    Handle src;
    openRaw(src, sourcePath, SQLITE_OPEN_READONLY);
    backupFrom(src.db, target, progress);
}

void restoreBookInto(Connection &target, const QString &from, const CopyProgress &progress)
{
    if (!target.isOpen()) throw BookCopyError(QStringLiteral("帐套数据库未打开"));
    if (target.txDepth() > 0) throw BookCopyError(QStringLiteral("帐套正在保存数据"));
    Handle src;
    openCheckedSource(src, from);
    restorePages(src.db, target.handle(), target.path(), from, progress);
}

void restoreBookFile(const QString &targetPath, const QString &from, const CopyProgress &progress)
{
    Handle src;
    openCheckedSource(src, from);
    Handle dst;
    createPrivateFile(targetPath);
    openRaw(dst, targetPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    restorePages(src.db, dst.db, targetPath, from, progress);
}

QString backupStamp(const QDateTime &when) { return when.toString(QStringLiteral("yy_MM_dd_hh_mm_ss")); }

QString backupFileName(const QString &ztName, const QDateTime &when)
{
    return ztName + backupStamp(when) + QStringLiteral(".DAT");
}

bool isBackupFileName(const QString &fileName, const QString &ztName)
{
    static const QRegularExpression stamp(QStringLiteral("^\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\.DAT$"),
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
