#pragma once
// The one number refit of document entry. A provisional number is drawn
// from the saved headers only, so another workstation may save a header
// under it, or another operator may enter lines under it, before this
// operator saves. Whenever lines are added (picker, scan, new product,
// imports) and at save, the number is refitted: when it is held, the
// operator's own lines move to the next free number of the document's
// date, in one transaction, and that number is used from then on. Lines of
// other operators never move.
#include <QString>

struct DocKind;

// True when a saved header or another operator's lines hold the number.
bool docNumberHeld(const DocKind &kind, const QString &docNo);
// The next number of the date that neither a saved header nor another
// operator's lines hold (date "yyyy-MM-dd").
QString freeDocNumber(const DocKind &kind, const QString &date);
// The refit; returns the number to use (docNo itself when it is free).
QString refitDocNo(const DocKind &kind, const QString &docNo, const QString &date);
// A change of the document's date: the operator's lines move to the first
// free number of the new date, in one transaction; returns it.
QString redateDocNo(const DocKind &kind, const QString &docNo, const QString &newDate);

// Re-dating a saved pending document (the date dialog of the pending lists):
// its pending header takes the date text `dateText` (as the kind stores its
// date) and the note; when the day changed, the header and every line of
// the number, whoever entered them, move to `proposed` (the number the
// dialog drew for the new day), or to the next number of that day when
// another document holds it. An unchanged day keeps the number. One
// transaction; returns the number the document carries. A number without a
// pending header is refused (Refusal) and nothing changes.
QString redateSavedDoc(const DocKind &kind, const QString &docNo, const QString &proposed, const QString &dateText,
                       const QString &note);
