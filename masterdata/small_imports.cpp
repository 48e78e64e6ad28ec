/*
 * Checks workbook rows against the database, keeps one result line per row in the operator's
 * scratch rows, and applies the accepted rows. Auxiliary units take two calls: readAuxUnitSheet
 * stages flagged lines in jxc_tempspxf2, and importAuxUnits later writes the "0" and "1" lines
 * into jxc_goodsdw, so the staged lines must survive between the calls. Prices and locations pass
 * through importByRow, which checks, stages into jxc_tempspxf and updates jxc_goods in one pass
 * and one transaction. SmallImportCounts carries the row totals from reading to the summary texts.
 */
#include "masterdata/small_imports.h"
#include "base/numbers.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_cart.h"
#include "books/line_owner.h"
#include "books/doc_import.h"
#include "books/login_state.h"
#include "books/prices.h"
#include "books/serials.h"
#include "masterdata/product_import.h"
#include "masterdata/workbook_sheet.h"
#include "base/workbook/workbook.h"

#include <QList>

namespace {
// A column the row lacks reads as empty, so a short row fails its checks with an empty value.
QString cell(const ResultSet &rs, int r, int c) { return c < rs.colCount() ? rs.text(r, c).trimmed() : QString(); }

bool number(const QString &s, double *v)
{
    bool ok = false;
    *v = s.toDouble(&ok);
    // Text that parses but is not a storable number counts as not a number.
    return ok && isStorableNumber(*v);
}

// A price cell as the result line stores it: the number, or NULL.
QVariant priceValue(const QString &s)
{
    double v = 0;
    // Unparsable text gives a null variant, so the result line stores NULL.
    return number(s, &v) ? QVariant(v) : QVariant();
}

// A later finding replaces the status; the flag never goes down.
struct Finding {
    QString status = QStringLiteral("可顺利导入");
    QString flag = QStringLiteral("0");
    void set(const QString &s, const QString &f)
    {
        status = s;
        // Flags are compared as text, which orders the single digits "0" < "1" < "2". For example,
        // set(a, "2") followed by set(b, "1") leaves status b with flag "2".
        if (f > flag) flag = f;
    }
};
} // namespace

QStringList auxUnitHeadings()
{
    return {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("转换系数"),
            QStringLiteral("商品条码")};
}

