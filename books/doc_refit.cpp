#include "books/doc_refit.h"
#include "base/sql_conn.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/serials.h"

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
