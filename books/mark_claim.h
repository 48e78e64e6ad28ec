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
//
// The seat's record is read, merged and written by one program at a time (a
// guard on the lock file), so programs of one seat started together each
// keep their mark recorded. A program that does not get the guard in its
// time (another program stopped or slowed in the middle of its claim) does
// not touch the record: it leaves its claim in a file of its own beside it,
// which every reader counts and the next program with the guard merges in.
// So no write of the record drops a mark it did not read; a mark no seat
// keeps yet goes to the seat whose claim took it, whatever order the waiting
// claims are merged in, and a seat taken for another renamed takes only the
// marks of that name no other seat's claim took. A write of the record or of
// the settings another program holds (stopped in the middle of it) is waited
// for a while, then told, never without end. A running program holds its
// marks on the lock file the path names: one deleted or replaced while it
// runs, it takes them again on the new one within half a second, by a
// thread of its own whatever it is busy with, and a claim that finds the
// lock file new gives the running programs that time first. A program that
// finds its mark taken meanwhile (another program signed in before it could
// take it again) is told, and uses the mark for nothing more (lineOwner and
// tillOwner refuse) until it signs in again.
// The programs of one seat also hold their marks by a lock of their own
// beside the settings (seatLockPath): where the lock beside the book cannot
// be used, or was deleted or replaced while they run, they still never share
// a mark. A mark is kept by the seat that recorded it first: a settings file
// copied before seats were kept gives the second seat a fresh mark, and says
// where the lines entered under the old one are. Two copies of the program
// sharing one settings file each take the mark they held last, whatever
// order they start in. A computer renamed keeps the marks of its former
// name; one cloned from the same image that signs in while a program of the
// original runs is not the original renamed, and draws a mark of its own.
#include <QString>
#include <functional>

// Claims the mark; returns the notice to show at start, "" when the mark
// is kept. A mark set by setWorkstationMark (tests) is kept as it is; an
// empty one set there lets the claim choose.
QString claimWorkstationMark(const QString &bookPath);
// The lock file and the seats' record beside a book (beside its own file,
// whatever link it is opened through).
QString markLockPath(const QString &bookPath);
QString markRecordPath(const QString &bookPath);
// The notice of a mark the settings file cannot keep (`keptBesideBook`:
// the record beside the book still has it).
QString markNotKeptNotice(const QString &settingsFile, bool keptBesideBook);
// The notice of a lock file that cannot be taken: claims are unguarded.
QString markLockNotice(const QString &lockFile);
// The notice of a guard another program held past the wait (`seconds`):
// where this program's claim was kept instead, beside the book
// (`keptBesideBook`, a claim file the next program with the guard merges
// in) and in the settings file (`keptInSettings`).
QString markGuardBusyNotice(const QString &lockFile, int seconds, bool keptBesideBook = true, bool keptInSettings = true);
// The notice of a settings file another program held in its write past the
// wait (`keptBesideBook` as for markNotKeptNotice).
QString settingsBusyNotice(const QString &settingsFile, int seconds, bool keptBesideBook);
// The lock of this seat's programs, beside the settings file.
QString seatLockPath();
// The notice of a seat's lock that is no file of its own (a link, a pipe
// ...): the programs of the seat are kept apart by the lock beside the
// book alone.
QString seatLockNotice(const QString &lockFile);
// The notice of marks the settings held that another seat keeps (`host`
// its computer's name, "" unknown).
QString markKeptElsewhereNotice(const QString &host);
// What a program is told, and each use of its mark refused with, once
// another program took its mark in `lockFile` (deleted or replaced while it
// ran, and taken before this program could take the mark again there).
QString markTakenNotice(const QString &lockFile);
// Shows markTakenNotice; called in the program's own thread when it next
// takes events (the shell installs its message box).
void setMarkTakenNotice(const std::function<void(const QString &text)> &tell);
// Which copy of the program this run is (default: the program's file);
// tests set it.
void setProgramCopy(const QString &copy);
// The computer's name the seat is known by (default: the host name); tests
// set it.
void setSeatHost(const QString &host);

// How long a claim waits for the guard (15 s); tests shorten it.
void setMarkGuardWait(int ms);
// Called at each step of a claim ("waiting": the lock file beside the book
// is not the one the record names, and the running programs are given the
// time to take their marks again on it; "read": the record read;
// "claimed": the mark held, the record not written; "recorded": the record
// written and the guard let go, the settings about to be read and
// written); tests stop the program there.
void setMarkClaimStep(const std::function<void(const char *step)> &step);

// Runs `take` on each mark of this seat no running program holds (a program
// of the seat that stopped), holding the mark meanwhile, until `take`
// returns true; returns whether one did. Nothing without a claim.
bool withIdleSeatMarks(const std::function<bool(const QString &mark)> &take);
