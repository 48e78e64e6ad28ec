#pragma once
// Workbooks written by the tests for the import dialogs.
#include "base/workbook/workbook_writer.h"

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
