/*
 * Turns an audited order into lines of another document, driven by the column names a DocKind
 * gives. ordersSql and detailSql build the order list and line list with their parameters in
 * placeholder order, orderLinesSql lists one order's lines with their open quantity, and header
 * reads one order's header. importWhole and importLines take the document number from refitDocNo
 * inside one transaction, copy each chosen order line through copyOrderLine and finish with
 * markOwnLines. Every copy is capped by quantityLeft: the order's open quantity less what other
 * pending documents already take from the same line.
 */
#include "books/order_import.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/doc_refit.h"
#include "books/login_state.h"

#include <QDate>
#include <optional>

namespace orderimport {

namespace {
// "yyyy-MM-dd" of the next day; after 9999-12-31 (所有时间), a text after
// every stored date.
QString dayAfter(const QString &date)
{
    const QDate next = QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).addDays(1);
    // A text that does not parse gives an invalid date too, so it also takes the sentinel and the
    // period has no upper end.
    return next.isValid() && next.year() <= 9999 ? next.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("9999-12-32");
}
// A blank key gives "%%", which matches any value that is not null.
QString like(const QString &key) { return QLatin1Char('%') + key.trimmed() + QLatin1Char('%'); }

// The kind's names the statements use.
struct Names {
    QString header, lines, date, status, qk, partner, ptable, pcode, pname, pshort, qty, received;
};
Names namesOf(const DocKind &k)
{
    const PartnerTable pt = partnerTable(k);
    // headerColumn and lineColumn give the kind's column names; `received` is the line column
    // holding what was delivered.
    return {L(k.header), L(k.lines), L(k.date), L(k.status), headerColumn(k, "qk"), L(k.partner), pt.table, pt.code,
            pt.name, pt.shortCode, lineColumn(k, "sl"), lineColumn(k, k.received)};
}
} // namespace

QString ordersSql(const DocKind &order, const Filter &f, Params &params)
{
    const Names n = namesOf(order);
    // The list's parameters are replaced, not appended: the first two are always the start and the
    // day after `to`, which makes the end exclusive.
    params = {f.from, dayAfter(f.to)};
    // Only audited orders (status 1) are listed, and only those whose warehouse, user and partner
    // rows exist, since all four joins are inner.
    QString sql = QStringLiteral("select a.*,c.ck_name,d.u_name,b.%1 from %2 a,%3 b,jxc_ckxx c,jxc_user d "
                                 "where a.ck_sn=c.ck_sn and a.u_sn=d.u_sn and a.%4=b.%5 and a.%6=1 and a.%7>=? and a.%7<? ")
                      .arg(n.pname, n.header, n.ptable, n.partner, n.pcode, n.status, n.date);
    // Unfinished means the order is not closed (qk 0 or null) and at least one line still has more
    // ordered than delivered.
    if (!f.finished)
        sql += QStringLiteral("and ifnull(a.%1,0)=0 and exists (select 1 from %2 x where x.gl_djh=a.gl_djh "
                              "and x.%3>ifnull(x.%4,0)) ")
                   .arg(n.qk, n.lines, n.qty, n.received);
    // "-1" stands for every warehouse; any other code adds a condition and its parameter.
    if (f.ckSn != QLatin1String("-1")) {
        sql += QStringLiteral("and a.ck_sn=? ");
        params << f.ckSn;
    }
    // The key is always applied with four parameters; with a blank key a row passes when any one
    // of the four columns is not null.
    sql += QStringLiteral("and (a.gl_djh like ? or b.%1 like ? or b.%2 like ? or b.%3 like ?) order by a.gl_djh desc,a.id desc")
               .arg(n.pname, n.pshort, n.pcode);
    for (int i = 0; i < 4; ++i) params << like(f.key);
    return sql;
}

QString orderLinesSql(const DocKind &order)
{
    const Names n = namesOf(order);
    // dsl is the open quantity, a null delivered counting as 0: ordered 10 and delivered 4 give 6.
    return QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name,a.%1-ifnull(a.%2,0) as dsl from %3 a,"
                          "jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=? order by a.id")
        .arg(n.qty, n.received, n.lines);
}

