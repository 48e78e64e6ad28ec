#include "masterdata/workbook_sheet.h"
#include "books/data_module.h"

std::optional<ResultSet> readFirstSheet(const QString &path, bool captionsOnly)
{
    std::optional<ResultSet> rs;
    try {
        openExcel(path);
        ExcelConnection &x = dataModule()->XLSConn;
        const QStringList sheets = x.tableNames();
        if (!sheets.isEmpty())
            rs = x.select(QStringLiteral("select * from [") + sheets.first() +
                          (captionsOnly ? QStringLiteral("] where 1>2") : QStringLiteral("] ")));
    } catch (const std::exception &) {
        rs.reset();
    }
    closeExcel();
    return rs;
}
