/*
 * Looks up prices, units, factors and barcodes of a product in jxc_goods and its unit table
 * jxc_goodsdw, mostly with single-value queries. Each lookup moves to the next fallback when a
 * query returns empty text. Sale prices depend on the customer's price level and on csXsdj;
 * purchase prices use the column picked by csCgdj. Both are rounded to csXsws decimals.
 */
#include "books/prices.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "base/numbers.h"

namespace {

const QString kRetailLevel = QStringLiteral("1000");

// Price column of a level: g_sj for retail, g_sj1..g_sj5 for the wholesale
// levels 1001..1005 (the fourth character of the level code).
QString levelColumn(const QString &level)
{
    // Example: "1003" has '3' as its fourth character and gives "g_sj3". "1000", a code shorter
    // than four characters, or any other character gives "g_sj".
    if (level != kRetailLevel && level.size() >= 4) {
        const QChar c = level.at(3);
        if (c >= QLatin1Char('1') && c <= QLatin1Char('5')) return QStringLiteral("g_sj") + c;
    }
    return QStringLiteral("g_sj");
}

QString roundedPrice(const QString &stored)
{
    // An empty price is read as 0, so a product with no price at all gives "0".
    const double v = stored.isEmpty() ? 0.0 : strToFloat(stored);
    return roundText(v, csXsws);
}

QString goodsColumn(const QString &column, const QString &gSn)
{
    return queryScalar(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(column), {gSn});
}

} // namespace

QString khPriceLevel(const QString &khSn)
{
    // With level prices off, every customer is at retail. A customer whose kt_sn is empty is also
    // at retail.
    if (!sysParams.levelPrices) return kRetailLevel;
    const QString kt = queryScalar(QStringLiteral("select kt_sn from jxc_khxx where kh_sn=?"), {khSn});
    return kt.isEmpty() ? kRetailLevel : kt;
}

QString khSalePrice(const QString &khSn, const QString &gSn)
{
    QString price = queryScalar(
        QStringLiteral("select kb_bj from jxc_khbj where g_sn=? and kh_sn=? order by id desc limit 1"), {gSn, khSn});
    // csXsdj "1" tries the last sale and then the level price, which is g_sj at retail. csXsdj "0"
    // tries only a non-retail level price. Any other value goes straight from the quote to g_sj.
    if (price.isEmpty() && csXsdj == QLatin1String("1")) {
        // The newest audited line of this customer that is no gift and is in
        // the product's base unit.
        price = queryScalar(QStringLiteral("select a.ls_dj from jxc_lsxssp a,jxc_lsxsd b,jxc_goods c "
                                           "where a.gl_djh=b.gl_djh and a.g_sn=c.g_sn and a.dw_name=c.dw_name "
                                           "and b.ls_status=1 and ifnull(a.t_zp,'')='' and b.kh_sn=? and a.g_sn=? "
                                           "order by a.id desc limit 1"),
                            {khSn, gSn});
        if (price.isEmpty()) price = goodsColumn(levelColumn(khPriceLevel(khSn)), gSn);
    }
    if (price.isEmpty() && csXsdj == QLatin1String("0")) {
        const QString level = khPriceLevel(khSn);
        if (level != kRetailLevel) price = goodsColumn(levelColumn(level), gSn);
    }
    if (price.isEmpty()) price = goodsColumn(QStringLiteral("g_sj"), gSn);
    return roundedPrice(price);
}

QString khSalePriceDw(const QString &khSn, const QString &gSn, const QString &unit)
{
    QString price;
    // Only lines in that exact unit count. They are ordered by sale date and then id, where
    // khSalePrice orders by id alone.
    if (csXsdj == QLatin1String("1")) {
        price = queryScalar(QStringLiteral("select a.ls_dj from jxc_lsxssp a,jxc_lsxsd b "
                                           "where a.gl_djh=b.gl_djh and a.dw_name=? and ifnull(a.t_zp,'')='' "
                                           "and b.ls_status=1 and b.kh_sn=? and a.g_sn=? "
                                           "order by b.ls_xsrq desc,a.id desc limit 1"),
                            {unit, khSn, gSn});
    }
    if (price.isEmpty()) {
        // The unit's own jxc_goodsdw row is read in the customer's level column, so the retail
        // level reads its g_sj.
        price = queryScalar(QStringLiteral("select %1 from jxc_goodsdw where g_sn=? and dw_name=? order by id limit 1")
                                .arg(levelColumn(khPriceLevel(khSn))),
                            {gSn, unit});
    }
    return roundedPrice(price);
}