QStringList priceHeadings() { return {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单价")}; }

QStringList locationHeadings() { return {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("库位名称")}; }

namespace {
// The template's sheet: read, its captions those of the template. Returns
// the refusal ("" when read).
QString readTemplateSheet(const QString &path, const QStringList &headings, std::optional<ResultSet> &sheet, QStringList &skipped)
{
    QString why;
    // readFirstSheet fills why on failure and skipped with the rows it left out; the heading check
    // runs only when a sheet was read.
    sheet = readFirstSheet(path, false, &why, &skipped);
    if (!sheet) return why;
    return docimport::headingsRefusal(sheet->columns, headings);
}
} // namespace

QString readAuxUnitSheet(const QString &path, SmallImportCounts &counts)
{
    // The sheet read before is given up, whether this one is read or refused.
    counts = {};
    clearScratch();
    std::optional<ResultSet> sheet;
    QStringList skipped;
    if (const QString why = readTemplateSheet(path, auxUnitHeadings(), sheet, skipped); !why.isEmpty()) return why;
    const ResultSet &rs = *sheet;
    counts.skipped = skipped;
    Connection &c = db();
    // Every row is staged in one transaction, and the duplicate checks below query jxc_tempspxf2
    // inside it, so they see the lines staged earlier in this loop.
    Transaction tx(c);
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString code = cell(rs, r, 0), name = cell(rs, r, 1), unit = cell(rs, r, 2), factorText = cell(rs, r, 3),
                      barcode = cell(rs, r, 4);
        Finding f;
        const ResultSet product = c.select(QStringLiteral("select g_name,dw_name from jxc_goods where g_sn=?"), {code});
        // A missing product also meets the next test, so its status becomes the name mismatch
        // while its flag stays "2".
        if (product.isEmpty()) f.set(QStringLiteral("商品不存在"), QStringLiteral("2"));
        if (product.isEmpty() || product.text(0, 0) != name) f.set(QStringLiteral("商品名称和编号不一致"), QStringLiteral("1"));
        double factor = 0;
        const bool isNumber = number(factorText, &factor); // an empty factor is stored as 0
        // Only the first failing factor test sets a status; empty, "0" and "1" are refused by
        // their text before the parsed value is considered.
        if (factorText.isEmpty() || factorText == QLatin1String("0") || factorText == QLatin1String("1"))
            f.set(QStringLiteral("转换系数不能为0或1"), QStringLiteral("2"));
        else if (const QString bad = impossibleNumberText(factorText, QStringLiteral("转换系数")); !bad.isEmpty())
            f.set(bad, QStringLiteral("2"));
        else if (!isNumber)
            f.set(QStringLiteral("转换系数必须为数字"), QStringLiteral("2"));
        else if (factor <= 0)
            f.set(QStringLiteral("转换系数不能为零或负数"), QStringLiteral("2"));
        // The unit this row replaces keeps its barcode out of the test.
        if (!barcode.isEmpty() &&
            !c.select(QStringLiteral("select id from jxc_goods where g_sptm=? union select id from jxc_goodsdw where g_sptm=? "
                                     "and not (g_sn=? and dw_name=?) union select id from jxc_goodstm where g_sptm=?"),
                      {barcode, barcode, code, unit, barcode})
                 .isEmpty())
            f.set(QStringLiteral("商品条码已存在"), QStringLiteral("2"));
        // A unit equal to the product's base unit in jxc_goods is refused.
        if (!product.isEmpty() && product.text(0, 1) == unit) f.set(QStringLiteral("单位不能重复"), QStringLiteral("2"));
        // An earlier importable row of this sheet already gives the product the
        // unit or takes the barcode: the second would be a twin.
        if (!c.select(QStringLiteral("select id from jxc_tempspxf2 where %1 and ghs_sn<>'2' and g_sn=? and dw_name=?").arg(cart::own()),
                      cart::ownParams() << code << unit)
                 .isEmpty())
            f.set(QStringLiteral("单位不能重复"), QStringLiteral("2"));
        // Excluding lines flagged "2" means a refused earlier row does not block a later one with
        // the same barcode.
        if (!barcode.isEmpty() &&
            !c.select(QStringLiteral("select id from jxc_tempspxf2 where %1 and ghs_sn<>'2' and g_sptm=?").arg(cart::own()),
                      cart::ownParams() << barcode)
                 .isEmpty())
            f.set(QStringLiteral("商品条码已存在"), QStringLiteral("2"));
        if (unit.isEmpty()) f.set(QStringLiteral("单位不能为空"), QStringLiteral("2")); // a unit without a name
        if (const QString why = rowCellRefusal(rs, r); !why.isEmpty()) f.set(why, QStringLiteral("2"));
        // Only "2" counts as a failure; rows flagged "1" are still imported.
        if (f.flag == QLatin1String("2")) ++counts.failures;
        // Refused rows are staged too, so the grid can show why; an unparsable factor is stored as
        // 0.
        c.exec(QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_sl,ts_note,ghs_sn,a_name,a_owner,dw_name,g_sptm) "
                              "values (?,?,?,?,?,?,?,?)"),
               {code, factor, f.status, f.flag, adminName, lineOwner(), unit, barcode});
        ++counts.rows;
    }
    tx.commit();
    return {};
}

