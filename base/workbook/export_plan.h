#pragma once
// What both workbook writers share: the shown columns with their number
// formats and widths, and the conversion of grid values to cells.
#include "base/workbook/sheet_extras.h"

namespace Workbook::detail {

struct CellOut {
    enum Type { Empty, Text, Number, Bool } type = Empty;
    QString text;
    double num = 0;
};

struct ColumnPlan {
    const ExportColumn *col = nullptr;
    const ColumnExtras *extras = nullptr; // none: nullptr
    int index = 0;          // into ExportGrid::columns
    QString numFormat;      // empty: General
    QString footFormat;     // the footer's, with its prefix as literal text
    double width = 10;      // characters
};

struct Plan {
    QString sheetName;
    QVector<ColumnPlan> cols;
    bool hasFooter = false;
    // The band row: runs of neighbouring columns (plan indexes) under one band.
    struct Band { int first = 0, last = 0; QString caption; };
    QVector<Band> bands;
    int headRows = 1;       // band row (when any) + caption row
    int sheetRows = 0;      // band + caption + rows + footer
};

// Throws Error(TooManyRows) when the sheet would have more than maxRows rows
// or maxColumns columns.
Plan makePlan(const ExportGrid &g, const QVector<ColumnExtras> &extras, int maxRows, int maxColumns);
CellOut cellFor(const ColumnPlan &c, const QVariant &v);
CellOut footerFor(const ColumnPlan &c);
// Text as a cell can hold it: no NUL, a lone surrogate replaced, at most
// maxUnits UTF-16 units without cutting a character in two.
QString storedText(const QString &s, qsizetype maxUnits = 32767);
// Days since 1899-12-30 as the 1900 date system counts them.
double dateSerial(const QDate &d);

// Writes the .xls file (BIFF8 in a compound file) to path.
void writeXls(const QString &path, const ExportGrid &g, const Plan &plan);

} // namespace Workbook::detail
