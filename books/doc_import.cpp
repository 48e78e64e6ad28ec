/*
 * Stages a workbook sheet into the window's rows of jxc_tempspxf2 for review, then copies the
 * importable rows into a document. stageWith empties those rows and matches each sheet row to a
 * product, by code and then by name. It judges the figures with figuresStatus and inserts one
 * staged row per sheet row. Each staged row keeps its verdict in ts_note and a flag in ghs_sn: "0"
 * when importable, "2" otherwise. copyImportable drops rows flagged neither "0" nor "1", may split
 * outbound rows across batches, and hands the rest to cart::copyTo. headingsRefusal checks the
 * sheet against a template, and reportText sums up the counts.
 */
#include "books/doc_import.h"
#include "books/unit_pieces.h"
#include "books/batch_expiry.h"
#include "base/workbook/cell_marks.h"
#include "base/numbers.h"
#include "base/workbook/workbook.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "books/line_owner.h"
#include "books/doc_lines.h"
#include "books/line_cost.h"
#include "books/login_state.h"

#include <QDate>
#include <QHash>
#include <QSet>

QString skippedRowsText(const QStringList &skipped)
{
    // An empty list adds nothing, so the report ends at the failure count.
    if (skipped.isEmpty()) return {};
    return QStringLiteral("\r\n\r\n未导入的表尾合计行：") + skipped.join(QStringLiteral("、"));
}

