#include "masterdata/workbook_sheet.h"
#include "base/workbook/cell_marks.h"
#include "base/workbook/workbook.h"
#include "books/data_module.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
// A caption of a list's footer, alone or before its figure: "记录数",
// "商品合计:", "记录数：3", "合计：1,234.00".
bool isTotalsCaption(const QVariant &cell)
{
    if (cell.typeId() != QMetaType::QString) return false;
    static const QRegularExpression caption(
        QStringLiteral("^\\s*(记录数|合计|总计|小计|商品合计|合计人数)\\s*[:：]?\\s*[-+]?[￥¥]?[0-9,]*(\\.[0-9]*)?\\s*$"));
    return caption.match(cell.toString()).hasMatch();
}

// An empty cell or a figure ("3", "1,234.00", "￥12.50").
bool isEmptyOrFigure(const QVariant &cell)
{
    if (cell.isNull() || cell.typeId() != QMetaType::QString) return true;
    static const QRegularExpression figure(QStringLiteral("^\\s*[-+]?[￥¥]?[0-9,]*(\\.[0-9]*)?\\s*$"));
    return figure.match(cell.toString()).hasMatch();
}

// A footer row: a totals caption, and nothing beside it but captions,
// figures and empty cells (a record whose remark reads "小计" stays).
bool holdsTotalsCaption(const QVector<QVariant> &cells)
{
    return std::any_of(cells.begin(), cells.end(), isTotalsCaption) &&
           std::all_of(cells.begin(), cells.end(), [](const QVariant &c) { return isTotalsCaption(c) || isEmptyOrFigure(c); });
}
} // namespace

std::optional<ResultSet> readFirstSheet(const QString &path, bool captionsOnly, QString *why, QStringList *skipped)
{
    std::optional<ResultSet> rs;
    if (why) *why = kNotExcelMessage;
    if (skipped) skipped->clear();
    try {
        openExcel(path);
        ExcelConnection &x = dataModule()->XLSConn;
        const QStringList sheets = x.tableNames();
        if (!sheets.isEmpty()) {
            rs = x.select(QStringLiteral("select * from [") + sheets.first() +
                          (captionsOnly ? QStringLiteral("] where 1>2") : QStringLiteral("] ")));
            // A column without a caption keeps none: no heading is made up for it.
            for (int c = 0; c < rs->columns.size(); ++c)
                if (rs->declTypes.value(c).isEmpty()) rs->columns[c].clear();
        }
    } catch (const Workbook::Error &e) {
        rs.reset();
        if (why && (e.kind() == Workbook::ErrorKind::TooLarge || e.kind() == Workbook::ErrorKind::BadText)) *why = e.message();
    } catch (const std::exception &) {
        rs.reset();
    }
    closeExcel();
    // The footer of an exported list (its captions and totals) is no record;
    // it stands under the rows, and only there.
    if (rs && !rs->rows.isEmpty() && holdsTotalsCaption(rs->rows.last())) {
        if (skipped) *skipped << sheetRowText(int(rs->rows.size()) - 1, rs->rows.last());
        rs->rows.removeLast();
    }
    return rs;
}

QString sheetRowText(int dataRow, const QVector<QVariant> &cells)
{
    QStringList shown;
    for (const QVariant &c : cells) {
        const QString t = Workbook::shownText(c).trimmed();
        if (!t.isEmpty()) shown << t;
    }
    return QStringLiteral("第%1行（%2）").arg(dataRow + 2).arg(shown.join(QLatin1Char(' ')));
}

QString rowCellRefusal(const ResultSet &rs, int row)
{
    for (int c = 0; c < rs.colCount(); ++c)
        if (const QString why = Workbook::cellRefusal(rs.value(row, c)); !why.isEmpty()) return why;
    return {};
}