QString importAuxUnits(const SmallImportCounts &counts)
{
    // An empty read gives the no-rows message and writes nothing.
    if (counts.rows == 0) return kNoImportRows;
    Connection &c = db();
    {
        Transaction tx(c);
        // Selects this operator's lines flagged "0" or "1"; the alias a is passed to cart::own so
        // its clause names the staged table.
        const QString mine = QStringLiteral(" a.ghs_sn in ('0','1') and %1 ").arg(cart::own(QStringLiteral("a")));
        // The matching product-and-unit rows are deleted first so the insert below replaces them
        // instead of adding twins.
        c.exec(QStringLiteral("delete from jxc_goodsdw where exists (select 1 from jxc_tempspxf2 a where a.g_sn=jxc_goodsdw.g_sn "
                              "and a.dw_name=jxc_goodsdw.dw_name and") + mine + QStringLiteral(")"),
               cart::ownParams());
        // Each price of the new unit is the product's price times the factor: a sale price of 2.5
        // with factor 12 gives 30. The join drops lines whose product is absent from jxc_goods.
        c.exec(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs,g_jj,g_sj,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,g_lsj,"
                              "g_scjj,g_cbj,g_pjjj) select a.g_sn,a.dw_name,a.g_sptm,a.ts_sl,b.g_jj*a.ts_sl,b.g_sj*a.ts_sl,"
                              "b.g_sj1*a.ts_sl,b.g_sj2*a.ts_sl,b.g_sj3*a.ts_sl,b.g_sj4*a.ts_sl,b.g_sj5*a.ts_sl,b.g_lsj*a.ts_sl,"
                              "b.g_scjj*a.ts_sl,b.g_cbj*a.ts_sl,b.g_pjjj*a.ts_sl from jxc_tempspxf2 a,jxc_goods b "
                              "where a.g_sn=b.g_sn and") + mine + QStringLiteral("order by a.id"),
               cart::ownParams());
        // Only a unit that is imported joins the unit list.
        const ResultSet units =
            c.select(QStringLiteral("select distinct a.dw_name from jxc_tempspxf2 a,jxc_goods b where a.g_sn=b.g_sn and") + mine +
                         QStringLiteral("and a.dw_name<>'' and not exists (select 1 from jxc_dw d where d.dw_name=a.dw_name) order by a.dw_name"),
                     cart::ownParams());
        // Inserted on the same connection, so a new unit name is part of this transaction.
        for (int r = 0; r < units.rowCount(); ++r)
            insertWithSerialOn(c, QStringLiteral("jxc_dw"), QStringLiteral("dw_sn"), {QStringLiteral("dw_name")}, {units.text(r, 0)});
        const ResultSet products = c.select(QStringLiteral("select distinct a.g_sn from jxc_tempspxf2 a where") + mine, cart::ownParams());
        // updateGoodsDw2 runs once for each distinct product with an accepted line.
        for (int r = 0; r < products.rowCount(); ++r) updateGoodsDw2(products.text(r, 0));
        tx.commit();
    }
    // The scratch lines are emptied only after the transaction block has committed.
    clearScratch();
    // Successes are derived as rows minus failures: 10 rows with 3 failures report 7 imported.
    return QStringLiteral("导入完毕\r\n\r\n共") + QString::number(counts.rows) + QStringLiteral("条记录") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("成功导入") + QString::number(counts.rows - counts.failures) + QStringLiteral("条") +
           QStringLiteral("\r\n\r\n") + QStringLiteral("失败") + QString::number(counts.failures) + QStringLiteral("条") +
           skippedRowsText(counts.skipped);
}

QList<PriceColumn> importPriceColumns()
{
    // Sale and purchase price are always offered; the five level prices only with level pricing
    // on, and the retail price only when csLsj is true.
    QList<PriceColumn> cols{{QStringLiteral("预设售价"), QStringLiteral("g_sj")}, {QStringLiteral("预设进价"), QStringLiteral("g_jj")}};
    if (sysParams.levelPrices) {
        const char *const levels[] = {"一级批发价", "二级批发价", "三级批发价", "四级批发价", "五级批发价"};
        // Level i+1 maps to column g_sj1 through g_sj5.
        for (int i = 0; i < 5; ++i) cols.append({QString::fromUtf8(levels[i]), QStringLiteral("g_sj%1").arg(i + 1)});
    }
    if (isTrue(csLsj)) cols.append({QStringLiteral("零售价"), QStringLiteral("g_lsj")});
    return cols;
}

