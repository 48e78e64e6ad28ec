#pragma once
// Work that rewrites a book in one write: a restore, a settlement. While it
// runs it keeps a note beside the book's file ("<file>-work": what it does,
// from what, since when, and the mark it writes into the book). Finished, or
// stopped by a failure the operator is shown there and then, it takes the
// note away; killed part-way it leaves the note, and the book as it was
// (its write is undone at the next open of the book). A kill just after the
// write committed leaves the note too, beside the book as the work left it:
// the book then carries the note's mark, written inside the work's own
// commit whatever tables it touched, and the next sign-in tells which of the
// two it is by looking for it. While it runs it holds the book alone
// (SoleBookWork): no other workstation signs in or writes, and none takes
// its note for a killed one's.
#include <QString>
#include <functional>
#include <optional>

enum class BookWork { Restore, Settlement };

// What a sign-in or write is told while another workstation's restore or
// settlement holds the book (which work, since when); "" when none does.
QString runningBookWorkRefusal(const QString &bookPath);
// Why a sign-in is refused when this program cannot mark its use of the
// book (the use mark file beside it is another account's alone), as every
// write is: a restore or settlement elsewhere would not see it, and its
// writes could be lost. The mark is tried again first. "" when the mark is
// held (or nothing is written here).
QString unmarkedBookUseRefusal(const QString &bookPath);
// Makes every write the gate refuses in this process tell the running work
// as runningBookWorkRefusal does (the data module installs it).
void installBookWorkRefusal();

class BookWorkNote {
public:
    // `what`: the backup file a restore reads, the date a settlement runs to.
    // The note starts before anything is changed (a restore's safety copy
    // included) and names a mark of its own (mark()).
    BookWorkNote(const QString &bookPath, BookWork work, const QString &what);
    // What the work writes into the book in its commit (writeBookWorkMarkSql).
    QString mark() const { return m_mark; }
    // Takes the note away: call it once the work committed, or failed and
    // was told. A note never done stays (a kill, nothing else).
    void done();

private:
    QString m_path, m_mark;
};

// Holds the book alone (base/file_use.h: its write gate) from the moment a
// restore or settlement is asked until it is done: the writes other
// workstations have running are waited for, and every later one, a sign-in
// included, is refused with what runs and since when. Refused (SqlError,
// isBusy) while another work holds the book, while other workstations keep
// writing past the wait, and with kAccountSetInUseMessage while another
// process has the book open. Nested holds in one process count up. Once
// held it writes the work's note (what, since when), which the work's own
// note replaces once it begins; the hold takes it away at its end only
// while it is still its own.
class SoleBookWork {
public:
    SoleBookWork(const QString &bookPath, BookWork work, const QString &what);
    ~SoleBookWork();
    SoleBookWork(const SoleBookWork &) = delete;
    SoleBookWork &operator=(const SoleBookWork &) = delete;

private:
    QString m_path;
    std::optional<BookWorkNote> m_note;
};

// What a work is told whose hold went with the use mark file beside the
// book (deleted or replaced since the hold began): workstations that took a
// new one may have written the book meanwhile, so the work is not done. ""
// while the hold stands (soleFileWriteStillHeld of base/file_use.h). Asked
// before the work's first copy of the book and before its commit.
QString lostBookHoldRefusal(const QString &bookPath, BookWork work);

// How long a work that is asked waits for the writes under way on other
// workstations (15 s): past it the work is refused, saying that another
// workstation's save is under way. The wait is told as a wait for another
// workstation's lock (base/lock_wait.h), so that the screen shows it.
// Tests shorten it.
void setBookWorkWait(int ms);

// "<file>-work"
QString bookWorkNotePath(const QString &bookPath);

// The mark of the last restore or settlement committed to the book (one row
// of jxc_bookwork): read in one statement, written in one (the mark bound).
inline constexpr const char *kBookWorkMarkSql = "select max(bw_mark) from jxc_bookwork";
inline constexpr const char *kWriteBookWorkMarkSql = "replace into jxc_bookwork (id,bw_mark) values (1,?)";

// The sign-in's notice of the work a kill left on the book (what it was,
// from what, since when), "" when there is none. `bookMark` reads what
// kBookWorkMarkSql reads of the book now (asked only when there is a note):
// where it is the note's mark, the work committed before the kill and the
// book is as the work left it; otherwise the work did not finish and the
// book is as it was before it. Told once: the note goes with it.
QString takeUnfinishedBookWorkNotice(const QString &bookPath, const std::function<QString()> &bookMark);
// What checkBookFile answers for a file whose last write did not finish (a
// rollback journal beside it that only a writer can undo): which work was
// killed, when the note says so, and how to have it undone.
QString unfinishedWriteText(const QString &bookPath);
