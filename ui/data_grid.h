#pragma once
// The data grid: a table view of a Dataset's rows with columns bound to fields
// (captions, widths, hidden columns, display formats), footer summaries,
// sorting by the header, a view filter, multi-select, in-place editors that
// write through the dataset, row styles, a popup menu, and its layout saved to
// and loaded from an ini file.
//
// The rows shown are a RowFilterModel of the grid's own (rows()) over the
// dataset's rows(): the grid's filter and sort, on top of the dataset's
// filter. The table view shows them through the grid's columns.
#include "base/text_safe.h"
#include "ui/dataset.h"

#include <QColor>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

namespace Workbook {
struct ExportGrid;
}

class QMenu;
class QTableView;
class GridModel;
class GridFooter;
class GridBands;

struct GridColumn {
    enum class Editor { None, Text, Number, Combo, Date, Check };
    enum class Summary { None, Sum, Count, Avg, Min, Max, Caption }; // Caption: the prefix alone ("合计：")

    QString field;
    QString caption;
    int width = 80;
    bool visible = true;
    QString displayFormat;   // numbers: a formatFloat picture; empty = canonical text
    Editor editor = Editor::None;
    bool check = false;      // shown as a check box (bit columns)
    int maxLength = 0;       // text editor
    int decimals = -1;       // number editor, -1 = any
    QStringList comboItems;  // combo editor: texts, and keys when comboKeys is not empty
    QStringList comboKeys;   // the keys stored; the cell shows the text of its key
    Summary footer = Summary::None;
    QString footerPrefix;    // "合计人数：", "记录数："
    QString footerFormat;    // format of the summary value; empty = displayFormat
    Qt::Alignment align = {}; // default: numbers right, text left
    QString band;            // caption of the band over a run of neighbouring columns ("" none)
    bool fromLayout = false; // created by a loaded layout, not by the form
    // The width was set by the operator, a layout file or the form
    // (setColumnWidth) and is shown as it is; a design width grows to what
    // the caption and the values shown need.
    bool widthKept = false;
};

// The display formats of base/text_safe.h on a column:
//   NumberFormat f; setJeColumnFormat(f); applyColumnFormat(grid->addColumn(...), f);
//   NumberFormat t; setJeFooterFormat(t); applyFooterFormat(*grid->column("j_je"), t);
// A column with an editor format edits numbers with that many decimals.
void applyColumnFormat(GridColumn &c, const NumberFormat &f);
void applyFooterFormat(GridColumn &c, const NumberFormat &f);

struct RowStyle {
    QColor foreground;
    QColor background;
    bool bold = false;
    bool isNull() const { return !foreground.isValid() && !background.isValid() && !bold; }
    // The red style of the lists (disabled, expired, below stock ...).
    static RowStyle red() { return {QColor(Qt::red), {}, false}; }
};