namespace {
// Reads the sheet, checks each row with `check` (returns "" or the failure and
// the value to write) and writes the result lines and every correct row's
// update in one transaction.
QString importByRow(const QString &path, const QStringList &headings, SmallImportCounts &counts,
                    const std::function<QString(Connection &, const ResultSet &, int, QVariant *)> &check,
                    const QString &update, bool priceLines)
{
    std::optional<ResultSet> sheet;
    QStringList skipped;
    // This returns before counts and the scratch rows are reset, so a refused sheet leaves the
    // previous lines and counts as they were.
    if (const QString why = readTemplateSheet(path, headings, sheet, skipped); !why.isEmpty()) return why;
    const ResultSet &rs = *sheet;
    counts = {};
    counts.skipped = skipped;
    clearScratch();
    Connection &c = db();
    {
        Transaction tx(c);
        for (int r = 0; r < rs.rowCount(); ++r) {
            const QString code = cell(rs, r, 0);
            QVariant value;
            // A cell refusal takes precedence; check runs only when the row's cells pass.
            QString status = rowCellRefusal(rs, r);
            if (status.isEmpty()) status = check(c, rs, r, &value);
            const bool ok = status.isEmpty();
            if (ok) {
                // The statement's first parameter is the checked value and its second the product
                // code, matching the update texts passed in.
                c.exec(update, {value, code});
                ++counts.successes;
                status = QStringLiteral("可顺利导入");
            }
            // These imports use only flags "0" and "2".
            const QString flag = ok ? QStringLiteral("0") : QStringLiteral("2");
            // Price lines keep the parsed price in ts_dj and the name in ts_note; location lines
            // keep the location text in ts_note.
            if (priceLines)
                c.exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_note,t_zp,ghs_sn,a_name,a_owner) values (?,?,?,?,?,?,?)"),
                       {code, priceValue(cell(rs, r, 2)), cell(rs, r, 1), status, flag, adminName, lineOwner()});
            else
                c.exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_note,t_zp,ghs_sn,a_name,a_owner) values (?,?,?,?,?,?)"),
                       {code, cell(rs, r, 2), status, flag, adminName, lineOwner()});
            ++counts.rows;
        }
        tx.commit();
    }
    return {};
}
} // namespace

QString importPriceSheet(const QString &path, const QString &column, SmallImportCounts &counts)
{
    bool known = false;
    // The column name is spliced into the update text, so only a column the price import currently
    // offers is accepted.
    for (const PriceColumn &p : importPriceColumns()) known = known || p.column == column;
    if (!known) return QStringLiteral("没有选择导入的单价！");
    return importByRow(
        path, priceHeadings(), counts,
        [](Connection &c, const ResultSet &rs, int r, QVariant *value) -> QString {
            const QString price = cell(rs, r, 2);
            double v = 0;
            // The product check comes first, so an unknown code is reported even when its price is
            // also bad.
            if (c.select(QStringLiteral("select 1 from jxc_goods where g_sn=?"), {cell(rs, r, 0)}).isEmpty())
                return QStringLiteral("商品不存在");
            if (price.isEmpty()) return QStringLiteral("单价不能为空");
            if (const QString bad = impossibleNumberText(price, QStringLiteral("单价")); !bad.isEmpty()) return bad;
            if (!number(price, &v)) return QStringLiteral("单价必须为数字");
            // Zero passes; only a negative price is refused.
            if (v < 0) return QStringLiteral("单价不能为负数");
            *value = v;
            return {};
        },
        QStringLiteral("update jxc_goods set %1=? where g_sn=?").arg(column), true);
}

QString importLocationSheet(const QString &path, SmallImportCounts &counts)
{
    return importByRow(
        path, locationHeadings(), counts,
        [](Connection &c, const ResultSet &rs, int r, QVariant *value) -> QString {
            if (c.select(QStringLiteral("select 1 from jxc_goods where g_sn=?"), {cell(rs, r, 0)}).isEmpty())
                return QStringLiteral("商品不存在");
            const QString location = cell(rs, r, 2);
            // The location text is stored as read, trimmed by cell.
            if (location.isEmpty()) return QStringLiteral("库位不能为空");
            *value = location;
            return {};
        },
        QStringLiteral("update jxc_goods set hj_name=? where g_sn=?"), false);
}

QString smallImportSummary(const SmallImportCounts &counts)
{
    // Failures are rows minus successes, the opposite of the auxiliary-unit summary, which counts
    // failures.
    return QStringLiteral("导入完毕\r\n\r\n共") + QString::number(counts.rows) + QStringLiteral("条记录") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("成功导入") + QString::number(counts.successes) + QStringLiteral("条") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("失败") + QString::number(counts.rows - counts.successes) + QStringLiteral("条") +
           skippedRowsText(counts.skipped);
}
