#pragma once
// Who an unsaved line belongs to. Several workstations often sign in under
// one operator name, so the operator alone does not tell whose lines are
// whose: every line written before its document is saved carries the mark
// of the window that wrote it (a_owner beside a_name). The mark is this
// workstation's own, drawn once and kept in its local settings, so that a
// window started again after a crash finds its lines; the till marks its
// bill apart from the document forms of the same workstation.
#include <QString>
#include <QVariantList>

// This workstation's mark ("" never: drawn and kept at its first use).
QString workstationMark();
// Sets the mark of this program run (tests, a second workstation in one
// run); a claim then keeps it. An empty mark lets the next claim choose.
void setWorkstationMark(const QString &mark);

// The claim of a mark on the book at `bookPath`, made at sign-in and held
// while the program runs. No two running programs hold one mark, whatever
// was copied: the settings keep this workstation's marks together with the
// seat they were drawn for (computer and settings file), so a settings
// file copied to another computer or program folder is seen as a copy and
// its marks are not taken over; and each running program holds its mark
// by a lock beside the book (kMarkLocks), so a second program started
// with the same settings, or a cloned computer, takes the next mark of its
// seat or draws a fresh one. The marks of a seat are also kept beside the
// book, so that a settings file lost or deleted finds them again. Returns
// the notice to show at start: "" when the mark is kept.
QString claimWorkstationMark(const QString &bookPath);
// The lock file and the seats' record beside a book.
QString markLockPath(const QString &bookPath);
QString markRecordPath(const QString &bookPath);
// The notice of a mark that cannot be kept.
QString markNotKeptNotice(const QString &settingsFile, bool keptBesideBook);

// The mark of the document forms' lines, and of the till's open bill.
QString lineOwner();
QString tillOwner();

// The window's own rows of a scratch table kept by operator and mark (the
// pickers' carts, the units and barcodes of a product being created): the
// operator's rows carrying this workstation's mark, and the operator's rows
// written before rows were marked. A condition "a_name=? and
// ifnull(a_owner,?)=?" (its columns qualified by `alias` when given) and its
// values.
QString ownScratchRows(const QString &alias = QString());
QVariantList ownScratchParams();

// The mark of the unsaved lines an older program left without one: no
// window's, until the first window of their operator to start takes them
// (ownUnsavedNo of books/doc_refit.h), one number at a time.
inline const QString kUnclaimedOwner = QStringLiteral("(upgrade)");

// The column holding the mark.
inline const QString kOwnerColumn = QStringLiteral("a_owner");
