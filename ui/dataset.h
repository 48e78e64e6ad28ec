#pragma once
// Datasets: the rows of one select, materialised, with a current row, a view
// filter, and edits written through to the table by `id` with bound values.
// They stand where a form kept a query and its data source (`Q_<Name>` and
// `D_<Name>`): the grid shows a dataset, the form's children read and move the
// same dataset's current row.
//
// A dataset is a Qt item model: one row per row of the result, one column per
// field (display: the canonical text, edit: the stored value). Its filter is a
// RowFilterModel (a QSortFilterProxyModel, rows()), and a grid shows it through
// a RowFilterModel of its own over that one; a printout takes the rows of
// either (RowFilterModel::result()), so nothing copies a filter.
//
// Rows are addressed two ways: by position (0..recordCount()-1, the rows that
// pass the filter, in the select's order) for navigation, and by row index
// (index into the whole result, the model's row, stable until the next
// open/refresh) for grids.
#include "books/data_module.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <cmath>
#include <functional>

// The refusal of an edit whose row was deleted meanwhile.
inline const QString kRowGone = QStringLiteral("该记录已被删除，不能修改！");

class Dataset;

// A filter over rows: conditions joined by OR or AND, text tests ignore case.
// The conditions test the canonical text of a field (ResultSet::text).
struct FilterCond {
    enum Op { Contains, Equals, NotEquals, StartsWith };
    QString field;
    Op op = Contains;
    QString value;
};

class RowFilter {
public:
    enum Join { Or, And };
    Join join = Or;
    QList<FilterCond> conds;
    // Extra test in code (e.g. numeric comparisons); joined with AND.
    std::function<bool(const Dataset &, int row)> custom;

    bool isEmpty() const { return conds.isEmpty() && !custom; }
    // OR of contains-tests of `key` on every field; empty key = no filter.
    static RowFilter containsAny(const QStringList &fields, const QString &key);
    // Readable text: "(u_name like '%a%') or (u_jm like '%a%')".
    QString text() const;
    bool matches(const Dataset &ds, int row) const { return matcher(ds)(row); }
    // The test with the fields looked up once in the dataset's columns, for
    // testing many rows; valid while this filter and the dataset's result last.
    std::function<bool(int row)> matcher(const Dataset &ds) const;
};

class RowFilterModel;

class Dataset : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit Dataset(const QString &name = {}, QObject *parent = nullptr);
    ~Dataset() override;
    QString name() const { return m_name; }

    // nullptr (the default) means the current account set, db().
    void setConnection(Connection *c) { m_conn = c; }
    Connection &connection() const;

    // The table edits go to; when not set, the table after the select's first "from".
    void setTable(const QString &table) { m_table = table; m_tableCols.clear(); }
    QString table() const;

    // The stored (design) select, run by open().
    void setSql(const QString &sql, const Params &params = {});
    QString sql() const { return m_sql; }
    Params params() const { return m_params; }

    void open();
    // Closes, replaces the select and opens (the openQuery routine).
    void open(const QString &sql, const Params &params = {});
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    // Runs the select again and keeps the current row (by id when there is one).
    void refresh();

    // ---- rows that pass the filter, in order
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    int recNo() const { return m_pos; } // -1 when there is no current row
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool moveTo(int pos);
    // Moves to the first row whose field equals value (text, case ignored when
    // caseInsensitive; partial = starts with). Returns false and stays put when none.
    bool locate(const QString &field, const QVariant &value, bool caseInsensitive = false, bool partial = false);
    bool locateId(qlonglong id);

    // ---- the whole result, by row index (the item model's rows and columns)
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rs.rowCount(); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rs.columns.size());
    }
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    int currentRow() const;
    bool setCurrentRow(int row); // false when the row is filtered out
    int posOfRow(int row) const;
    // The row indices of the positions (the rows that pass the filter, in order).
    QVector<int> order() const;
    const ResultSet &result() const { return m_rs; }
    // The rows that pass the filter, in order: a model for views, and the
    // base of every grid on this dataset.
    RowFilterModel &rows() const { return *m_rows; }
    // The rows that pass the filter, in order (what a report prints).
    ResultSet filteredResult() const;
    // Goes up with every change of the rows (open, refresh, edits, appends,
    // deletes): what was computed from them before is stale.
    quint64 version() const { return m_version; }

    QStringList fieldNames() const { return m_rs.columns; }
    int fieldIndex(const QString &field) const;
    bool hasField(const QString &field) const { return fieldIndex(field) >= 0; }

    QVariant valueAt(int row, int col) const { return m_rs.value(row, col); }
    QString textAt(int row, int col) const { return m_rs.text(row, col); }
    double numAt(int row, int col) const { return m_rs.num(row, col); }
    QVariant valueAt(int row, const QString &field) const { return m_rs.value(row, checkedField(field)); }
    QString textAt(int row, const QString &field) const { return m_rs.text(row, checkedField(field)); }
    double numAt(int row, const QString &field) const { return m_rs.num(row, checkedField(field)); }
    qlonglong idAt(int row) const;

    // ---- fields of the current row (the edit buffer while editing)
    QVariant value(const QString &field) const;
    QString text(const QString &field) const;
    double num(const QString &field) const;
    int integer(const QString &field) const { return int(std::llround(num(field))); }
    bool flag(const QString &field) const; // bit/number non-zero, or text "True"/"1"

    // ---- view filter (navigation sees only matching rows)
    void setFilter(const RowFilter &f);
    void clearFilter() { setFilter(RowFilter()); }
    const RowFilter &filter() const;
    bool filtered() const { return !filter().isEmpty(); }

    // ---- editing: edit()/append(), setValue(), post() or cancel()
    void edit();
    void append();
    void setValue(const QString &field, const QVariant &v);
    // Writes the buffer. An edited row no longer stored (deleted at another
    // workstation) is a Refusal (kRowGone); the edit stays open for cancel().
    void post();
    void cancel();
    // A row another routine inserted into the table (by id): read it and add it
    // at the end as if appended here; it becomes the current row.
    void appendStored(qlonglong id);
    // Deletes the current row from the table and the dataset.
    void deleteCurrent();
    // Writes one field of a row at once (the grid's in-place editors).
    void writeField(int row, const QString &field, const QVariant &v);