class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setDataset(Dataset *ds);
    Dataset *dataset() const { return m_ds; }

    // ---- columns (in design order)
    GridColumn &addColumn(const QString &field, const QString &caption, int width = 80);
    GridColumn *column(const QString &field);
    const GridColumn *column(const QString &field) const;
    int columnCount() const { return int(m_cols.size()); }
    const GridColumn &columnAt(int i) const { return m_cols[i]; }
    // Call after changing columns' properties directly.
    void columnsChanged();
    void setColumnVisible(const QString &field, bool on);
    void setColumnWidth(const QString &field, int width);
    int columnWidth(const QString &field) const;
    // Fields of the shown columns in screen order.
    QStringList visibleFields() const;

    // ---- behaviour
    void setEditable(bool on);
    bool editable() const { return m_editable; }
    void setMultiSelect(bool on);
    // Automatic width fits the columns to the view: each column gets at least
    // what its caption and values need (columnNeed) and the room left over is
    // shared in proportion; when the view is narrower than that, a horizontal
    // scroll bar instead of squeezed columns.
    void setAutoColumnWidth(bool on);
    bool autoColumnWidth() const { return m_autoWidth; }
    // The width that shows the caption, the first rows' values (up to a
    // bound) and the footer whole, never below the design width.
    int columnNeed(const QString &field) const;

    // ---- rows as shown (filtered, sorted)
    // The rows shown, as a model over the dataset; a printout of what the
    // grid shows takes rows()->result().
    RowFilterModel *rows() const { return m_rows; }
    int rowCount() const;
    int rowAt(int viewRow) const;
    int viewRowOf(int row) const;
    QString cellText(int viewRow, const QString &field) const;
    QList<int> selectedRows() const; // dataset row indices
    void selectRows(const QList<int> &rows);

    // ---- view filter and sort
    void setFilter(const RowFilter &f);
    void clearFilter() { setFilter(RowFilter()); }
    const RowFilter &filter() const;
    void sortBy(const QString &field, Qt::SortOrder order = Qt::AscendingOrder);
    void clearSort();
    QString sortField() const;

    // ---- footer
    QString footerText(const QString &field) const;
    double footerValue(const QString &field) const;

    // ---- row styles, editing hooks
    void setRowStyler(std::function<RowStyle(const Dataset &, int row)> styler);
    // A style per cell (row, field), over the row's style where it sets one.
    void setCellStyler(std::function<RowStyle(const Dataset &, int row, const QString &field)> styler);
    // Asked before an in-place edit is written: may change the value or refuse (false).
    void setCellValidator(std::function<bool(int row, const GridColumn &, QVariant &value)> v);
    // Writes a cell as its in-place editor would (also used by tests).
    bool setCellValue(int viewRow, const QString &field, const QVariant &value);

    QMenu *popupMenu();
    QTableView *view() const { return m_table; }

    // ---- layout (ini file of our own)
    void saveLayout(const QString &path);
    bool loadLayout(const QString &path); // false when the file does not exist
    void restoreDesignLayout();

    // ---- export: the shown columns (screen order, captions, formats, footers)
    // and rows (filtered, sorted) as the workbook writer takes them.
    Workbook::ExportGrid exportGrid() const;
    // Writes the grid to an .xlsx or .xls file (by the extension). Throws Workbook::Error
    // (base/workbook/workbook.h).
    void exportTo(const QString &path) const;

signals:
    void rowDoubleClicked(int row);
    void cellEdited(int row, const QString &field);
    void popupAboutToShow();
    void currentRowChanged(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class GridModel;
    friend class GridFooter;
    friend class GridBands;
    void rowsReset();
    void applyColumns();
    void fitColumns();
    int columnNeed(int c) const;
    void syncCurrentFromDataset();
    void recalcFooter();
    void captureDesign();
    QString displayText(int row, int c) const;
    bool isNumericColumn(int c) const;
    int fieldIndex(int c) const;

    Dataset *m_ds = nullptr;
    QVector<GridColumn> m_cols;
    RowFilterModel *m_rows;
    bool m_editable = false;
    bool m_autoWidth = false;
    bool m_syncing = false;
    bool m_sorting = false; // only the order of the rows shown changes
    int m_applying = 0; // the grid itself sizes the sections (not the operator)
    bool m_fitting = false;
    std::function<RowStyle(const Dataset &, int)> m_styler;
    std::function<RowStyle(const Dataset &, int, const QString &)> m_cellStyler;
    std::function<bool(int, const GridColumn &, QVariant &)> m_validator;
    QHash<QString, QString> m_footerTexts;
    QHash<QString, double> m_footerValues;
    QTableView *m_table;
    GridModel *m_model;
    GridFooter *m_footer;
    GridBands *m_bands;
    QMenu *m_menu = nullptr;
    struct Design {
        bool taken = false;
        QStringList order;
        QVector<GridColumn> cols;
        bool autoWidth = false;
    } m_design;
};
