#include "books/doc_refit.h"
#include "base/sql_conn.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/serials.h"
#include "base/refusal.h"

namespace {
QString lines(const DocKind &k) { return QString::fromLatin1(k.lines); }
QString header(const DocKind &k) { return QString::fromLatin1(k.header); }
QString number(const DocKind &k) { return QString::fromLatin1(k.number); }

void moveOperatorLines(const DocKind &k, const QString &from, const QString &to)
{
    if (from == to) return;
    execSql(QStringLiteral("update %1 set %2=? where %2=? and a_name=?").arg(lines(k), number(k)), {to, from, adminName});
}
} // namespace

bool docNumberHeld(const DocKind &k, const QString &docNo)
{
    return valueExists(header(k), number(k), docNo) || docNoTaken(lines(k), number(k), docNo);
}

QString freeDocNumber(const DocKind &k, const QString &date)
{
    const QString prefix = QString::fromLatin1(k.prefix);
    QString n = nextDocNo(header(k), number(k), prefix, date);
    if (!docNumberHeld(k, n)) return n;
    n = nextDocNo(lines(k), number(k), prefix, date);
    // The operator's own lines under the highest number do not hold it; a
    // header saved under it meanwhile does: step on.
    const int head = prefix.size() + 6;
    while (docNumberHeld(k, n)) n = n.left(head) + QString::number(n.mid(head).toLongLong() + 1);
    return n;
}

QString refitDocNo(const DocKind &k, const QString &docNo, const QString &date)
{
    if (!docNumberHeld(k, docNo)) return docNo;
    Transaction tx(db());
    const QString to = freeDocNumber(k, date);
    moveOperatorLines(k, docNo, to);
    tx.commit();
    return to;
}

QString redateDocNo(const DocKind &k, const QString &docNo, const QString &newDate)
{
    Transaction tx(db());
    const QString to = freeDocNumber(k, newDate);
    moveOperatorLines(k, docNo, to);
    tx.commit();
    return to;
}

namespace {
// A number another document holds: a header or lines under it.
bool numberInUse(const DocKind &k, const QString &n)
{
    return valueExists(header(k), number(k), n) || valueExists(lines(k), number(k), n);
}
} // namespace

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
    if (h.text(0, 0).left(10) != dateText.left(10)) {
        const QString prefix = QString::fromLatin1(k.prefix);
        const QString next = nextDocNo(lines(k), number(k), prefix, dateText);
        const int head = prefix.size() + 6;
        // A proposal of another day (or none) gives way to the day's next number.
        to = proposed.left(head) == next.left(head) && proposed.size() > head ? proposed : next;
        while (to != docNo && numberInUse(k, to)) {
            to = next > to ? next : to.left(head) + QString::number(to.mid(head).toLongLong() + 1);
        }
    }
    execSql(QStringLiteral("update %1 set %2=?,%3=?,%4=? where %2=? and ifnull(%5,0)<>1")
                .arg(header(k), number(k), date, noteCol, status),
            {to, dateText, note, docNo});
    if (to != docNo) execSql(QStringLiteral("update %1 set %2=? where %2=?").arg(lines(k), number(k)), {to, docNo});
    tx.commit();
    return to;
}
