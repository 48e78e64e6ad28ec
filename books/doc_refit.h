#pragma once
// The one number refit of document entry. A provisional number is the
// next one no saved header and no other window's lines hold, yet another
// workstation may save a header under it, or another window enter lines
// under it, before this window saves. Whenever lines are added (picker,
// scan, new product, imports), before the entry's lines are shown and at
// save, the number is refitted: when it is held, the window's own lines
// move to the next free number of the document's date, in one transaction,
// and that number is used from then on.
//
// A window's own lines are those of its operator carrying its mark
// (books/line_owner.h); where no document is saved under the number, also
// the operator's lines without a mark (written before marks were kept).
// Lines of other windows and of a saved document never move.
#include "books/line_owner.h"

#include <QString>
#include <QVariant>

struct DocKind;

// docNoTaken (books/serials.h) for the window marked `owner`: the number is
// in use by another operator, or on a table of marked lines by another
// window (its own rows never make it taken); an XS number is also taken
// when point-of-sale or sales scratch lines carry it.
bool docNoTakenBy(const QString &table, const QString &column, const QString &number, const QString &owner);
// True when a saved header or another window's lines hold the number.
bool docNumberHeld(const DocKind &kind, const QString &docNo, const QString &owner = lineOwner());
// The next number of the date that neither a saved header nor another
// window's lines hold (date "yyyy-MM-dd").
QString freeDocNumber(const DocKind &kind, const QString &date, const QString &owner = lineOwner());
// The refit; returns the number to use (docNo itself when it is free).
QString refitDocNo(const DocKind &kind, const QString &docNo, const QString &date, const QString &owner = lineOwner());
// The refit of a save, inside the save's transaction: refused
// (kSaveLinesGone) when none of the window's lines are left under the
// number it gives.
inline const QString kSaveLinesGone = QStringLiteral("单据中没有商品，不能保存！");
QString refitForSave(const DocKind &kind, const QString &docNo, const QString &date, const QString &owner = lineOwner());
// The window's own lines under a number: " and ..." on the kind's line
// table (its columns qualified by `alias` when given) with its values.
struct OwnLines {
    QString cond;
    QVariantList params;
};
OwnLines ownLines(const DocKind &kind, const QString &docNo, const QString &owner = lineOwner(),
                  const QString &alias = QString());

// The one way to a document entry's lines. Every read, change, count, total
// and delete of the lines a window shows under its number goes through
// these (the entry grid's select, docs::entryLines, included), so no road
// reaches another window's unsaved lines, a saved or audited document's
// lines or the till's open bill under the same number.
//
// The window's lines under the number: the condition "<number>=? and ..."
// (columns qualified by `alias` when given) with its values.
OwnLines windowLines(const DocKind &kind, const QString &docNo, const QString &alias = QString());
int windowLineCount(const DocKind &kind, const QString &docNo);
// The lines a picker adds to under the number: a saved document's every
// line, else the window's (windowLines).
OwnLines targetLines(const DocKind &kind, const QString &docNo);
// "update <lines> set <sets>" over the window's lines; `values` bind the
// sets. Returns the lines changed.
int updateWindowLines(const DocKind &kind, const QString &docNo, const QString &sets, const QVariantList &values);
// One line a grid or a line editor shows, found by its id only while it is
// still one of the window's lines under the number: not saved into a
// document meanwhile, not another window's, not deleted (its id taken by
// another window's line). The condition "id=? and <windowLines>" (columns
// qualified by `alias` when given) with its values.
OwnLines windowLine(const DocKind &kind, const QString &docNo, qint64 lineId, const QString &alias = QString());
// The refusal of a change to a line that is no longer the window's.
inline const QString kLineGone = QStringLiteral("该记录已被删除，不能修改！");
// kLineGone when no row of `table` meets `row` (a line or cart row found
// by its id while it is the window's), "" while one does: the one refusal
// of every change to a line reached by its id.
QString lineGoneUnless(const QString &table, const OwnLines &row);
// kLineGone when line `lineId` is not the window's under the number, ""
// while it is; asked inside the change's transaction.
QString windowLineRefusal(const DocKind &kind, const QString &docNo, qint64 lineId);
// "update <lines> set <sets>" on that one line; false when it is no longer
// the window's (nothing changed).
bool updateWindowLine(const DocKind &kind, const QString &docNo, qint64 lineId, const QString &sets, const QVariantList &values);
// Deletes line `lineId` only while it is one of the window's lines under
// the number; false when it is not (nothing deleted).
bool deleteWindowLine(const DocKind &kind, const QString &docNo, qint64 lineId);
// The operator's unmarked lines under a number no document is saved under
// become the window's (a write that inserts lines marks them so before it
// commits; the refit does it for any left unmarked).
void markOwnLines(const DocKind &kind, const QString &docNo, const QString &owner = lineOwner());
// A change of the document's date: the window's lines move to the first
// free number of the new date, in one transaction; returns it.
QString redateDocNo(const DocKind &kind, const QString &docNo, const QString &newDate, const QString &owner = lineOwner());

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
