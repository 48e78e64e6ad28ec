/*
 * Turns a line priced by a unit of several pieces into its pieces. Prices are divided by the
 * unit's factor at 8 places and rebuilt from pieces at 6. Amounts are parted over the piece
 * quantities, and rowInPieces rewrites one cart or document row in place through whichever columns
 * its table has.
 */
#include "books/unit_pieces.h"
#include "base/money_shares.h"
#include "base/numbers.h"
#include "books/line_cost.h"
#include "base/sql_conn.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"

#include <QStringList>

// Example: unit price 10 with factor 3 gives 3.33333333; a factor of 0 or less leaves the price as
// it is.
double piecePrice(double unitPrice, double factor) { return factor > 0 ? roundN(unitPrice / factor, 8) : unitPrice; }

// Example: 3.33333333 times 3 is 9.99999999, which rounds at 6 places back to 10.
double unitOfPieces(double piecePrice, double factor)
{
    // What the 8 places of the piece price lost lies below the 6th decimal.
    return factor > 0 ? roundN(piecePrice * factor, 6) : piecePrice;
}

QVector<double> pieceAmounts(double unitAmount, const QVector<double> &pieces, double factor)
{
    // Example: unit amount 12, factor 6, pieces 2 and 3: the 5 pieces make 5/6 of a unit, so
    // 12*5/6 = 10 at the line places, parted by sharesOf over 2 and 3.
    double qty = 0;
    for (double q : pieces) qty += q;
    const int money = linePlaces();
    return sharesOf(roundN(unitAmount * qty / (factor > 0 ? factor : 1.0), money), pieces, money);
}

void rowInPieces(const LineTable &t, qint64 id, const QString &gSn, double factor)
{
    // Every column is tested on the table first, so the same update fits both the cart and the
    // document lines.
    const auto has = [&](const QString &c) { return tableHasColumn(t.table, c); };
    const auto col = [&](const char *suffix) { return t.prefix + QLatin1Char('_') + QLatin1String(suffix); };
    const ResultSet g = openSelect(QStringLiteral("select ifnull(dw_name,''),ifnull(g_sptm,'') from jxc_goods where g_sn=?"), {gSn});
    // Quantities are multiplied in SQL by the factor at 8 places; a line of 2 boxes with factor 12
    // becomes 24.
    QStringList sets{QStringLiteral("%1=round(%1*?,8)").arg(col("sl"))};
    Params ps{factor};
    if (has(col("cksl"))) {
        sets << QStringLiteral("%1=round(%1*?,8)").arg(col("cksl"));
        ps << factor;
    }
    QStringList prices;
    for (const char *p : {"dj", "taxdj", "lsj", "cbj", "dhdj", "sj"})
        if (has(col(p))) prices << col(p);
    if (!prices.isEmpty()) {
        // Prices are read from the row first and converted with piecePrice; a NULL price stays
        // NULL.
        const ResultSet v = openSelect(QStringLiteral("select %1 from %2 where id=?").arg(prices.join(QLatin1Char(',')), t.table), {id});
        for (int c = 0; c < prices.size(); ++c) {
            sets << prices[c] + QStringLiteral("=?");
            ps << (v.value(0, c).isNull() ? QVariant() : QVariant(piecePrice(v.num(0, c), factor)));
        }
    }
    // The factor column of the lines (g_zhxs), of the cart (ts_zhdj).
    if (has(QStringLiteral("g_zhxs"))) sets << QStringLiteral("g_zhxs=1");
    if (has(col("zhdj"))) sets << col("zhdj") + QStringLiteral("=1");
    if (has(QStringLiteral("dw_name"))) {
        sets << QStringLiteral("dw_name=?");
        ps << g.text(0, 0);
    }
    if (has(QStringLiteral("g_sptm"))) {
        sets << QStringLiteral("g_sptm=?");
        ps << g.text(0, 1);
    }
    if (has(QStringLiteral("g_tmbz"))) {
        sets << QStringLiteral("g_tmbz=?");
        ps << QString();
    }
    // The pieces keep the unit they are priced by (a member's price, later).
    if (has(QStringLiteral("t_zhxs"))) {
        sets << QStringLiteral("t_zhxs=?");
        ps << factor;
    }
    // All changes go in one update of the row; the amounts and the base quantity are not part of
    // it.
    ps << id;
    execSql(QStringLiteral("update %1 set %2 where id=?").arg(t.table, sets.join(QLatin1Char(','))), ps);
}
