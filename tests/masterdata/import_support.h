#pragma once
// Workbooks written by the tests for the import dialogs.
#include "base/workbook/workbook_writer.h"
#include "books/data_module.h"
#include "masterdata/sheet_import.h"

#include <QList>
#include <QStringList>

// Writes an .xlsx with a caption row and text cells (an empty text leaves the cell empty).
inline void writeSheet(const QString &path, const QStringList &headers, const QList<QStringList> &rows)
{
    Workbook::ExportGrid g;
    for (const QString &h : headers) {
        Workbook::ExportColumn c;
        c.caption = h;
        g.columns << c;
    }
    g.rowCount = int(rows.size());
    g.value = [rows](int r, int c) { return c < rows[r].size() ? QVariant(rows[r][c]) : QVariant(); };
    Workbook::exportGrid(path, g);
}

// The rows of this run's import list that say other than the book: a row
// "[N]name" is the record of that name stored under N, a row "[------]name"
// one not stored at all. "" when every row says what was stored.
inline QString listUntruths(const QString &table, const QString &numberCol, const QString &nameCol)
{
    QStringList wrong;
    const ResultSet list = openSelect(QStringLiteral("select id_exceldata from jxc_importdata where a_name=? order by id"), {importRunTag()});
    for (int r = 0; r < list.rowCount(); ++r) {
        const QString text = list.text(r, 0);
        const int close = text.indexOf(QLatin1Char(']'));
        const QString number = text.mid(1, close - 1), name = text.mid(close + 1);
        const QString stored =
            queryScalar(QStringLiteral("select group_concat(%1) from %2 where %3=?").arg(numberCol, table, nameCol), {name});
        if (stored != (number == kImportNoNumber ? QString() : number)) wrong << text + QStringLiteral(" stored as ") + stored;
    }
    return wrong.join(QLatin1Char('\n'));
}
