#pragma once
// What a grid hands to a workbook writer: its visible columns in screen order
// with captions, formats and footer texts, and its rows as shown (filtered and
// sorted). The writer is registered once (setGridExporter) by the workbook unit.
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

struct ExportColumn {
    QString field;
    QString caption;
    QString displayFormat; // as the grid shows numbers ("0.00", "0.00%"); empty = as text
    int width = 80;        // pixels on screen
    bool numeric = false;  // the column holds numbers
    Qt::Alignment align = Qt::AlignLeft;
    QString footer;        // the footer text under the column ("合计人数：3"), may be empty
};

class GridExportSource {
public:
    virtual ~GridExportSource() = default;
    virtual QList<ExportColumn> columns() const = 0;
    virtual int rowCount() const = 0;
    // Stored value (numbers as numbers) and the text as shown.
    virtual QVariant value(int row, int col) const = 0;
    virtual QString text(int row, int col) const = 0;
};

// Writes a grid to a workbook file (.xlsx or .xls by the path's extension).
using GridExporter = std::function<void(const GridExportSource &, const QString &path)>;
void setGridExporter(GridExporter exporter);
const GridExporter &gridExporter();
