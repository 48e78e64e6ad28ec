/*
 * Builds the document query's SQL from the document-kind registry. Each kind with a positive query
 * sort adds one select branch that maps its own header columns onto one shared column set, and the
 * branches are joined with union all. Each branch appends its date, key and warehouse values to
 * the shared params as it builds its text, so values follow placeholder order. documentLinesSelect
 * finds the kind by the number and reads that kind's line table.
 */
#include "reports/doc_query.h"
#include "books/combos.h"
#include "books/doc_kinds.h"
#include "ui/query_form/query_form.h"

#include <QStringList>

namespace {
QString quoted(const QString &s) { return QLatin1Char('\'') + s + QLatin1Char('\''); }

// One branch of the union; its conditions' values go to `params`.
QString branch(const DocKind &k, const QString &from, const QString &toExclusive, const QString &key, Params &params)
{
    const DocQuery &q = k.query;
    const QString date = QStringLiteral("h.") + L(k.date);
    const PartnerTable pt = q.partner ? partnerTable(k) : PartnerTable();
    const QString number2 = q.number2 ? QStringLiteral("h.") + L(q.number2)
                                      : (q.amounts ? QStringLiteral("''") : QStringLiteral("'------'"));
    QString sql = QStringLiteral("select h.gl_djh as djh,%1 as rq,%2 as yfje,%3 as sfje,%4 as zflx,h.%5 as dnote,"
                                 "h.a_name as a_name,%6 as ghskh,%7 as u_name,%8 as ck_name,%9 as djh2,%10 as dsort "
                                 "from %11 h")
                      .arg(date,
                           q.amounts ? QStringLiteral("h.") + headerColumn(k, "yfje") : QStringLiteral("0"),
                           q.amounts ? QStringLiteral("h.") + headerColumn(k, "sfje") : QStringLiteral("0"),
                           quoted(k.nameText()), headerColumn(k, "note"),
                           pt.isEmpty() ? QStringLiteral("'---------'") : QStringLiteral("p.") + pt.name,
                           q.handler ? QStringLiteral("u.u_name") : QStringLiteral("''"),
                           q.warehouse ? QStringLiteral("w.ck_name") : QStringLiteral("'------'"), number2)
                      .arg(q.sort)
                      .arg(L(k.header));
    // A document whose partner, handler or warehouse was deleted since is
    // still listed, with that name empty.
    if (!pt.isEmpty())
        sql += QStringLiteral(" left join %1 p on p.%2=h.%3").arg(pt.table, pt.code, L(k.partner));
    if (q.handler) sql += QStringLiteral(" left join jxc_user u on u.u_sn=h.u_sn");
    if (q.warehouse) sql += QStringLiteral(" left join jxc_ckxx w on w.ck_sn=h.%1").arg(L(k.warehouse));
    // Half-open range: on or after from and before toExclusive, both bound as values.
    sql += QStringLiteral(" where %1>=? and %1<?").arg(date);
    params << from << toExclusive;
    // A status filter is added only when the kind names a status column; then only rows with
    // status 1 are listed.
    if (*k.status) sql += QStringLiteral(" and h.%1=1").arg(L(k.status));
    if (q.kindCondition) sql += QStringLiteral(" and h.") + L(q.kindCondition);
    QStringList keyCols{QStringLiteral("h.gl_djh")};
    if (q.number2) keyCols << QStringLiteral("h.") + L(q.number2);
    keyCols << QStringLiteral("h.") + headerColumn(k, "note");
    // The key is searched in the number, the second number when the kind has one, and the note;
    // keyCondition appends both the SQL and its values.
    QueryForm::keyCondition(key, keyCols, sql, params);
    // Only kinds marked bound are limited to the operator's warehouses, and only while
    // warehouseBound holds.
    if (q.bound && warehouseBound()) appendWarehouseCondition(QString(), QStringLiteral("h.") + L(k.warehouse), sql, params);
    return sql;
}
} // namespace

DocQuerySelect documentQuerySelect(const QString &from, const QString &toExclusive, const QString &key)
{
    DocQuerySelect s;
    QStringList branches;
    for (const DocKind &k : docKinds())
        if (k.query.sort > 0) branches << branch(k, from, toExclusive, key, s.params);
    // The derived table lets one order by apply across all branches: by dsort, then date, then
    // number.
    s.sql = QStringLiteral("select * from (") + branches.join(QStringLiteral(" union all ")) +
            QStringLiteral(") t order by dsort,rq,djh");
    return s;
}

DocQuerySelect documentLinesSelect(const QString &djh)
{
    DocQuerySelect s;
    const DocKind *k = docKindOf(djh);
    // A number of no known kind, or of a kind outside the query, gives an empty sql and no params.
    if (!k || k->query.sort == 0) return s;
    // A kind may name its own line table for the query; otherwise its usual lines table is read.
    const QString table = k->query.lineTable ? L(k->query.lineTable) : L(k->lines);
    s.sql = QStringLiteral("select l.%1 as sl,l.g_sn,a.g_name,%2 as dw_name,a.gg_name,a.color_name "
                           "from %3 l join jxc_goods a on a.g_sn=l.g_sn where l.gl_djh=? order by l.id")
                .arg(lineColumn(*k, "sl"), k->query.lineUnit ? QStringLiteral("l.dw_name") : QStringLiteral("a.dw_name"),
                     table);
    s.params << djh;
    return s;
}