void fillDwCombo(KeyedList &list, const QString &gSn)
{
    list.clear();
    // dsort puts the base unit first. union drops a row only when both unit and dsort match, so a
    // base unit that is also listed as an auxiliary unit appears twice.
    QString sql = QStringLiteral("select * from (select dw_name,1 as dsort from jxc_goods where g_sn=? ");
    Params p{gSn};
    // With auxiliary units on, gSn is bound a second time for the second placeholder.
    if (isTrue(csFzdw)) {
        sql += QStringLiteral(" union select dw_name,2 as dsort from jxc_goodsdw where g_sn=? ");
        p << gSn;
    }
    sql += QStringLiteral(") DERIVEDTBL order by dsort");
    const ResultSet &rs = openQuery(dataModule()->QueryTmp, sql, p);
    for (int r = 0; r < rs.rowCount(); ++r) list.addText(rs.text(r, 0));
}

double dwFactor(const QString &gSn, const QString &unit)
{
    const QString f = queryScalar(QStringLiteral("select g_zhxs from jxc_goodsdw where g_sn=? and dw_name=? order by id limit 1"),
                                  {gSn, unit});
    return f.isEmpty() ? 1.0 : strToFloat(f);
}

QString goodsBarcode(const QString &gSn, const QString &unit)
{
    if (!isTrue(csFzdw)) return goodsColumn(QStringLiteral("g_sptm"), gSn);
    QString code = queryScalar(QStringLiteral("select g_sptm from jxc_goodsdw where g_sn=? and dw_name=? order by id limit 1"),
                               {gSn, unit});
    if (code.isEmpty()) code = goodsColumn(QStringLiteral("g_sptm"), gSn);
    if (code.isEmpty())
        code = queryScalar(QStringLiteral("select g_sptm from jxc_goodstm where g_sn=? order by id limit 1"), {gSn});
    return code;
}

void updateGoodsDw2(const QString &gSn)
{
    // A failure of the first step (reading the unit or storing it) is not
    // left silent: the product falls back to its base unit as when it has
    // no auxiliary unit, and an error there reaches the caller.
    try {
        // Only the path that finds a row commits. Otherwise tx goes out of scope when the try
        // block ends, before the fallback update.
        Transaction tx(db());
        const ResultSet rs = openSelect(QStringLiteral("select g_zhxs,dw_name from jxc_goodsdw where g_zhxs>0 and g_sn=? "
                                                       "order by id limit 1"),
                                        {gSn});
        if (!rs.isEmpty()) {
            // The SQL already keeps only factors above 0; an empty factor text is read as "1".
            const QString factor = rs.text(0, 0).isEmpty() ? QStringLiteral("1") : rs.text(0, 0);
            execSql(QStringLiteral("update jxc_goods set g_zhxs=?,dw_name2=? where g_sn=?"),
                    {strToFloat(factor), rs.text(0, 1), gSn});
            tx.commit();
            return;
        }
    } catch (const std::exception &) {
    }
    execSql(QStringLiteral("update jxc_goods set dw_name2=dw_name,g_zhxs=1 where g_sn=?"), {gSn});
}

QString purchasePriceColumn()
{
    // "1" reads the latest purchase price, "2" the preset one, and any other value the average.
    if (csCgdj == QLatin1String("1")) return QStringLiteral("g_scjj");
    if (csCgdj == QLatin1String("2")) return QStringLiteral("g_jj");
    return QStringLiteral("g_pjjj");
}

double purchasePrice(const QString &gSn, const QString &auxBarcode)
{
    const QString col = purchasePriceColumn();
    QString v;
    // The auxiliary unit's row is tried first. No barcode, or no matching row, falls back to the
    // product row.
    if (!auxBarcode.isEmpty())
        v = queryScalar(QStringLiteral("select %1 from jxc_goodsdw where g_sn=? and g_sptm=?").arg(col), {gSn, auxBarcode});
    if (v.isEmpty()) v = queryScalar(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(col), {gSn});
    // Text that is not a number is read as 0 before rounding.
    return roundN(strToFloatDef(v, 0), csXsws);
}

QString purchasePriceOfUnit(const QString &gSn, const QString &unit)
{
    const QString col = purchasePriceColumn();
    // An empty unit reads the product row. A unit with no jxc_goodsdw row gives "".
    if (unit.isEmpty()) return queryScalar(QStringLiteral("select %1 from jxc_goods where g_sn=?").arg(col), {gSn});
    return queryScalar(QStringLiteral("select %1 from jxc_goodsdw where g_sn=? and dw_name=?").arg(col), {gSn, unit});
}
