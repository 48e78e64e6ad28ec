/*
 * Builds the SQL conditions and statements that confine a document entry window to its own unsaved
 * lines, and keeps its provisional number free. ownLines decides which lines belong to a window:
 * by operator name alone when the kind's line table has no owner column, otherwise by operator and
 * mark, also taking unmarked lines while no header is saved under the number. windowLines,
 * windowLine and targetLines wrap that condition with the number and a line id, and the count,
 * update, delete and refusal helpers run their statements through them. freeDocNumber and
 * docNumberHeld pick numbers, while refitDocNo, redateDocNo and ownUnsavedNo move, mark or claim
 * lines, each inside a Transaction. redateSavedDoc instead moves a pending saved document's header
 * and every line under its number to a number of the new day.
 */
#include "books/doc_refit.h"
#include "books/unsaved_lines.h"
#include "books/mark_claim.h"
#include "base/sql_conn.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/serials.h"
#include "base/refusal.h"

namespace {
// These three helpers turn the kind's Latin-1 table and column names into QStrings for the
// statements below.
QString lines(const DocKind &k) { return QString::fromLatin1(k.lines); }
QString header(const DocKind &k) { return QString::fromLatin1(k.header); }
QString number(const DocKind &k) { return QString::fromLatin1(k.number); }

// A kind is "marked" when its line table carries the owner column. Without that column, lines can
// be told apart only by operator name (a_name), so every helper below has a separate unmarked
// path.
bool marked(const DocKind &k) { return tableHasColumn(lines(k), kOwnerColumn); }

// Equal numbers do nothing. Without marks, every line of the operator under `from` moves. With
// marks, ownLines' condition is used, so while `from` has no saved header the operator's unmarked
// lines move too and are stamped with `owner`.
void moveOwnLines(const DocKind &k, const QString &from, const QString &to, const QString &owner)
{
    if (from == to) return;
    if (!marked(k)) {
        execSql(QStringLiteral("update %1 set %2=? where %2=? and a_name=?").arg(lines(k), number(k)), {to, from, adminName});
        return;
    }
    // own.cond starts with " and " and is appended after "where <number>=?"; its values follow the
    // three bound here, in placeholder order.
    const OwnLines own = ownLines(k, from, owner);
    // Unmarked lines that move become the window's.
    execSql(QStringLiteral("update %1 set %2=?,a_owner=? where %2=?%3").arg(lines(k), number(k), own.cond),
            Params{to, owner, from} + own.params);
}
} // namespace

// The condition always starts with " and ", so callers append it after their own. Example: with
// alias "b" and a saved header under docNo, it gives " and b.a_name=? and b.a_owner=?" with
// {adminName, owner}.
OwnLines ownLines(const DocKind &k, const QString &docNo, const QString &owner, const QString &alias)
{
    // The alias takes a trailing dot, so an empty alias qualifies nothing.
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    if (!marked(k)) return {QStringLiteral(" and %1a_name=?").arg(a), {adminName}};
    // Under a saved document's number only the marked lines are the
    // window's: unmarked ones are the document's.
    if (valueExists(header(k), number(k), docNo))
        return {QStringLiteral(" and %1a_name=? and %1a_owner=?").arg(a), {adminName, owner}};
    // The ifnull maps a missing mark to owner, and owner is bound twice, so rows whose a_owner is
    // null or equals owner both match.
    return {QStringLiteral(" and %1a_name=? and ifnull(%1a_owner,?)=?").arg(a), {adminName, owner, owner}};
}

// Puts "<number>=?" in front of ownLines' condition and docNo in front of its values, matching
// placeholder order. The owner is always lineOwner().
OwnLines windowLines(const DocKind &k, const QString &docNo, const QString &alias)
{
    const OwnLines own = ownLines(k, docNo, lineOwner(), alias);
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return {a + number(k) + QStringLiteral("=?") + own.cond, Params{docNo} + own.params};
}

// Under a saved header, the picker's target is every line of the number, whatever operator or
// mark. That branch has no alias and no owner condition.
OwnLines targetLines(const DocKind &k, const QString &docNo)
{
    if (valueExists(header(k), number(k), docNo)) return {number(k) + QStringLiteral("=?"), {docNo}};
    return windowLines(k, docNo);
}

// Counts through windowLines, so other windows' lines never count. A result that does not parse as
// an integer reads as 0.
int windowLineCount(const DocKind &k, const QString &docNo)
{
    const OwnLines w = windowLines(k, docNo);
    return queryScalar(QStringLiteral("select count(*) from %1 where %2").arg(lines(k), w.cond), w.params).toInt();
}

// `values` come before the window's values because the set placeholders precede the where
// placeholders. Returns execSql's affected row count.
int updateWindowLines(const DocKind &k, const QString &docNo, const QString &sets, const Params &values)
{
    const OwnLines w = windowLines(k, docNo);
    return execSql(QStringLiteral("update %1 set %2 where %3").arg(lines(k), sets, w.cond), values + w.params);
}