signals:
    void reset();              // rows replaced, filtered or removed
    void rowChanged(int row);  // values of one row changed
    void rowAppended(int row); // a row was added at the end
    void currentChanged(int row);

private:
    int checkedField(const QString &field) const;
    void replaceRows(ResultSet rs);
    void rebuildOrder(int keepRow);
    void setPos(int pos);
    void checkWritable(const QString &field);
    QVector<QVariant> storedRow(qlonglong id, QVector<QVariant> row) const;
    void reloadRow(int row, qlonglong id);
    void appendRow(QVector<QVariant> row);
    void emitRowChanged(int row);
    const QSet<QString> &tableColumns();

    QString m_name;
    Connection *m_conn = nullptr;
    QString m_table;
    QSet<QString> m_tableCols;
    QString m_sql;
    Params m_params;
    ResultSet m_rs;
    RowFilterModel *m_rows;
    quint64 m_version = 0;
    int m_pos = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;
    QHash<QString, QVariant> m_buffer; // lower-case field -> value while editing
    QStringList m_bufferOrder;
};

// A view of a dataset's rows: those that pass a RowFilter (and the filter of
// its base, when it has one), in the dataset's order or sorted by one field.
// Its source model is the dataset itself; a grid's rows take the dataset's
// own rows() as their base, so they show what passes both filters.
//
// Rows are added where the dataset adds them (at the end, when they pass)
// and edited values stay where they are until the filter or sort is set
// again (no dynamic re-sorting under the operator's hands).
class RowFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit RowFilterModel(QObject *parent = nullptr);
    // The dataset shown and, optionally, the view whose filter rows must also
    // pass (the dataset's rows()). nullptr detaches.
    void setDataset(Dataset *ds, const RowFilterModel *base = nullptr);
    Dataset *dataset() const { return m_ds; }

    void setRowFilter(const RowFilter &f);
    const RowFilter &rowFilter() const { return m_filter; }
    // Sorted by a field, stable: numbers as numbers (NULL first ascending)
    // when every value is a number, else by text. Empty: the dataset's order.
    void sortByField(const QString &field, Qt::SortOrder order = Qt::AscendingOrder);
    QString sortField() const { return m_sortField; }
    Qt::SortOrder sortFieldOrder() const { return m_sortOrder; }

    // The dataset row shown in a row of this view (-1 outside), and the row
    // of this view that shows a dataset row (-1 when it is filtered out).
    int datasetRow(int row) const;
    int rowOfDatasetRow(int datasetRow) const;
    // The dataset rows in the order shown.
    QVector<int> datasetRows() const;
    // Every row of the dataset is shown, in its order (row i shows row i).
    bool showsAll() const { return m_ds && identity(); }
    // Whether a dataset row passes this view's filters (not whether the view
    // lists it already).
    bool accepts(int datasetRow) const;
    // The rows shown, in order, as a result (what a printout takes).
    ResultSet result() const;

signals:
    // The filter was set: views based on this one filter again.
    void rowFilterChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    // Every row passes and none is sorted: the view is the dataset itself.
    bool identity() const;
    void rowsMoved() { m_cacheValid = false; }
    const std::function<bool(int)> &matcher() const;
    void rankRows() const;

    Dataset *m_ds = nullptr;
    const RowFilterModel *m_base = nullptr;
    RowFilter m_filter;
    QString m_sortField;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    // Computed from the dataset's rows of one version.
    mutable std::function<bool(int)> m_match;
    mutable quint64 m_matchVersion = ~quint64(0);
    // Type-as-you-go (a contains-test of one key on several fields): each
    // row's texts of those fields, lower-cased and joined, read once per
    // version of the rows and fields, so a keystroke only searches them.
    mutable QVector<QString> m_haystack;
    mutable QStringList m_haystackFields;
    mutable quint64 m_haystackVersion = ~quint64(0);
    mutable std::vector<int> m_rank; // sort position of each dataset row
    mutable quint64 m_rankVersion = ~quint64(0);
    mutable QVector<int> m_cache; // datasetRows()
    mutable bool m_cacheValid = false;
};

// The data module's shared datasets by name ("Q_User", "Q_Dept", ...): created on
// first use on the current account set, kept for the life of the program.
Dataset &dmSet(const QString &name);
// Closes every shared dataset (a new account set, test teardown).
void closeAllDmSets();

// Runs work (edits of the current row and the statements that go with them) in
// one transaction on the dataset's connection. When it throws, nothing is
// written: the edit is dropped, the stored row is shown again and the error
// passes on.
void writeCurrentRow(Dataset &q, const std::function<void()> &work);
