#pragma once
// A window's unsaved lines found again. Only unsaved lines keep the mark of
// the window that wrote them (books/line_owner.h): a document saved, or a
// bill paid, releases its lines, so that the lines of a mark are found
// through the index on it (a_owner, unsaved lines only) however long the
// book's history.
#include "books/line_owner.h"

#include <QString>

struct DocKind;

// The mark of the unsaved lines an older program left without one: no
// window's, until the first window of their operator to start takes them
// (ownUnsavedNo), one number at a time.
inline const QString kUnclaimedOwner = QStringLiteral("(upgrade)");

// The number of the window's own unsaved lines of the kind, the newest
// ("" none): a window started again takes its lines back whatever their
// number. Without any, the operator's lines an older program left
// (kUnclaimedOwner) under their newest number become the window's; without
// those, the window's kind of lines (a form's, the till's) under a mark of
// this seat no running program holds (withIdleSeatMarks of
// books/mark_claim.h): programs of one seat started again in another order
// each find their windows' lines. Marked
// lines under a saved document found on the way are released (they are the
// document's). One transaction.
QString ownUnsavedNo(const DocKind &kind, const QString &owner = lineOwner());
// A document saved: its lines under the number are the document's and lose
// the window's mark. Inside the save's transaction; returns how many lines
// the window saved.
int releaseSavedLines(const DocKind &kind, const QString &docNo, const QString &owner = lineOwner());