// The id test comes first, so lineId leads the values, followed by the number and the owner
// values.
OwnLines windowLine(const DocKind &k, const QString &docNo, qint64 lineId, const QString &alias)
{
    const OwnLines w = windowLines(k, docNo, alias);
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return {a + QStringLiteral("id=? and ") + w.cond, Params{lineId} + w.params};
}

// Only existence is asked ("limit 1"). An empty scalar means no row, which gives kLineGone;
// otherwise an empty string allows the change.
QString lineGoneUnless(const QString &table, const OwnLines &row)
{
    return queryScalar(QStringLiteral("select 1 from %1 where %2 limit 1").arg(table, row.cond), row.params).isEmpty() ? kLineGone
                                                                                                                       : QString();
}

QString windowLineRefusal(const DocKind &k, const QString &docNo, qint64 lineId)
{
    return lineGoneUnless(lines(k), windowLine(k, docNo, lineId));
}

// True only when a row changed. False means the id no longer meets the window's condition.
bool updateWindowLine(const DocKind &k, const QString &docNo, qint64 lineId, const QString &sets, const Params &values)
{
    const OwnLines w = windowLine(k, docNo, lineId);
    return execSql(QStringLiteral("update %1 set %2 where %3").arg(lines(k), sets, w.cond), values + w.params) > 0;
}

// Same condition as updateWindowLine, so a line saved into a document or re-marked by another
// window is never deleted.
bool deleteWindowLine(const DocKind &k, const QString &docNo, qint64 lineId)
{
    const OwnLines w = windowLine(k, docNo, lineId);
    return execSql(QStringLiteral("delete from %1 where %2").arg(lines(k), w.cond), w.params) > 0;
}

// Held when a saved header has the number, or when docNoTakenBy finds lines of another operator or
// window under it.
bool docNumberHeld(const DocKind &k, const QString &docNo, const QString &owner)
{
    return valueExists(header(k), number(k), docNo) || docNoTakenBy(lines(k), number(k), docNo, owner);
}

// First tries the header table's next number of the date. When that is held, it continues from the
// next number after the line table's highest and steps upward.
QString freeDocNumber(const DocKind &k, const QString &date, const QString &owner)
{
    const QString prefix = QString::fromLatin1(k.prefix);
    QString n = nextDocNo(header(k), number(k), prefix, date);
    if (!docNumberHeld(k, n, owner)) return n;
    n = nextDocNo(lines(k), number(k), prefix, date);
    // The window's own lines under the highest number do not hold it; a
    // header saved under it meanwhile does: step on.
    const int head = prefix.size() + 6;
    while (docNumberHeld(k, n, owner)) n = n.left(head) + QString::number(n.mid(head).toLongLong() + 1);
    return n;
}

// Returns "" for kinds without lines or without marks. Otherwise it is the newest unsaved number
// of the window's own lines, else of unclaimed lines, else of an idle mark of the same seat. Any
// lines found are re-marked as the window's.
QString ownUnsavedNo(const DocKind &k, const QString &owner)
{
    if (!*k.lines || !marked(k)) return {};
    // Through the index on the mark, never the number's (the kind's prefix
    // holds every line of the kind).
    const QString newest = QStringLiteral("select %2 from %1 where a_owner=? and a_name=? and +%2 like ? order by id desc limit 1")
                               .arg(lines(k), number(k));
    // LIKE pattern for every number of the kind.
    const QString prefix = QString::fromLatin1(k.prefix) + QLatin1Char('%');
    // One transaction, so the releases and re-marks made while searching commit together.
    Transaction tx(db());
    // The newest unsaved number of a mark's lines; a mark not the window's
    // gives its lines under it to the window.
    const auto take = [&](const QString &mark) {
        for (;;) {
            const QString no = queryScalar(newest, {mark, adminName, prefix});
            if (no.isEmpty()) return QString();
            // A number now saved as a header: the mark's lines under it lose the mark, so the next
            // query skips that number. Each retry releases rows, so the loop ends.
            if (valueExists(header(k), number(k), no)) {
                releaseSavedLines(k, no, mark);
                continue;
            }
            // Lines found under another mark are taken over by the window.
            if (mark != owner)
                execSql(QStringLiteral("update %1 set a_owner=? where %2=? and a_name=? and a_owner=?").arg(lines(k), number(k)),
                        {owner, no, adminName, mark});
            return no;
        }
    };
    QString found = take(owner);
    if (found.isEmpty()) found = take(kUnclaimedOwner);
    // None: the window's lines may wait under another mark of this seat that
    // no running program holds (two programs of the seat started again in
    // the other order). The window's kind of mark (a form's, the till's).
    if (found.isEmpty()) {
        const QString own = lineOwner();
        // The part of owner after lineOwner() is appended to each idle seat mark, so only marks of
        // the same kind are tried. When owner does not start with lineOwner(), no idle mark is
        // tried.
        const QString kindOfMark = owner.startsWith(own) ? owner.mid(own.size()) : QString();
        if (owner.startsWith(own))
            withIdleSeatMarks([&](const QString &mark) {
                found = take(mark + kindOfMark);
                return !found.isEmpty();
            });
    }
    // Commits even when nothing is found, keeping any releases made on the way.
    tx.commit();
    return found;
}