QString detailSql(const DocKind &order, const Filter &f, Params &params)
{
    const Names n = namesOf(order);
    params = {f.from, dayAfter(f.to)};
    // One row per order line, with its header, partner, warehouse, user and product; all joins are
    // inner.
    QString sql = QStringLiteral("select a.*,b.%1,b.ck_sn,b.u_sn,b.%2,c.ck_name,d.u_name,e.%3,f.g_name,f.gg_name,f.color_name,"
                                 "a.%4-ifnull(a.%5,0) as dsl from %6 b cross join %7 a on a.gl_djh=b.gl_djh "
                                 "join %8 e on b.%2=e.%9 join jxc_ckxx c on b.ck_sn=c.ck_sn join jxc_user d on b.u_sn=d.u_sn "
                                 "join jxc_goods f on a.g_sn=f.g_sn where b.%10=1 and b.%1>=? and b.%1<? ")
                      .arg(n.date, n.partner, n.pname, n.qty, n.received, n.header, n.lines, n.ptable, n.pcode)
                      .arg(n.status);
    // Unfinished here is per line: the line still open and its header not closed.
    if (!f.finished) sql += QStringLiteral("and a.%1>ifnull(a.%2,0) and ifnull(b.%3,0)=0 ").arg(n.qty, n.received, n.qk);
    if (f.ckSn != QLatin1String("-1")) {
        sql += QStringLiteral("and b.ck_sn=? ");
        params << f.ckSn;
    }
    // Unlike ordersSql, a blank key adds no condition and no parameters; otherwise its seven
    // parameters follow the warehouse one.
    if (!f.key.trimmed().isEmpty()) {
        sql += QStringLiteral("and (b.gl_djh like ? or e.%1 like ? or e.%2 like ? or e.%3 like ? or a.g_sn like ? "
                              "or f.g_name like ? or f.g_jm like ?) ")
                   .arg(n.pname, n.pshort, n.pcode);
        for (int i = 0; i < 7; ++i) params << like(f.key);
    }
    return sql + QStringLiteral("order by a.gl_djh desc,a.id desc");
}

Header header(const DocKind &order, const QString &orderNo)
{
    const Names n = namesOf(order);
    Header h;
    // Left joins keep the header when its partner, warehouse or user row is gone; among headers
    // sharing a number the highest status comes first.
    const ResultSet r = openSelect(QStringLiteral("select a.gl_djh,a.%1,b.%2,a.ck_sn,c.ck_name,a.u_sn,d.u_name,a.%3,a.%4,a.%5 "
                                                  "from %6 a left join %7 b on a.%1=b.%8 left join jxc_ckxx c on a.ck_sn=c.ck_sn "
                                                  "left join jxc_user d on a.u_sn=d.u_sn where a.gl_djh=? order by a.%9 desc,a.id limit 1")
                                       .arg(n.partner, n.pname, headerColumn(order, "note"), headerColumn(order, "kmmc"),
                                            headerColumn(order, "jsfs"), n.header, n.ptable, n.pcode, n.status),
                                   {orderNo});
    // No header gives a Header whose found stays false.
    if (r.rowCount() == 0) return h;
    h.found = true;
    h.orderNo = r.text(0, 0);
    h.partnerSn = r.text(0, 1);
    h.partnerName = r.text(0, 2);
    h.ckSn = r.text(0, 3);
    h.ckName = r.text(0, 4);
    h.uSn = r.text(0, 5);
    h.uName = r.text(0, 6);
    h.note = r.text(0, 7);
    h.account = r.text(0, 8);
    h.settle = r.text(0, 9).toInt();
    return h;
}