namespace docimport {

namespace {
// A cell's trimmed text ("" for an empty cell).
QString cellText(const ResultSet &sheet, int row, int col)
{
    // A column index outside the sheet, negative included, reads as empty text.
    if (col < 0 || col >= sheet.colCount()) return {};
    return sheet.text(row, col).trimmed();
}

bool isNumber(const QString &s, double *v)
{
    bool ok = false;
    *v = s.toDouble(&ok);
    // Text that converts but is infinite or NaN is refused. *v is written even on failure.
    return ok && std::isfinite(*v);
}

struct LineFigure {
    const char *what;
    double value;
};
} // namespace

QString dateCell(QString text)
{
    // A time part is cut only when a space stands at index 10, that is, after a full yyyy-MM-dd.
    text = text.trimmed().replace(QLatin1Char('/'), QLatin1Char('-'));
    if (text.size() > 10 && text.at(10) == QLatin1Char(' ')) text = text.left(10);
    // The padded form is tried first, then the unpadded one. A match is always returned
    // zero-padded; no match gives "".
    for (const char *f : {"yyyy-MM-dd", "yyyy-M-d"}) {
        const QDate d = QDate::fromString(text, QLatin1String(f));
        if (d.isValid()) return d.toString(QStringLiteral("yyyy-MM-dd"));
    }
    return {};
}

Counts stageWith(const ResultSet &sheet, const StageRules &rules, const ExtraColumns &extra)
{
    Counts c;
    const SheetColumns &cols = rules.columns;
    // One transaction covers removing the old staging and every insert.
    Transaction tx(db());
    execSql(QStringLiteral("delete from jxc_tempspxf2 where ") + cart::own(), cart::ownParams());
    const QString goods = QStringLiteral("select a.g_sn,a.dw_name,a.g_sptm from jxc_goods a where a.g_sn<>'00000000' ") +
                          (rules.disabledGoods ? QString() : QStringLiteral("and ifnull(a.g_jy,0)=0 "));
    const QString stocked = rules.stockedIn.isEmpty()
                                ? QString()
                                : QStringLiteral("and exists (select 1 from jxc_kcsp b where b.g_sn=a.g_sn and b.ck_sn=?) ");
    const QString byCode = goods + QStringLiteral("and a.g_sn=? ") + stocked + QStringLiteral("limit 1");
    // Ordering by id makes the earliest product win when names repeat.
    const QString byName = goods + QStringLiteral("and a.g_name=? ") + stocked + QStringLiteral("order by a.id limit 1");
    const auto find = [&](const QString &sql, const QString &key) {
        Params ps{key};
        // The warehouse is appended after the key, matching the order of the '?' marks.
        if (!stocked.isEmpty()) ps << rules.stockedIn;
        return openSelect(sql, ps);
    };
    // The product as it stands in any warehouse, for the row the warehouse has none of.
    const QString anyCode = goods + QStringLiteral("and a.g_sn=? limit 1");
    const QString anyName = goods + QStringLiteral("and a.g_name=? order by a.id limit 1");
    const QStringList names{QStringLiteral("g_sn"), QStringLiteral("ts_dj"), QStringLiteral("ts_sl"), QStringLiteral("ts_dzl"),
                            QStringLiteral("ts_tax"), QStringLiteral("ts_taxdj"), QStringLiteral("ts_je"), QStringLiteral("ts_taxje"),
                            QStringLiteral("ts_zje"), QStringLiteral("ts_zsl"), QStringLiteral("ts_note"), QStringLiteral("ghs_sn"),
                            QStringLiteral("a_name"), QStringLiteral("dw_name"), QStringLiteral("g_sptm"),
                            kOwnerColumn};
    for (int r = 0; r < sheet.rowCount(); ++r) {
        ++c.rows;
        StagedRow row;
        // Every trimmed cell is kept on the row for the extra callback.
        for (int k = 0; k < sheet.colCount(); ++k) row.cells << cellText(sheet, r, k);
        const QString code = cellText(sheet, r, cols.code), name = cellText(sheet, r, cols.name);
        // The name is tried only when the code is empty or finds nothing.
        ResultSet g = code.isEmpty() ? ResultSet() : find(byCode, code);
        if (g.isEmpty() && !name.isEmpty()) g = find(byName, name);
        QString status = figuresStatus(cellText(sheet, r, cols.price), cellText(sheet, r, cols.qty),
                                       cellText(sheet, r, cols.discount), rules, row);
        // The lookup is retried without the warehouse filter, so the row still shows its product.
        // kNotStocked replaces only an OK verdict, so figure errors keep precedence.
        if (g.isEmpty() && !stocked.isEmpty()) {
            // Shown with its product: the product exists, the warehouse holds none of it.
            if (!code.isEmpty()) g = openSelect(anyCode, {code});
            if (g.isEmpty() && !name.isEmpty()) g = openSelect(anyName, {name});
            if (!g.isEmpty() && status == kOk) status = kNotStocked;
        }
        // A later cell refusal overrides every earlier verdict.
        if (g.isEmpty() && status == kOk) status = kNoGoods;
        // A cell without a value the workbook could give: the row's verdict.
        for (int k = 0; k < sheet.colCount(); ++k)
            if (const QString why = Workbook::cellRefusal(sheet.value(r, k)); !why.isEmpty()) {
                status = why;
                row.cells[k].clear();
                break;
            }
        if (!g.isEmpty()) row.gSn = g.text(0, 0);
        // The zero-price fallback applies only to OK rows with a product found and a rule given.
        if (status == kOk && row.price == 0 && !row.gSn.isEmpty() && rules.zeroPrice) row.price = rules.zeroPrice(row.gSn);
        row.ok = status == kOk;
        if (!row.ok) ++c.failed;
        // Example: price 10, qty 2, discount 0.9, tax 13 gives je 18, taxje 2.34 and zje 20.34.
        // The taxed unit price, 11.3, is not rounded.
        const double rate = rules.taxRate / 100.0;
        const double je = roundTotal(row.price * row.qty * row.discount);
        const double taxje = roundTotal(row.price * rate * row.qty * row.discount);
        const double zje = roundTotal(row.price * (1 + rate) * row.qty * row.discount);
        QStringList columns = names;
        // Values follow `names` in order, with the quantity again as ts_zsl and the owner last.
        // `extra` may append to both lists and must keep them in step.
        Params values{row.gSn, row.price, row.qty, row.discount, rules.taxRate, row.price * (1 + rate), je, taxje, zje, row.qty,
                      status, row.ok ? QStringLiteral("0") : QStringLiteral("2"), adminName,
                      g.isEmpty() ? QString() : g.text(0, 1), g.isEmpty() ? QString() : g.text(0, 2), lineOwner()};
        if (extra) extra(row, columns, values);
        QStringList marks;
        // Marks are counted after `extra` runs, so added columns get theirs.
        for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
        execSql(QStringLiteral("insert into jxc_tempspxf2 (%1) values (%2)").arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                values);
    }
    tx.commit();
    return c;
}

QString figuresStatus(const QString &priceText, const QString &qtyText, const QString &discountText,
                      const StageRules &rules, StagedRow &row)
{
    // A single '&' runs both conversions, so price and quantity are both written. An empty price
    // or quantity reads as 0.
    const bool numbers = isNumber(priceText.isEmpty() ? QStringLiteral("0") : priceText, &row.price) &
                         isNumber(qtyText.isEmpty() ? QStringLiteral("0") : qtyText, &row.qty);
    // Kept to the quantity decimals, as a line typed or picked is.
    if (numbers) row.qty = lineQty(row.qty);
    const bool discountRead = isNumber(discountText, &row.discount);
    // A missing, unreadable or zero discount means no discount, 1.
    if (!discountRead || row.discount == 0) row.discount = 1;
    // The checks in order; the last failing one is the verdict.
    QString status = kOk;
    // Empty quantity, then non-numbers, then a quantity of 0 or below; the first that applies sets
    // the verdict.
    if (qtyText.isEmpty())
        status = kNoQty;
    else if (!numbers)
        status = kNotNumber;
    else if (row.qty <= 0)
        status = kBadQty;
    // Without numbers both figures are zeroed and the price checks are skipped.
    if (!numbers) {
        row.price = row.qty = 0;
        return status;
    }
    // NotNegative lets 0 through. Positive tells an empty price apart from one of 0 or below.
    if (rules.price == PriceCheck::NotNegative && row.price < 0) status = kNegativePrice;
    if (rules.price == PriceCheck::Positive && priceText.isEmpty()) status = kNoPrice;
    else if (rules.price == PriceCheck::Positive && row.price <= 0) status = kBadPrice;
    // An empty discount cell is never flagged.
    if (!discountText.isEmpty() && (!discountRead || row.discount < 0 || row.discount > 1)) {
        // A discount the import cannot take (a date, a text, past 0..1): 1
        // until the row is mended, never taken as 1 without a word.
        status = kBadDiscount;
        row.discount = 1;
    }
    // What a line can hold: each figure, and the amount they make.
    const double rate = rules.taxRate / 100.0;
    const LineFigure figures[] = {{"单价", row.price},
                                  {"数量", row.qty},
                                  {"金额", row.price * row.qty * row.discount},
                                  {"价税合计", row.price * (1 + rate) * row.qty * row.discount}};
    // The first figure impossibleNumber rejects becomes the verdict, overriding any earlier one.
    for (const LineFigure &f : figures)
        if (const QString bad = impossibleNumber(f.value, QString::fromUtf8(f.what)); !bad.isEmpty()) {
            // Named in the status; the staged row keeps no figure it cannot hold.
            row.price = row.qty = 0;
            return bad;
        }
    return status;
}

QString headingsRefusal(const QStringList &sheetHeadings, const QStringList &templateHeadings)
{
    // Only the template's columns are compared, so extra sheet columns pass. A missing sheet
    // heading reads as "".
    for (int i = 0; i < templateHeadings.size(); ++i) {
        const QString want = templateHeadings.at(i).trimmed();
        const QString got = sheetHeadings.value(i).trimmed();
        if (got == want) continue;
        if (got.isEmpty()) return notTemplateRefusal(untitledColumnText(i) + QStringLiteral("，模板中该列是“%1”").arg(want));
        // Column numbers in the messages are 1-based: index 0 is column 1.
        return notTemplateRefusal(QStringLiteral("导入文件第%1列的标题是“%2”，模板中该列是“%3”").arg(i + 1).arg(got, want));
    }
    return {};
}

QString untitledColumnText(int col) { return QStringLiteral("导入文件第%1列没有标题").arg(col + 1); }

QString notTemplateRefusal(const QString &what)
{
    return what + QStringLiteral("，列的顺序或标题与模板不一致，不能进行导入操作！");
}

QString previewSql()
{
    return QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name from jxc_tempspxf2 a left outer join jxc_goods b "
                          "on a.g_sn=b.g_sn where ") + cart::own(QStringLiteral("a")) + QStringLiteral(" order by a.id");
}

