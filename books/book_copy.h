#pragma once
// Copies of an account set's database: backups, restores, new books.
//
// A copy is taken through SQLite's online backup, never by copying the bytes
// of a file another workstation may be writing. It goes into a temporary file
// beside the target, is checked (quick_check "ok", the core tables present)
// and only then renamed to its name, replacing a file of that name. A copy
// that fails removes its temporary file and leaves the target as it was.
#include "base/sql_conn.h"
#include "books/book_work.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

// A copy that did not succeed; reason() is shown after "数据备份失败：" or
// the caller's own words.
class BookCopyError : public std::runtime_error {
public:
    explicit BookCopyError(const QString &reason);
    QString reason() const { return m_reason; }

private:
    QString m_reason;
};

// Percent done (0..100), called as the copy goes.
using CopyProgress = std::function<void(int)>;

inline const QString kNotABookMessage = QStringLiteral("恢复文件不是有效的帐套数据库文件！");
inline const QString kBackupFailedPrefix = QStringLiteral("数据备份失败：");
inline const QString kRestoreFailedPrefix = QStringLiteral("数据恢复失败：");
inline const QString kRestoreFromItself = QStringLiteral("恢复文件就是该帐套的数据库文件，不能恢复！");

// "" when `from` may be restored from; else what to tell: that its last
// write did not finish (checkBookFile's words), or kNotABookMessage.
QString restoreSourceRefusal(const QString &from);

// True when both paths name one file (links and ".." resolved).
bool sameFilePath(const QString &a, const QString &b);

// The tables every account set has; a file without one of them is not a book.
const QStringList &coreBookTables();

// "" when the file is an account-set database (SQLite header, quick_check,
// the book's mark when it carries one, every table of the schema; a book
// from before the mark needs every table but those the upgrade adds);
// otherwise why not (for a file whose last write was killed part-way,
// unfinishedWriteText of books/book_work.h).
QString checkBookFile(const QString &path);

// True when the file is there but is no usable book by its own content (no
// SQLite header, damaged pages, core tables missing); a file that is merely
// locked or unreadable is not called damaged.
bool isDamagedBookFile(const QString &path);

// Copies the database open on `source` to `target` (see above). The book's
// read lock is held only while the book is copied to a temporary file beside
// it, on its own disk: another workstation's write waits no longer than
// that, so that the copy neither starts again nor mixes moments; the copy
// from there to the target, however slow its folder, holds nobody up.
//
// Each backup writes a file only it names: its temporary file is made new
// and held (a lock) until it is renamed, so another backup's clean-up of
// killed runs never takes it; a backup named with a time stamp never
// replaces a file of that name nor takes the name another running backup
// writes, it is named "<name>(2).DAT", "(3)" and so on instead. The copy
// beside the book is made only where the book's folder keeps room for it
// and for the other workstations' writes and this account may make a file
// there (else the copy goes straight to the target); a target folder without
// room is refused before anything is written, naming the folder. Returns the
// file written.
QString backupBook(Connection &source, const QString &target, const CopyProgress &progress = {});
// The same from a database file no connection of this program has open
// (straight to the target when its folder takes no file).
QString backupBookFile(const QString &sourcePath, const QString &target, const CopyProgress &progress = {});
// Removes the copies beside the book ("<file>-copy<number>") that a backup
// or restore killed part-way left; those a running one holds stay.
void removeLeftoverCopies(const QString &bookPath);

// Replaces the contents of the database open on `target` with the book in
// `from` through the online backup, in one write: a failure leaves it as it
// was. `from` must pass checkBookFile (else BookCopyError(restoreSourceRefusal)).
// The copy it makes beside the book first is refused, before anything is
// written, where the book's disk has no room for it and for the book's
// journal, naming the folder; a write into the book that fails all the
// same (another program filled the disk meanwhile) is undone and the book
// checked before the failure is told, saying so. A book held alone
// (SoleBookWork) whose use mark file was deleted or replaced meanwhile is not
// replaced: workstations that took a new one may have written it.
// The one write carries the restore's mark; a note beside the book tells a
// restore killed part-way (books/book_work.h). `note`: the note of a restore
// that began before this copy (its safety copy), which its caller takes
// away; without one the restore keeps its own.
void restoreBookInto(Connection &target, const QString &from, const CopyProgress &progress = {},
                     BookWorkNote *note = nullptr);