// Clears the mark of owner's lines under the number, so they read as the saved document's. Returns
// the rows changed, or 0 for unmarked kinds.
int releaseSavedLines(const DocKind &k, const QString &docNo, const QString &owner)
{
    if (!marked(k)) return 0;
    return execSql(QStringLiteral("update %1 set a_owner=null where %2=? and a_name=? and a_owner=?").arg(lines(k), number(k)),
            {docNo, adminName, owner});
}

void markOwnLines(const DocKind &k, const QString &docNo, const QString &owner)
{
    // Under a saved header, unmarked lines belong to the document and must stay unmarked.
    if (!marked(k) || valueExists(header(k), number(k), docNo)) return;
    execSql(QStringLiteral("update %1 set a_owner=? where %2=? and a_name=? and a_owner is null").arg(lines(k), number(k)),
            {owner, docNo, adminName});
}

// A held number sends the window's lines to a fresh number. A free number keeps them and marks any
// of the operator's unmarked lines as the window's, so a later refit moves them too. Both steps
// share one transaction with the check.
QString refitDocNo(const DocKind &k, const QString &docNo, const QString &date, const QString &owner)
{
    Transaction tx(db());
    QString to = docNo;
    if (docNumberHeld(k, docNo, owner)) {
        to = freeDocNumber(k, date, owner);
        moveOwnLines(k, docNo, to, owner);
    } else {
        markOwnLines(k, docNo, owner);
    }
    tx.commit();
    return to;
}

// Refused when no own line is left under the refitted number, since another window or a saved
// document may have taken them.
QString refitForSave(const DocKind &k, const QString &docNo, const QString &date, const QString &owner)
{
    const QString no = refitDocNo(k, docNo, date, owner);
    const OwnLines own = ownLines(k, no, owner);
    if (queryScalar(QStringLiteral("select 1 from %1 where %2=?%3 limit 1").arg(lines(k), number(k), own.cond),
                    Params{no} + own.params)
            .isEmpty())
        throw Refusal(kSaveLinesGone);
    return no;
}

// Always asks for a free number of the new date, even when the old one was already of that day;
// moveOwnLines does nothing when the numbers are equal.
QString redateDocNo(const DocKind &k, const QString &docNo, const QString &newDate, const QString &owner)
{
    Transaction tx(db());
    const QString to = freeDocNumber(k, newDate, owner);
    moveOwnLines(k, docNo, to, owner);
    tx.commit();
    return to;
}

namespace {
// A number another document holds: a header or lines under it.
bool numberInUse(const DocKind &k, const QString &n)
{
    // Any header or any line under the number counts, whoever entered it.
    return valueExists(header(k), number(k), n) || valueExists(lines(k), number(k), n);
}
} // namespace

// Only a pending header (status not 1) is read and updated; the first by id when several share the
// number.
QString redateSavedDoc(const DocKind &k, const QString &docNo, const QString &proposed, const QString &dateText,
                       const QString &note)
{
    const QString status = QString::fromLatin1(k.status), date = QString::fromLatin1(k.date);
    const QString noteCol = headerColumn(k, "note");
    Transaction tx(db());
    const ResultSet h = openSelect(QStringLiteral("select %1 from %2 where %3=? and ifnull(%4,0)<>1 order by id limit 1")
                                       .arg(date, header(k), number(k), status),
                                   {docNo});
    if (h.isEmpty()) throw Refusal(QStringLiteral("单据%1已审核或已删除，不能修改日期！").arg(docNo));
    QString to = docNo;
    // Only the day part (first ten characters) decides whether the number must change; a time of
    // day alone never renumbers.
    if (h.text(0, 0).left(10) != dateText.left(10)) {
        const QString prefix = QString::fromLatin1(k.prefix);
        const QString next = nextDocNo(lines(k), number(k), prefix, dateText);
        const int head = prefix.size() + 6;
        // A proposal of another day (or none) gives way to the day's next number.
        to = proposed.left(head) == next.left(head) && proposed.size() > head ? proposed : next;
        // Stops at docNo itself, since the document's own header and lines would otherwise always
        // count as use. When next sorts above the candidate, it jumps to next; otherwise the
        // suffix is incremented.
        while (to != docNo && numberInUse(k, to)) {
            to = next > to ? next : to.left(head) + QString::number(to.mid(head).toLongLong() + 1);
        }
    }
    // The pending test is repeated in the update, so a header audited since the select is left
    // alone.
    execSql(QStringLiteral("update %1 set %2=?,%3=?,%4=? where %2=? and ifnull(%5,0)<>1")
                .arg(header(k), number(k), date, noteCol, status),
            {to, dateText, note, docNo});
    // Every line under the old number moves, whoever entered it.
    if (to != docNo) execSql(QStringLiteral("update %1 set %2=? where %2=?").arg(lines(k), number(k)), {to, docNo});
    tx.commit();
    return to;
}