namespace {
// The staged rows in the order of the workbook: the shares a row was
// split into stand together in the row's place (the document's lines
// follow the rows' order), not after the last row. Rows are written again
// in that order; the staging rows are this window's scratch.
void keepSharesInPlace(const QHash<qint64, QVector<qint64>> &split)
{
    QSet<qint64> copies;
    // ids[0] is the original row. The later ids are its copies, skipped in the scan and placed
    // right after it.
    for (const QVector<qint64> &ids : split)
        for (int i = 1; i < ids.size(); ++i) copies.insert(ids[i]);
    // Example: staged 5, 6, 7 with 6 split into 6, 9, 10 gives the order 5, 6, 9, 10, 7.
    const ResultSet staged = openSelect(QStringLiteral("select id from jxc_tempspxf2 where %1 order by id").arg(cart::own()), cart::ownParams());
    QVector<qint64> order;
    for (int r = 0; r < staged.rowCount(); ++r) {
        const qint64 id = staged.text(r, 0).toLongLong();
        if (copies.contains(id)) continue;
        if (split.contains(id))
            order += split.value(id);
        else
            order << id;
    }
    for (qint64 id : order) {
        // copyRow appends each row with a new, higher id and the old row is deleted, so after the
        // loop id order equals workbook order.
        copyRow(QStringLiteral("jxc_tempspxf2"), id);
        execSql(QStringLiteral("delete from jxc_tempspxf2 where id=?"), {id});
    }
}
} // namespace