// The same onto a database file no connection of this program has open; a
// file that is not there or is damaged is replaced whole. `replaceWhole`:
// whether it is, where the caller has asked already (else asked here).
void restoreBookFile(const QString &targetPath, const QString &from, const CopyProgress &progress = {},
                     BookWorkNote *note = nullptr, std::optional<bool> replaceWhole = std::nullopt);

// Holds the book alone for a restore from `from` (SoleBookWork), from
// before its safety copy until the restore is done; refused as a
// BookCopyError with the hold's reason.
SoleBookWork holdBookForRestore(const QString &bookPath, const QString &from);
// A restore with its safety copy, under one note from the start: a kill
// anywhere before the restore's write is told as a restore that did not
// happen. `safetyCopy` runs first (its BookCopyError told after
// kBackupFailedPrefix), then `restore` with the note (after
// kRestoreFailedPrefix); a failure takes the note away, told by the caller.
void restoreWithSafetyCopy(const QString &bookPath, const QString &from, const std::function<void()> &safetyCopy,
                           const std::function<void(BookWorkNote *)> &restore);
// One half of a copy's progress: 0..100 told as base..base+50.
CopyProgress halfOf(const CopyProgress &whole, int base);

// Room for the work that rewrites a book (a restore, a settlement), asked
// before anything is written, and what it tells when its write into the
// book fails all the same.
//
// True when both paths are on one disk.
bool sameDisk(const QString &a, const QString &b);
// The bytes of the database open on `db` (BookCopyError when it cannot be read).
qint64 databaseBytes(sqlite3 *db);
// "" when the disk of `folder` has `need` bytes free (or the system cannot
// tell); else the refusal naming the folder, the room needed and the room
// free, advising to clear the disk (`backupFolder`: or to choose another
// backup folder).
QString noRoomRefusal(const QString &folder, qint64 need, bool backupFolder = false);
// What a work whose one write into the book at `bookPath` (open on `book`,
// no transaction of its own left) failed with `reason` tells, once the book
// is as it was: the journal the failed write left is played back by a first
// read, and the book checked (quick_check, core tables, no journal beside
// it, not the work's `mark`). `code`: the engine's result code of the
// failure; a full disk (SQLITE_FULL) and a failed read or write of the disk
// (SQLITE_IOERR) are told in the system's words naming the book's folder,
// any other failure with `reason`. A book that could not be put back is
// told with unfinishedWriteText (books/book_work.h), read before the work's
// note is taken away.
QString afterFailedBookWrite(sqlite3 *book, const QString &bookPath, BookWork work, const QString &mark, int code,
                             const QString &reason);

// "yy_MM_dd_hh_mm_ss" of the time given.
QString backupStamp(const QDateTime &when);
// <ztName><stamp>.DAT
QString backupFileName(const QString &ztName, const QDateTime &when);
// The copy a restore keeps of the book it replaces: <ztName>(恢复之前)<stamp>.DAT,
// never taken for a backup of the set.
QString safetyCopyFileName(const QString &ztName, const QDateTime &when);
// A name backupFileName could have given for this set (with the "(n)" a
// backup of the same second gets).
bool isBackupFileName(const QString &fileName, const QString &ztName);
// The folder with a trailing '/'; "" stays "".
QString withTrailingSlash(const QString &folder);

// Deletes this set's backups in `folder` older than `days` days, counted
// from today's midnight (a file of exactly `days` days stays); `days` 0
// keeps everything. Only files named as backupFileName names them are
// looked at, and the newest of them is never deleted. Returns the number
// deleted; files that cannot be deleted are left.
int pruneBackupFiles(const QString &folder, int days, const QString &ztName);
