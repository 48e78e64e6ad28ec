#include "engine/fix_doc_no.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "books/serials.h"
#include "books/doc_kinds.h"

#include <QDate>

namespace {

// A number of the prefix and date that neither the lines nor the headers use:
// the next number of the line table, moved on past a header that holds it (a
// pending header saved without lines).
QString freshDocNo(const DocKind &k, const QString &prefix, const QString &date)
{
    QString day = date.left(10);
    if (!QDate::fromString(day, QStringLiteral("yyyy-MM-dd")).isValid()) day = todayText();
    QString no = nextDocNo(L(k.lines), QStringLiteral("gl_djh"), prefix, day);
    const QString inHeader = QStringLiteral("select 1 from %1 where gl_djh=? limit 1").arg(L(k.header));
    while (!queryScalar(inHeader, {no}).isEmpty()) {
        const QString stem = no.left(no.size() - 5);
        no = stem + QString::number(no.right(5).toLongLong() + 1);
    }
    return no;
}

} // namespace

void repairDuplicateDocNo(const DocKind &k, const QString &djh)
{
    const QString header = L(k.header), status = L(k.status), lines = L(k.lines);
    if (queryScalar(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(header), {djh}).toInt() <= 1) return;

    Transaction tx(db());
    bool taken = false;
    const ResultSet auditedBy = openSelect(
        QStringLiteral("select coalesce(a_name,'') from %1 where %2=1 and gl_djh=? order by id desc limit 1")
            .arg(header, status),
        {djh});
    if (!auditedBy.isEmpty()) {
        // The auditing operator's pending copies share his lines: only the
        // extra headers go.
        execSql(QStringLiteral("delete from %1 where ifnull(%2,0)<>1 and coalesce(a_name,'')=? and gl_djh=?").arg(header, status),
                {auditedBy.text(0, 0), djh});
        taken = true;
    }

    // Owners of pending headers (a status never set counts as pending, as
    // everywhere), the first to have saved first.
    const ResultSet owners = openSelect(QStringLiteral("select coalesce(a_name,''),min(id) as rid from %1 where ifnull(%2,0)<>1 "
                                                       "and gl_djh=? group by coalesce(a_name,'') order by rid")
                                            .arg(header, status),
                                        {djh});
    const QString prefix = djh.left(2);
    for (int r = 0; r < owners.rowCount(); ++r) {
        if (!taken) {
            taken = true; // this operator keeps the number
            continue;
        }
        const QString name = owners.text(r, 0);
        const qint64 rid = owners.value(r, 1).toLongLong();
        const QString date = queryScalar(QStringLiteral("select %1 from %2 where id=?").arg(L(k.date), header), {rid});
        const QString fresh = freshDocNo(k, prefix, date);
        execSql(QStringLiteral("update %1 set gl_djh=? where id=?").arg(header), {fresh, rid});
        execSql(QStringLiteral("update %1 set gl_djh=? where gl_djh=? and coalesce(a_name,'')=?").arg(lines),
                {fresh, djh, name});
        execSql(QStringLiteral("delete from %1 where ifnull(%2,0)<>1 and gl_djh=? and coalesce(a_name,'')=? and id<>?")
                    .arg(header, status),
                {djh, name, rid});
    }
    tx.commit();
}

void fixDuplicateDocNo(const QString &djh, const QString &prefix)
{
    const DocKind *k = docKind(prefix);
    if (k && *k->lines && *k->status) repairDuplicateDocNo(*k, djh);
}
