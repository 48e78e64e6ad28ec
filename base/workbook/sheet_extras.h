#pragma once
// What a grid's sheet may carry beyond its columns (workbook_writer.h): a
// bold band row above the captions, one merged caption over each run of
// neighbouring shown columns of the same band, and footers that are figures:
// a number cell whose format shows the text before it ("合计：" as
// "\"合计：\"#,##0.00"), so a spreadsheet sums and formats it as a number.
#include "base/workbook/workbook_writer.h"

#include <optional>

namespace Workbook {

struct ColumnExtras {
    QString band;                      // "" none
    std::optional<double> footerValue; // the footer's figure (else its text goes out)
    QString footerPrefix;              // the text before the figure
    int footerDecimals = -1;           // -1 as it is
    bool footerThousands = false;
};

// As exportGrid, extras[i] belonging to grid.columns[i] (fewer: none).
void exportGrid(const QString &path, const ExportGrid &grid, const QVector<ColumnExtras> &extras);

} // namespace Workbook
