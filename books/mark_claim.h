#pragma once
// The claim of this program's mark (books/line_owner.h) on a book, made at
// sign-in and held while the program runs. No two running programs hold one
// mark, whatever was copied: the settings keep this workstation's marks
// together with the seat they were drawn for (computer and settings file),
// so a settings file copied to another computer or program folder is seen
// as a copy and its marks are not taken over; and each running program
// holds its mark by a lock beside the book (markLockPath), so a second
// program started with the same settings, or a cloned computer, takes the
// next mark of its seat or draws a fresh one. The marks of a seat are also
// kept beside the book (markRecordPath), so that a settings file lost or
// deleted finds them again.
#include <QString>

// Claims the mark; returns the notice to show at start, "" when the mark
// is kept. A mark set by setWorkstationMark (tests) is kept as it is; an
// empty one set there lets the claim choose.
QString claimWorkstationMark(const QString &bookPath);
// The lock file and the seats' record beside a book.
QString markLockPath(const QString &bookPath);
QString markRecordPath(const QString &bookPath);
// The notice of a mark the settings file cannot keep (`keptBesideBook`:
// the record beside the book still has it).
QString markNotKeptNotice(const QString &settingsFile, bool keptBesideBook);
