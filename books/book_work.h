#pragma once
// Work that rewrites a book in one write: a restore, a settlement. While it
// runs it keeps a note beside the book's file ("<file>-work": what it does,
// from what, since when). Finished, or stopped by a failure the operator is
// shown there and then, it takes the note away; killed part-way it leaves
// the note, and the book as it was (its write is undone at the next open of
// the book): the next sign-in tells what did not finish.
#include <QString>

enum class BookWork { Restore, Settlement };

class BookWorkNote {
public:
    // `what`: the backup file a restore reads, the date a settlement runs to.
    BookWorkNote(const QString &bookPath, BookWork work, const QString &what);
    // Takes the note away: call it once the work committed, or failed and
    // was told. A note never done stays (a kill, nothing else).
    void done();

private:
    QString m_path;
};

// "<file>-work"
QString bookWorkNotePath(const QString &bookPath);

// The sign-in's notice of the work a kill left unfinished on the book
// (what it was, from what, since when, and that the book is as it was
// before it), "" when there is none. Told once: the note goes with it.
QString takeUnfinishedBookWorkNotice(const QString &bookPath);

// What checkBookFile answers for a file whose last write did not finish (a
// rollback journal beside it that only a writer can undo): which work was
// killed, when the note says so, and how to have it undone.
QString unfinishedWriteText(const QString &bookPath);