namespace {
// What is left of the order line `id` for the document `no` to take: the
// ordered quantity less the delivered one and less what the lines of the
// kind's other pending documents already take of it (linked as the posting
// credits the order: line id3 = the order line's id2, same product); at
// the quantity decimals. With `original` the ordered quantity. None when
// the line is gone or its order not audited.
std::optional<double> quantityLeft(const DocKind &order, const Target &t, const QString &no, qint64 id, bool original)
{
    const Names n = namesOf(order);
    // The line must exist and its order must be audited; otherwise the caller copies nothing.
    const ResultSet r = openSelect(QStringLiteral("select a.%1,ifnull(a.%2,0),a.id2,a.g_sn from %3 a where a.id=? and exists "
                                                  "(select 1 from %4 b where b.gl_djh=a.gl_djh and b.%5=1)")
                                       .arg(n.qty, n.received, n.lines, n.header, n.status),
                                   {id});
    if (r.isEmpty()) return std::nullopt;
    // With `original` the full ordered quantity is used, ignoring deliveries and other pending
    // documents.
    if (original) return lineQty(r.num(0, 0));
    // A line without id2 cannot be linked from other documents, so nothing is taken from it.
    // Otherwise the target kind's lines pointing at it (id3, same product) are summed over pending
    // documents (status 0), leaving out the document being filled so its own lines are not counted
    // against it.
    const double taken = r.value(0, 2).isNull()
                             ? 0.0
                             : queryScalar(QStringLiteral("select coalesce(sum(c.%1),0) from %2 c where c.id3=? and c.g_sn=? and "
                                                          "c.gl_djh<>? and exists (select 1 from %3 h where h.gl_djh=c.gl_djh "
                                                          "and h.%4=0)")
                                               .arg(lineColumn(*t.kind, "sl"), L(t.kind->lines), L(t.kind->header),
                                                    L(t.kind->status)),
                                           {r.value(0, 2), r.text(0, 3), no})
                                   .toDouble();
    // For example ordered 10, delivered 3 and 4 held by other pending documents leave 3.
    return lineQty(r.num(0, 0) - r.num(0, 1) - taken);
}

// The order line `id` copied into the document's lines at what is left of
// it (quantityLeft), nothing when nothing is left.
void copyOrderLine(const DocKind &order, const Target &t, const QString &no, qint64 id, bool original)
{
    const std::optional<double> found = quantityLeft(order, t, no, id, original);
    // Without `original` a left quantity of 0 or less copies nothing; with it the line is copied
    // whatever its quantity.
    if (!found || (!original && !(*found > 0))) return;
    const double left = *found;
    const Names n = namesOf(order);
    const QString tl = L(t.kind->lines);
    // oc names a column of the order line (alias a of the select), tc the same column in the
    // target kind's lines.
    const auto oc = [&](const char *s) { return QStringLiteral("a.") + lineColumn(order, s); };
    const auto tc = [&](const char *s) { return lineColumn(*t.kind, s); };
    QStringList cols, sel;
    Params ps;
    // A column and the expression it takes, with the values it binds in order.
    const auto put = [&](const QString &col, const QString &expr, const Params &values = {}) {
        cols << col;
        sel << expr;
        ps += values;
    };
    const QString q = QStringLiteral("?");
    put(QStringLiteral("gl_djh"), QStringLiteral("?"), {no});
    put(tc("dj"), oc("dj"));
    put(tc("sl"), q, {left});
    // The whole line comes to what the order's line came to (a unit's
    // pieces to the unit's amount); a part of it to its price times the part.
    const auto amount = [&](const char *col, const QString &byPrice) {
        // Taking the whole line copies its stored amount; a part is priced. For example a line of
        // 3 stored at 100.00 with price 33.33 copies 100.00 whole, while 2 of it give 33.33 × 2 ×
        // dzl. `left` is bound twice because the expression has two placeholders.
        put(tc(col), QStringLiteral("case when abs(?-ifnull(%1,0))<1e-9 and %2 is not null then %2 else %3*?*%4 end")
                         .arg(oc("sl"), oc(col), byPrice, oc("dzl")),
            {left, left});
    };
    // The amount comes from the price with tax, je from the price without it and taxje from their
    // difference.
    amount("zje", oc("taxdj"));
    put(QStringLiteral("g_sn"), QStringLiteral("a.g_sn"));
    put(QStringLiteral("a_name"), QStringLiteral("?"), {adminName});
    amount("je", oc("dj"));
    put(tc("tax"), oc("tax"));
    put(tc("taxdj"), oc("taxdj"));
    amount("taxje", QStringLiteral("(%1-%2)").arg(oc("taxdj"), oc("dj")));
    // zsl scales with the part taken: a line of sl 2 and zsl 24 taking 1 gives 12; an order sl of
    // 0 takes `left` itself.
    put(tc("zsl"), QStringLiteral("case when ifnull(%1,0)=0 then ? else %2/%1*? end").arg(oc("sl"), oc("zsl")), {left, left});
    put(QStringLiteral("dw_name"), QStringLiteral("a.dw_name"));
    put(QStringLiteral("g_sptm"), QStringLiteral("a.g_sptm"));
    put(tc("dzl"), oc("dzl"));
    put(tc("bz"), oc("bz"));
    // gl_djh2 keeps the order number and id3 the order line's id2: the link quantityLeft sums for
    // the other pending documents.
    put(QStringLiteral("gl_djh2"), QStringLiteral("a.gl_djh"));
    put(QStringLiteral("id3"), QStringLiteral("a.id2"));
    put(QStringLiteral("g_tmbz"), QStringLiteral("''"));
    // Targets with a delivered column start it at the full quantity taken when receivedAll is set,
    // otherwise at 0.
    if (!t.receivedColumn.isEmpty()) {
        if (t.receivedAll)
            put(t.receivedColumn, q, {left});
        else
            put(t.receivedColumn, QStringLiteral("0"));
    }
    for (const char *c : {"t_yxq", "t_ph", "t_scrq", "t_mjph"}) put(QLatin1String(c), QStringLiteral("a.") + QLatin1String(c));
    // The acceptance columns: delivered and checked on the document's date.
    put(QStringLiteral("t_jhrq"), QStringLiteral("?"), {t.date});
    put(QStringLiteral("t_ccbg"), QStringLiteral("'有出厂报告'"));
    put(QStringLiteral("t_zlzk"), QStringLiteral("'良好'"));
    put(QStringLiteral("t_ysjl"), QStringLiteral("'验收合格'"));
    put(QStringLiteral("t_ysr"), QStringLiteral("?"), {t.handler});
    put(QStringLiteral("t_ysrq"), QStringLiteral("?"), {t.date});
    // A shared column is mapped through both kinds' names first, else taken under its own name
    // when both line tables have it; otherwise it is left out.
    for (const QString &c : t.sameColumns) {
        const QString from = lineColumnIf(order, c.toLatin1().constData()), to = lineColumnIf(*t.kind, c.toLatin1().constData());
        if (!from.isEmpty() && !to.isEmpty())
            put(to, QStringLiteral("a.") + from);
        else if (tableHasColumn(L(order.lines), c) && tableHasColumn(tl, c))
            put(c, QStringLiteral("a.") + c);
    }
    // An extra is "column=expression", taken verbatim; everything after the first '=' is the
    // expression.
    for (const QString &e : t.extras) put(e.section(QLatin1Char('='), 0, 0), e.section(QLatin1Char('='), 1));
    ps << id;
    // One insert-select per line, reading the order line by id, so a line deleted meanwhile
    // inserts nothing.
    execSql(QStringLiteral("insert into %1 (%2) select %3 from %4 a where a.id=?")
                .arg(tl, cols.join(QLatin1Char(',')), sel.join(QLatin1Char(',')), n.lines),
            ps);
}
} // namespace

