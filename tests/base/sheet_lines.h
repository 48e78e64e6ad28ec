#pragma once
// A read sheet as text for workbook tests.
#include "base/workbook/workbook.h"

#include <QStringList>

// Grid as lines of '|'-joined cells, "~" for an empty cell.
inline QStringList lines(const Workbook::SheetData &s)
{
    QStringList out;
    for (const auto &row : s.rows) {
        QStringList cells;
        for (const QVariant &v : row) cells << (v.isNull() ? QStringLiteral("~") : v.toString());
        out << cells.join(u'|');
    }
    return out;
}
