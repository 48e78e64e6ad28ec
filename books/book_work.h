#pragma once
// Work that rewrites a book in one write: a restore, a settlement. While it
// runs it keeps a note beside the book's file ("<file>-work": what it does,
// from what, since when, and what the book read before it). Finished, or
// stopped by a failure the operator is shown there and then, it takes the
// note away; killed part-way it leaves the note, and the book as it was
// (its write is undone at the next open of the book). A kill just after the
// write committed leaves the note too, beside the book as the work left it:
// the next sign-in reads the book to tell which of the two it is.
#include <QString>
#include <functional>

enum class BookWork { Restore, Settlement };

class BookWorkNote {
public:
    // `what`: the backup file a restore reads, the date a settlement runs to;
    // `before`: the book's state (kBookStateSql) as the work starts, "" when
    // it could not be read.
    BookWorkNote(const QString &bookPath, BookWork work, const QString &what, const QString &before);
    // Takes the note away: call it once the work committed, or failed and
    // was told. A note never done stays (a kill, nothing else).
    void done();

private:
    QString m_path;
};

// "<file>-work"
QString bookWorkNotePath(const QString &bookPath);

// What a restore or settlement changes of every book, read in one
// statement: the number, last id and carry-forward rows of the stock
// ledger, the number and last id of the products. A settlement turns the
// ledger rows up to its date into carry-forward rows, one per product and
// warehouse; a restore brings the backup's.
inline constexpr const char *kBookStateSql =
    "select (select count(*)||'.'||ifnull(max(id),0)||'.'||total(gl_flag='qc') from jxc_goodslist)||'|'||"
    "(select count(*)||'.'||ifnull(max(id),0) from jxc_goods)";

// The sign-in's notice of the work a kill left on the book (what it was,
// from what, since when), "" when there is none. `bookState` reads what
// kBookStateSql reads of the book now (asked only when there is a note):
// where it is what the note kept, the
// work did not finish and the book is as it was before it; otherwise the
// work committed before the kill and the book is as the work left it. Told
// once: the note goes with it.
QString takeUnfinishedBookWorkNotice(const QString &bookPath, const std::function<QString()> &bookState);

// What checkBookFile answers for a file whose last write did not finish (a
// rollback journal beside it that only a writer can undo): which work was
// killed, when the note says so, and how to have it undone.
QString unfinishedWriteText(const QString &bookPath);