QString importWhole(const DocKind &order, const Target &t, const QString &orderNo, bool original)
{
    Transaction tx(db());
    // The number refitDocNo gives is the one every copied line uses and the one returned, which
    // may differ from t.docNo.
    const QString no = refitDocNo(*t.kind, t.docNo, t.date);
    // The whole-order import clears the operator's lines of the document first; importLines does
    // not, so it adds to lines already there.
    discardOperatorLines(*t.kind, no);
    // Lines are copied in id order, so the document keeps the order's line order.
    const ResultSet ids = openSelect(QStringLiteral("select id from %1 where gl_djh=? order by id").arg(L(order.lines)), {orderNo});
    for (int i = 0; i < ids.rowCount(); ++i) copyOrderLine(order, t, no, ids.value(i, 0).toLongLong(), original);
    // markOwnLines runs once after every copy, over all the lines of the document.
    markOwnLines(*t.kind, no);
    tx.commit();
    return no;
}

QString importLines(const DocKind &order, const Target &t, const QList<qint64> &orderLineIds, bool original)
{
    Transaction tx(db());
    const QString no = refitDocNo(*t.kind, t.docNo, t.date);
    // Ids are copied in the order given; an id whose line is gone or whose order is not audited is
    // skipped.
    for (qint64 id : orderLineIds) copyOrderLine(order, t, no, id, original);
    markOwnLines(*t.kind, no);
    tx.commit();
    return no;
}

} // namespace orderimport
