/*
 * Manages the note phrase table jxc_djbz: the SQL texts for the list and for the receipt note
 * history, plus the add, modify and delete writes. Adding and modifying both pass the typed text
 * through storedForm. It trims the text, refuses empty text, and refuses a sqlSafe form that
 * another row already holds. writesBack tells the phrase form whether its opener takes the chosen
 * text back.
 */
#include "purchase/note_phrases.h"
#include "base/refusal.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/serials.h"

namespace phrases {

namespace {
// The stored form of a typed phrase; refuses an empty one and one that is
// stored already under another row.
QString storedForm(const QString &typed, qint64 ownId)
{
    const QString text = typed.trimmed();
    if (text.isEmpty()) throw Refusal(kRequired);
    const QString stored = sqlSafe(text);
    if (!queryScalar(QStringLiteral("select id from jxc_djbz where dj_name=? and id<>? limit 1"), {stored, ownId}).isEmpty())
        throw Refusal(kDuplicate);
    return stored;
}
} // namespace

QString phrasesSql() { return QStringLiteral("select * from jxc_djbz order by id"); }

QString historySql()
{
    return QStringLiteral("select id,j_note from jxc_jhd where ifnull(j_note,'')<>'' order by id desc limit 10");
}

qint64 addPhrase(const QString &typed)
{
    // An own id of -1 makes every existing row count when checking for a duplicate.
    const QString stored = storedForm(typed, -1);
    Transaction tx(db());
    // The serial, the insert and the lastInsertId read all happen inside one transaction.
    execSql(QStringLiteral("insert into jxc_djbz (dgl_djh,dj_name,dj_pl) values (?,?,0)"),
            {nextSerial(QStringLiteral("jxc_djbz"), QStringLiteral("dgl_djh")), stored});
    const qint64 id = db().lastInsertId();
    tx.commit();
    return id;
}

void modifyPhrase(qint64 id, const QString &typed)
{
    // Passing the phrase's own id lets it be saved with its text unchanged.
    execSql(QStringLiteral("update jxc_djbz set dj_name=? where id=?"), {storedForm(typed, id), id});
}

void deletePhrase(qint64 id) { execSql(QStringLiteral("delete from jxc_djbz where id=?"), {id}); }

bool writesBack(const QString &callerKey)
{
    return callerKey == QLatin1String("jh") || callerKey == QLatin1String("th") || callerKey == QLatin1String("xs");
}

} // namespace phrases
