#include "books/doc_import.h"
#include "base/numbers.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_cart.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/login_state.h"

#include <QDate>

namespace docimport {

namespace {
// A cell's trimmed text ("" for an empty cell).
QString cellText(const ResultSet &sheet, int row, int col)
{
    if (col < 0 || col >= sheet.colCount()) return {};
    return sheet.text(row, col).trimmed();
}

bool isNumber(const QString &s, double *v)
{
    bool ok = false;
    *v = s.toDouble(&ok);
    return ok && std::isfinite(*v);
}
} // namespace

QString dateCell(QString text)
{
    text = text.trimmed().replace(QLatin1Char('/'), QLatin1Char('-'));
    if (text.size() > 10 && text.at(10) == QLatin1Char(' ')) text = text.left(10);
    for (const char *f : {"yyyy-MM-dd", "yyyy-M-d"}) {
        const QDate d = QDate::fromString(text, QLatin1String(f));
        if (d.isValid()) return d.toString(QStringLiteral("yyyy-MM-dd"));
    }
    return {};
}

Counts stage(const ResultSet &sheet, const SheetColumns &cols, const ExtraColumns &extra)
{
    Counts c;
    const bool round = isTrue(csZjews);
    const int places = strToIntDef(csJews, 0);
    Transaction tx(db());
    execSql(QStringLiteral("delete from jxc_tempspxf2 where a_name=?"), {adminName});
    const QString byCode = QStringLiteral("select g_sn,dw_name,g_sptm from jxc_goods where g_sn=? and ifnull(g_jy,0)=0 "
                                          "and g_sn<>'00000000' limit 1");
    const QString byName = QStringLiteral("select g_sn,dw_name,g_sptm from jxc_goods where g_name=? and ifnull(g_jy,0)=0 "
                                          "and g_sn<>'00000000' order by id limit 1");
    for (int r = 0; r < sheet.rowCount(); ++r) {
        ++c.rows;
        QStringList cells;
        for (int k = 0; k < sheet.colCount(); ++k) cells << cellText(sheet, r, k);
        const QString code = cellText(sheet, r, cols.code), name = cellText(sheet, r, cols.name);
        ResultSet g = code.isEmpty() ? ResultSet() : openSelect(byCode, {code});
        if (g.isEmpty() && !name.isEmpty()) g = openSelect(byName, {name});
        QString priceText = cellText(sheet, r, cols.price), qtyText = cellText(sheet, r, cols.qty);
        if (priceText.isEmpty()) priceText = QStringLiteral("0");
        double price = 0, qty = 0;
        const bool numbers = isNumber(priceText, &price) & isNumber(qtyText.isEmpty() ? QStringLiteral("0") : qtyText, &qty);
        // Kept to the quantity decimals, as a line typed or picked is.
        if (numbers) qty = lineQty(qty);
        QString status = kOk;
        if (g.isEmpty()) status = kNoGoods;
        if (qtyText.isEmpty())
            status = kNoQty;
        else if (!numbers)
            status = kNotNumber;
        else if (qty <= 0)
            status = kBadQty;
        if (!numbers) price = qty = 0;
        const bool ok = status == kOk;
        if (!ok) ++c.failed;
        double amount = qty * price;
        if (round) amount = roundN(amount, places);
        QStringList names{QStringLiteral("g_sn"), QStringLiteral("ts_dj"), QStringLiteral("ts_sl"), QStringLiteral("ts_zje"),
                          QStringLiteral("ts_dzl"), QStringLiteral("ts_note"), QStringLiteral("a_name"), QStringLiteral("dw_name"),
                          QStringLiteral("g_sptm")};
        Params values{g.isEmpty() ? QString() : g.text(0, 0), price, qty, amount, ok ? 0 : 2, status, adminName,
                      g.isEmpty() ? QString() : g.text(0, 1), g.isEmpty() ? QString() : g.text(0, 2)};
        if (extra) extra(cells, names, values);
        QStringList marks;
        for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
        execSql(QStringLiteral("insert into jxc_tempspxf2 (%1) values (%2)").arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                values);
    }
    tx.commit();
    return c;
}

QString previewSql()
{
    return QStringLiteral("select a.*,b.g_name,b.gg_name,b.color_name from jxc_tempspxf2 a left outer join jxc_goods b "
                          "on a.g_sn=b.g_sn where a.a_name=? order by a.id");
}

QString copyImportable(const DocKind &kind, const QString &docNo, const QString &date, const CopySpec &spec)
{
    Transaction tx(db());
    // Only the importable rows, in the form the cart copy takes: the base
    // unit, no tax, no discount, the line note from the kind's column.
    execSql(QStringLiteral("delete from jxc_tempspxf2 where a_name=? and not (ts_dzl=0 or ts_dzl=1)"), {adminName});
    const QString note = spec.noteFrom.isEmpty() ? QStringLiteral("''") : spec.noteFrom;
    execSql(QStringLiteral("update jxc_tempspxf2 set ts_je=ts_zje,ts_tax=0,ts_taxdj=ts_dj,ts_taxje=0,ts_zsl=ts_sl,ts_dzl=1,"
                           "ts_note=%1%2 where a_name=?")
                .arg(note, spec.noteFrom == QLatin1String("t_ph") ? QStringLiteral(",t_ph=''") : QString()),
            {adminName});
    const QString no = cart::copyTo(kind, docNo, date, true, !isTrue(csSprk), spec.acceptance);
    clearScratch();
    tx.commit();
    return no;
}

QString reportText(const Counts &c)
{
    return QStringLiteral("导入完毕\r\n\r\n共") + QString::number(c.rows) + QStringLiteral("条记录") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("成功导入") + QString::number(c.rows - c.failed) + QStringLiteral("条") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("失败") + QString::number(c.failed) + QStringLiteral("条");
}

} // namespace docimport
