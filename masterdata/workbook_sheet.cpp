#include "masterdata/workbook_sheet.h"
#include "base/workbook/cell_marks.h"
#include "base/workbook/workbook.h"
#include "books/data_module.h"

std::optional<ResultSet> readFirstSheet(const QString &path, bool captionsOnly, QString *why)
{
    std::optional<ResultSet> rs;
    if (why) *why = kNotExcelMessage;
    try {
        openExcel(path);
        ExcelConnection &x = dataModule()->XLSConn;
        const QStringList sheets = x.tableNames();
        if (!sheets.isEmpty())
            rs = x.select(QStringLiteral("select * from [") + sheets.first() +
                          (captionsOnly ? QStringLiteral("] where 1>2") : QStringLiteral("] ")));
    } catch (const Workbook::Error &e) {
        rs.reset();
        if (why && (e.kind() == Workbook::ErrorKind::TooLarge || e.kind() == Workbook::ErrorKind::BadText)) *why = e.message();
    } catch (const std::exception &) {
        rs.reset();
    }
    closeExcel();
    return rs;
}

QString rowCellRefusal(const ResultSet &rs, int row)
{
    for (int c = 0; c < rs.colCount(); ++c)
        if (const QString why = Workbook::cellRefusal(rs.value(row, c)); !why.isEmpty()) return why;
    return {};
}
