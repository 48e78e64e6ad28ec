/*
 * Implements the cart routines over scratch tables. Every query limits rows to the window's own
 * through own() and ownParams(), so the owner parameters must follow any earlier '?' values in the
 * same order as the condition text. Table and column names are spliced into SQL with arg(), so
 * each routine that takes a table first passes it through requireName. add inserts one priced row,
 * setChange edits a row through editLineValue, and copyTo moves the whole cart into a document's
 * line table in one transaction, then empties it with clear.
 */
#include "books/doc_cart.h"
#include "books/doc_lines.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/sql_conn.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_refit.h"
#include "books/line_owner.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "books/prices.h"
#include "books/serials.h"

namespace cart {

namespace {
// The csXsws setting sets how many decimals add rounds a unit price to.
int unitPlaces() { return csXsws; }

// The cart table is a program constant; anything else is a misuse.
void requireName(const QString &table)
{
    // Names are checked rather than quoted: a name that is not plain ends the call with an
    // exception before any SQL runs.
    if (!isPlainSqlName(table)) throw SqlError::misuse(QStringLiteral("invalid table name: ") + table);
}

} // namespace

QString own(const QString &alias) { return ownScratchRows(alias); }

Params ownParams() { return ownScratchParams(); }

QString rowRefusal(qint64 id, const QString &table)
{
    requireName(table);
    // The condition and its parameters are built in the same order (the id, then the owner
    // values), so the '?' marks line up.
    return lineGoneUnless(table, {QStringLiteral("id=? and ") + own(), Params{id} + ownParams()});
}

QString selectSql(const QString &table)
{
    requireName(table);
    // The owner condition uses alias "a" because jxc_goods is joined. Rows whose ts_dzl is 0 or
    // below are left out.
    return QStringLiteral("select b.g_name,b.gg_name,b.color_name,a.*,a.ts_dj*a.ts_dzl as g_sj from %1 a,jxc_goods b "
                          "where a.g_sn=b.g_sn and a.ts_dzl>0 and %2 order by a.id desc")
        .arg(table, own(QStringLiteral("a")));
}

void clear()
{
    // Both scratch tables are emptied whichever one the picker used, so a damage or overflow cart
    // in jxc_tempspxf goes too.
    execSql(QStringLiteral("delete from jxc_tempspxf where ") + own(), ownParams());
    execSql(QStringLiteral("delete from jxc_tempspxf2 where ") + own(), ownParams());
}

int count(const QString &table)
{
    requireName(table);
    return queryScalar(QStringLiteral("select count(*) from %1 where %2").arg(table, own()), ownParams()).toInt();
}

bool isDuplicate(const DocKind &kind, const QString &docNo, const QString &gSn, const QString &table)
{
    requireName(table);
    // The cart is checked first and short-circuits. The document's lines are asked only when the
    // cart lacks the product.
    if (!queryScalar(QStringLiteral("select g_sn from %1 where g_sn=? and %2").arg(table, own()), Params{gSn} + ownParams())
             .isEmpty())
        return true;
    const OwnLines on = targetLines(kind, docNo);
    return !queryScalar(QStringLiteral("select g_sn from %1 where g_sn=? and %2 limit 1").arg(QString::fromLatin1(kind.lines), on.cond),
                        Params{gSn} + on.params)
                .isEmpty();
}

bool isDuplicateBatch(const DocKind &kind, const QString &docNo, const QString &gSn, const Key &key, const QString &value,
                      const QString &table)
{
    requireName(table);
    // A null cart or lines column falls back to the list column.
    const QString cartColumn = QString::fromLatin1(key.cart ? key.cart : key.list);
    const QString lineColumn = QString::fromLatin1(key.lines ? key.lines : key.list);
    requireName(cartColumn);
    requireName(lineColumn);
    // Keys compared as text: a line id kept in a text column of the cart
    // and in a number column of the lines is one key.
    if (!queryScalar(QStringLiteral("select g_sn from %1 where g_sn=? and ifnull(cast(%2 as text),'')=? and %3")
                         .arg(table, cartColumn, own()),
                     Params{gSn, value} + ownParams())
             .isEmpty())
        return true;
    const QString lines = QString::fromLatin1(kind.lines);
    // When the line table lacks the key column, the line check matches by product alone. The value
    // is then left out of the parameters, to match the empty third placeholder.
    const bool byKey = tableHasColumn(lines, lineColumn);
    const OwnLines on = targetLines(kind, docNo);
    return !queryScalar(QStringLiteral("select g_sn from %1 where g_sn=? and %2%3 limit 1")
                            .arg(lines, on.cond, byKey ? QStringLiteral(" and ifnull(cast(%1 as text),'')=?").arg(lineColumn) : QString()),
                        Params{gSn} + on.params + (byKey ? Params{value} : Params{}))
                .isEmpty();
}

qint64 add(const QString &gSn, double typedQty, bool acceptance, const QString &inspector, const PriceOf &price)
{
    // ts_sl and ts_zsl both take the quantity normalised by lineQty.
    const double qty = lineQty(typedQty);
    const ResultSet g = openSelect(QStringLiteral("select dw_name,g_sptm from jxc_goods where g_sn=?"), {gSn});
    // A code not found in jxc_goods gets price 0 without calling either price source. Otherwise a
    // supplied `price` wins over purchasePrice.
    const double p = g.rowCount() ? roundN(price ? price(gSn) : purchasePrice(gSn), unitPlaces()) : 0;
    const double je = roundTotal(qty * p);
    const QString today = todayText();
    const QString unit = g.rowCount() ? g.text(0, 0) : QString();
    const QString code = g.rowCount() ? g.text(0, 1) : QString();
    // Values follow the column order: discount 1, tax 0, taxed price equal to the price, tax
    // amount 0. For example, qty 3 at 12.5 stores 37.5 in both ts_je and ts_zje.
    Params ps{gSn, p, qty, qty, unit, code, 1, 0, p, je, 0, je, adminName, lineOwner()};
    QString cols = QStringLiteral("g_sn,ts_dj,ts_sl,ts_zsl,dw_name,g_sptm,ts_dzl,ts_tax,ts_taxdj,ts_je,ts_taxje,ts_zje,a_name,a_owner");
    QString marks = QStringLiteral("?,?,?,?,?,?,?,?,?,?,?,?,?,?");
    if (acceptance) {
        cols += QStringLiteral(",t_jhrq,t_zlzk,t_ccbg,t_ysjl,t_ysrq,t_ysr");
        marks += QStringLiteral(",?,?,?,?,?,?");
        // The six values match the six acceptance columns in order. Both the receipt date and the
        // inspection date are today.
        ps << today << QStringLiteral("良好") << QStringLiteral("有出厂报告") << QStringLiteral("验收合格") << today << inspector;
    }
    execSql(QStringLiteral("insert into jxc_tempspxf2 (%1) values (%2)").arg(cols, marks), ps);
    // The id is read from the connection right after the insert.
    return db().lastInsertId();
}

QString setChange(qint64 id, const QString &field, const QString &typed, Rounding r, const QString &table)
{
    requireName(table);
    // The refusal lambda captures id and table by reference; both outlive the call.
    return editLineValue({table, QStringLiteral("ts"), QString()}, id, field, typed, r, [&] { return rowRefusal(id, table); });
}

QString copyTo(const DocKind &kind, const QString &docNo, const QString &date, bool refit, bool receivedAll, bool acceptance,
               const QString &table)
{
    requireName(table);
    const QString lines = QString::fromLatin1(kind.lines), from = table;
    Transaction tx(db());
    // Rows without a product code are dropped, so they never reach the document.
    execSql(QStringLiteral("delete from %1 where (g_sn='' or g_sn is null) and %2").arg(from, own()), ownParams());
    // Refitting may change the number, so the returned value is the one written to the lines.
    const QString no = refit ? refitDocNo(kind, docNo, date) : docNo;
    // cols and sel grow in step: column i is filled by expression i. The first pair binds the
    // document number to the leading '?'.
    QStringList cols{QString::fromLatin1(kind.number)}, sel{QStringLiteral("?")};
    // A line column filled from a cart expression, when the lines have it.
    auto copy = [&](const QString &col, const QString &expr) {
        // A column is added only when it is named and the line table has it, so one insert fits
        // every kind's line schema.
        if (col.isEmpty() || !tableHasColumn(lines, col)) return;
        cols << col;
        sel << expr;
    };
    for (const char *s : {"dj", "sl", "zje"}) copy(lineColumn(kind, s), QStringLiteral("ts_") + QLatin1String(s));
    copy(QStringLiteral("g_sn"), QStringLiteral("g_sn"));
    copy(QStringLiteral("a_name"), QStringLiteral("a_name"));
    for (const char *s : {"je", "tax", "taxdj", "taxje"}) copy(lineColumn(kind, s), QStringLiteral("ts_") + QLatin1String(s));
    // kind.received is dereferenced, so it must not be null; an empty name skips it. With
    // receivedAll the column copies ts_sl, otherwise the literal 0.
    if (*kind.received) copy(lineColumn(kind, kind.received), receivedAll ? QStringLiteral("ts_sl") : QStringLiteral("0"));
    copy(lineColumn(kind, "zsl"), QStringLiteral("ts_zsl"));
    for (const char *c : {"dw_name", "g_sptm"}) copy(QLatin1String(c), QLatin1String(c));
    copy(lineColumn(kind, "dzl"), QStringLiteral("ts_dzl"));
    if (kind.lineNote) copy(QLatin1String(kind.lineNote), QStringLiteral("ts_note"));
    else copy(tableHasColumn(lines, lineColumn(kind, "bz")) ? lineColumn(kind, "bz") : lineColumn(kind, "note"), QStringLiteral("ts_note"));
    copy(QLatin1String(kind.lineBatch), QStringLiteral("t_ph"));
    for (const char *c : {"t_yxq", "t_scrq", "t_mjph"}) copy(QLatin1String(c), QLatin1String(c));
    // Whether the allocation proposed the batch, where both tables keep it.
    if (tableHasColumn(from, QStringLiteral("t_phfp"))) copy(QStringLiteral("t_phfp"), QStringLiteral("t_phfp"));
    // An extra "column=cart column" fills a line column from a cart column of another name.
    for (const QString &c : QString::fromLatin1(kind.copyExtras).split(QLatin1Char(','), Qt::SkipEmptyParts))
        copy(c.section(QLatin1Char('='), 0, 0), c.contains(QLatin1Char('=')) ? c.section(QLatin1Char('='), 1) : c);
    if (acceptance)
        for (const char *c : {"t_jhrq", "t_ccbg", "t_zlzk", "t_ysjl", "t_ysr", "t_ysrq"}) copy(QLatin1String(c), QLatin1String(c));
    // The parameters are the number, then the owner values, matching the leading '?' and then
    // own(). "order by id" keeps the cart's order as the line order.
    execSql(QStringLiteral("insert into %1 (%2) select %3 from %4 where %5 order by id")
                .arg(lines, cols.join(QLatin1Char(',')), sel.join(QLatin1Char(',')), from, own()),
            Params{no} + ownParams());
    markOwnLines(kind, no);
    // The cart is emptied inside the same transaction, so the new lines and the empty cart are
    // committed together.
    clear();
    tx.commit();
    return no;
}

} // namespace cart
