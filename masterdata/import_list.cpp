/*
 * Turns the id_image mark of each import-list row into words for its column and a colour for its
 * row: refused red, imported dark green, others unstyled.
 */
#include "masterdata/import_list.h"
#include "masterdata/sheet_import.h"

void showImportMarks(GridColumn &column)
{
    column.comboKeys = importMarkKeys();
    column.comboItems = importMarkWords();
}

RowStyle importRowStyle(const Dataset &list, int row)
{
    const int mark = int(list.numAt(row, QStringLiteral("id_image")));
    if (mark == MarkRefused) return RowStyle::red();
    if (mark == MarkImported) return RowStyle{QColor(Qt::darkGreen), {}, false};
    return RowStyle{};
}