QString copyImportable(const DocKind &kind, const QString &docNo, const QString &date, const CopySpec &spec)
{
    Transaction tx(db());
    // Only the importable rows, with the line note from the kind's column.
    execSql(QStringLiteral("delete from jxc_tempspxf2 where %1 and not (ghs_sn='0' or ghs_sn='1')").arg(cart::own()), cart::ownParams());
    // noteFrom is a column name spliced into the SQL; when it is empty, the note is ''. When it is
    // t_ph, the batch moves into the note and t_ph is emptied.
    const QString note = spec.noteFrom.isEmpty() ? QStringLiteral("''") : spec.noteFrom;
    execSql(QStringLiteral("update jxc_tempspxf2 set ts_note=%1%2 where %3")
                .arg(note, spec.noteFrom == QLatin1String("t_ph") ? QStringLiteral(",t_ph=''") : QString(), cart::own()),
            cart::ownParams());
    // Batches are allocated only for outbound kinds with a batch source, and only for rows without
    // a batch.
    if (!spec.batchesFrom.isEmpty() && kind.stockSign < 0) {
        const ResultSet rows = openSelect(QStringLiteral("select id,g_sn,coalesce(ts_zsl,ts_sl),ts_sl from jxc_tempspxf2 where %1 and "
                                                         "ifnull(t_ph,'')='' order by id")
                                              .arg(cart::own()),
                                          cart::ownParams());
        // Each row takes the first-expiring batches that still hold it after
        // the rows before it and the document's lines: a row more than one
        // batch holds is written as one row per batch.
        QVector<DocLinesTaking> taking{
            {QStringLiteral("jxc_tempspxf2"), QStringLiteral("coalesce(ts_zsl,ts_sl)"),
             cart::own() + QStringLiteral(" and (ifnull(t_ph,'')<>'' or id<?)"), cart::ownParams() << 0},
            {QString::fromLatin1(kind.lines), lineBaseQtySql(kind), QStringLiteral("%1=?").arg(QString::fromLatin1(kind.number)),
             {docNo}, QString::fromLatin1(*kind.lineBatch ? kind.lineBatch : "t_ph")}};
        QHash<qint64, QVector<qint64>> split; // a row written as several: its rows, its own first
        for (int r = 0; r < rows.rowCount(); ++r) {
            taking[0].params = cart::ownParams() << rows.value(r, 0);
            const double base = rows.num(r, 2), sl = rows.num(r, 3);
            // For example, base 24 and sl 2 give a factor of 12. If either is not positive, the
            // factor is 1.
            const double factor = sl > 0 && base > 0 ? base / sl : 1.0;
            // A unit no batch gives whole goes in pieces (allocateOutboundInUnits).
            const UnitShares units = allocateOutboundInUnits(rows.text(r, 1), spec.batchesFrom, sl > 0 ? sl : base, factor, taking);
            const QVector<BatchShare> &shares = units.shares;
            // No share, or one share without a batch, leaves the row as it is.
            if (shares.isEmpty() || (shares.size() == 1 && shares.first().ph.trimmed().isEmpty())) continue;
            const qint64 id = rows.value(r, 0).toLongLong();
            if (units.inBase) rowInPieces(cartLineTable(kind), id, rows.text(r, 1), factor);
            const QVector<qint64> ids = writeShares(cartLineTable(kind), id, shares, LineRounding::TwoStep);
            // Only rows written as more than one are recorded for reordering.
            if (ids.size() > 1) split.insert(id, ids);
        }
        if (!split.isEmpty()) keepSharesInPlace(split);
    }
    // The received quantity follows the quantity when asked, or when csSprk is not true.
    const QString no = cart::copyTo(kind, docNo, date, true, spec.receivedAll || !isTrue(csSprk), spec.acceptance);
    clearScratch();
    tx.commit();
    return no;
}

QString reportText(const Counts &c)
{
    // Example: 10 rows with 3 failed reports 共10条记录, 成功导入7条, 失败3条.
    return QStringLiteral("导入完毕\r\n\r\n共") + QString::number(c.rows) + QStringLiteral("条记录") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("成功导入") + QString::number(c.rows - c.failed) + QStringLiteral("条") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("失败") + QString::number(c.failed) + QStringLiteral("条") + skippedRowsText(c.skipped);
}

} // namespace docimport
