#pragma once
// Export of a grid to a workbook: .xlsx through libxlsxwriter, .xls (the
// 97-2003 format, BIFF8 in a compound file) through our own writer.
//
// A grid is described plainly, so any list can be exported: its columns
// (caption, shown or hidden, kind and decimals, alignment, footer text) and a
// function giving the value of a cell. The sheet holds a bold caption row, the
// rows, and a bold footer row when any shown column has a footer.
#include "base/workbook/workbook.h"

#include <QAbstractItemModel>
#include <functional>

namespace Workbook {

struct ExportColumn {
    enum class Kind { Text, Number, Date, DateTime, Boolean };

    QString caption;
    bool visible = true;
    // Text cells are written as text even when they look like numbers
    // (codes such as "0001" keep their zeros); Number cells as numbers, Date
    // and DateTime cells as dates, Boolean cells as TRUE/FALSE. A value that
    // does not read as its kind is written as text.
    Kind kind = Kind::Text;
    int decimals = -1;          // Number: fixed decimals; -1 shows the value as it is
    bool thousands = false;     // Number: digit grouping
    Qt::Alignment alignment = Qt::AlignLeft; // the horizontal part counts
    QString footer;             // footer (summary) text of the column; empty: none
    double width = 0;           // in characters; 0 fits the caption and the values
};

struct ExportGrid {
    QString sheetName = QStringLiteral("Sheet1");
    QVector<ExportColumn> columns;
    int rowCount = 0;
    // Value of a cell (row, index into columns): a number, QDate, QDateTime,
    // bool or text; a null or empty value leaves the cell empty.
    std::function<QVariant(int row, int column)> value;
};

// A grid over a model: grid column i reads model column modelColumns[i]
// (i itself when modelColumns is empty), its Qt::EditRole value, falling back
// to Qt::DisplayRole. Columns not given a caption take the model's header.
// The model must outlive the returned grid.
ExportGrid gridFromModel(const QAbstractItemModel *model, QVector<ExportColumn> columns,
                         const QVector<int> &modelColumns = {});

enum class ExportFormat { Xlsx, Xls };
// ".xls" (ASCII case ignored) is the 97-2003 format, anything else .xlsx.
ExportFormat exportFormatFor(const QString &path);

// Writes the grid to path in the given format (by default from the file's
// extension). The file is written beside the target and moved over it only
// when complete: on failure nothing is left and an existing file stays as it
// was. Throws Error (WriteFailed, TooManyRows).
void exportGrid(const QString &path, const ExportGrid &grid);
void exportGrid(const QString &path, const ExportGrid &grid, ExportFormat format);

} // namespace Workbook
