/*
 * Adds a table of column specs to a grid in one call, applying each spec's visibility and footer.
 */
#include "care/query_columns.h"
#include "ui/data_grid.h"

void addCareColumns(DataGrid *grid, const CareColumn *cols, int n)
{
    for (int i = 0; i < n; ++i) {
        const CareColumn &c = cols[i];
        auto &col = grid->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width);
        col.visible = c.visible;
        if (c.qty) {
            col.displayFormat = QStringLiteral("0.00;-0.00");
            col.footer = GridColumn::Summary::Sum;
        }
        // Placed after the qty branch, so a column marked both qty and count ends up with the
        // count footer.
        if (c.count) {
            col.footer = GridColumn::Summary::Count;
            col.footerPrefix = QStringLiteral("记录数：");
        }
    }
    // Called once, after every column is added.
    grid->columnsChanged();
}
