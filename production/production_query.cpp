/*
 * Builds the SQL for the production receipt and return query views, and fills the bound parameter
 * list passed in alongside the text. documentsSql wraps the kit's document query to add a signed
 * quantity for each document. summarySql writes its own grouped query over audited documents,
 * adding narrowing clauses only when they are needed and appending their values in the same order
 * as their placeholders. summaryLinesSql reuses the kit's product lines and filters them to one
 * department afterwards.
 */
#include "production/production_query.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/rights.h"

namespace prodquery {

namespace {
// Wraps the text for a contains match; for example, "ab" becomes "%ab%".
QString like(const QString &s) { return QLatin1Char('%') + s + QLatin1Char('%'); }
// A negative stockSign gives -1 (returns); anything else, 0 included, gives 1. The result is
// matched against n.sc_flag in the summary.
int flagOf(const DocKind &k) { return k.stockSign < 0 ? -1 : 1; }
// The department typed, unless it names them all ("-1", the kind's
// "全部…"/"当前…" words).
QString deptTyped(const DocKind &k, const QString &typed)
{
    const QString s = typed.trimmed();
    const PartnerTable p = partnerTable(k);
    return s == QLatin1String("-1") || s == p.all || s == p.current ? QString() : s;
}
} // namespace

QString documentsSql(const DocKind &kind, const docs::DocFilter &f, Params &params)
{
    const QString sql = docs::querySql(kind, docs::QueryView::Documents, f, params);
    return QStringLiteral("select x.*,(select sum(e.sc_flag*e.sc_sl) from jxc_scrksp e where e.gl_djh=x.djh) as zsl from (") + sql +
           QStringLiteral(") x order by x.rq desc,x.djh desc");
}

QString summarySql(const DocKind &kind, const docs::DocFilter &f, Params &params)
{
    // Replaces whatever params held. These three values answer the first three placeholders (flag,
    // period start, exclusive end), so every later clause must append its values in text order.
    params = {flagOf(kind), f.from, f.toExclusive};
    QString sql = QStringLiteral(
        "select a.g_sn,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_sccs,b.de_sn,c.de_name,b.sl,b.zje from jxc_goods a,"
        "(select m.g_sn,n.de_sn,sum(m.sc_flag*m.sc_sl) as sl,sum(m.sc_flag*m.sc_zje) as zje from jxc_scrksp m,jxc_scrkd n,"
        "jxc_ckxx p where m.gl_djh=n.gl_djh and n.sc_flag=? and n.sc_status=1 and n.ck_sn=p.ck_sn and n.sc_rq>=? and n.sc_rq<? ");
    if (f.ownWarehouses) {
        // Goes inside the subquery, before its group by, because it narrows the documents being
        // summed; adminSn is appended right after for this clause.
        sql += QStringLiteral("and ") + operatorListedIn(QStringLiteral("p.ck_asn")) + QLatin1Char(' ');
        params << adminSn;
    }
    sql += QStringLiteral("group by m.g_sn,n.de_sn) b,jxc_dept c where a.g_sn=b.g_sn and b.de_sn=c.de_sn ");
    // The department clause goes outside the subquery because it tests jxc_dept columns, matching
    // either code or name.
    if (const QString d = deptTyped(kind, f.partner); !d.isEmpty()) {
        sql += QStringLiteral("and (c.de_sn like ? or c.de_name like ?) ");
        params << like(d) << like(d);
    }
    if (const QString key = f.key.trimmed(); !key.isEmpty()) {
        sql += QStringLiteral("and (a.g_sn like ? or a.g_name like ? or a.g_jm like ? or a.gg_name like ?) ");
        params << like(key) << like(key) << like(key) << like(key);
    }
    return sql + QStringLiteral("order by b.de_sn,a.g_sn");
}

QString summaryLinesSql(const DocKind &kind, const QString &gSn, const QString &deSn, const docs::DocFilter &f, Params &params)
{
    // The department typed is cleared for the kit's query, because here the department is chosen
    // by deSn and matched on the wrapped result's ghs_sn column instead.
    docs::DocFilter all = f;
    all.partner.clear();
    const QString sql = docs::productLinesSql(kind, gSn, all, params);
    // An empty deSn or "-1" returns the kit's query unchanged, with its own params and no extra
    // value.
    if (deSn.isEmpty() || deSn == QLatin1String("-1")) return sql;
    params << deSn;
    return QStringLiteral("select * from (") + sql + QStringLiteral(") x where x.ghs_sn=? order by x.id");
}

} // namespace prodquery
