/*
 * Holds the rows of a select in a QAbstractTableModel and keeps a cursor (m_pos) over the rows its
 * own RowFilterModel shows, so first/next/locate and currentRow all follow the dataset's filter.
 * Editing goes through a buffer: edit() or append() start it, setValue() records fields in
 * first-set order, and post() writes an update or insert by id and then reads the stored row back
 * over the shown one. RowFilterModel is a QSortFilterProxyModel whose filter and sort run only
 * when set; its matcher, search haystack and sort ranks are rebuilt when the dataset's version
 * counter changes. It may be chained on a base model's filter. Named shared datasets and a
 * transaction helper for writing the current row close the file.
 */
#include "ui/dataset.h"
#include "base/refusal.h"

#include <QRegularExpression>
#include <map>
#include <memory>

// ---------------------------------------------------------------- RowFilter

RowFilter RowFilter::containsAny(const QStringList &fields, const QString &key)
{
    // An empty key yields a filter with no conditions, which matches every row. For example,
    // fields {code, name} and key "ab" give two Contains conditions joined by or.
    RowFilter f;
    if (key.isEmpty()) return f;
    f.join = Or;
    for (const QString &fl : fields) f.conds.append({fl, FilterCond::Contains, key});
    return f;
}

// Renders the conditions as SQL-like where text. For example, Contains on name with the value
// O'Neil becomes (name like '%O''Neil%').
QString RowFilter::text() const
{
    QStringList parts;
    for (const FilterCond &c : conds) {
        QString v = c.value;
        v.replace(u'\'', QStringLiteral("''"));
        switch (c.op) {
        case FilterCond::Contains: parts << QStringLiteral("(%1 like '%%2%')").arg(c.field, v); break;
        case FilterCond::StartsWith: parts << QStringLiteral("(%1 like '%2%')").arg(c.field, v); break;
        case FilterCond::Equals: parts << QStringLiteral("(%1 = '%2')").arg(c.field, v); break;
        case FilterCond::NotEquals: parts << QStringLiteral("(%1 <> '%2')").arg(c.field, v); break;
        }
    }
    // With no conditions the result is an empty string.
    return parts.join(join == Or ? QStringLiteral(" or ") : QStringLiteral(" and "));
}

// Field indices are resolved once, when the matcher is built. The returned function refers to this
// filter and to ds, so both must outlive it.
std::function<bool(int)> RowFilter::matcher(const Dataset &ds) const
{
    QVector<int> cols;
    cols.reserve(conds.size());
    for (const FilterCond &c : conds) cols << ds.fieldIndex(c.field);
    return [this, &ds, cols](int row) {
        // The custom predicate must pass whatever the join is.
        if (custom && !custom(ds, row)) return false;
        if (conds.isEmpty()) return true;
        for (int i = 0; i < conds.size(); ++i) {
            const FilterCond &c = conds[i];
            bool hit = false;
            // A field the dataset lacks never hits: under And it rejects the row, and under Or it
            // is passed over.
            if (cols[i] >= 0) {
                const QString t = ds.textAt(row, cols[i]);
                switch (c.op) {
                case FilterCond::Contains: hit = t.contains(c.value, Qt::CaseInsensitive); break;
                case FilterCond::StartsWith: hit = t.startsWith(c.value, Qt::CaseInsensitive); break;
                case FilterCond::Equals: hit = t.compare(c.value, Qt::CaseInsensitive) == 0; break;
                case FilterCond::NotEquals: hit = t.compare(c.value, Qt::CaseInsensitive) != 0; break;
                }
            }
            // Or stops at the first hit and And at the first miss. After the loop Or has found no
            // hit (false) and And has met no miss (true). For example, conditions A hit and B miss
            // give true under Or and false under And.
            if (join == Or && hit) return true;
            if (join == And && !hit) return false;
        }
        return join == And;
    };
}

// ---------------------------------------------------------------- Dataset

Dataset::Dataset(const QString &name, QObject *parent)
    : QAbstractTableModel(parent), m_name(name), m_rows(new RowFilterModel(this))
{
    setObjectName(name);
    // The filter model reads this dataset's rows from the start, so recordCount and currentRow
    // work before the first open.
    m_rows->setDataset(this);
}

// m_rows is also a QObject child; deleting it first takes it out of the children list, so Qt does
// not delete it a second time.
Dataset::~Dataset()
{
    // Views of the rows let go while the rows are still here.
    delete m_rows;
}

// Uses the dataset's own connection when one is set, otherwise the shared db().
Connection &Dataset::connection() const { return m_conn ? *m_conn : db(); }

QString Dataset::table() const
{
    // An explicit table name wins over one taken from the SQL.
    if (!m_table.isEmpty()) return m_table;
    // Takes the identifier after the first "from", with or without brackets. For example, "select
    // * from [goods] where ..." gives goods, and SQL with no from gives an empty string.
    static const QRegularExpression re(QStringLiteral("\\bfrom\\s+\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?"),
                                       QRegularExpression::CaseInsensitiveOption);
    auto m = re.match(m_sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

void Dataset::setSql(const QString &sql, const Params &params)
{
    m_sql = sql;
    m_params = params;
    // The cached writable columns belong to the table named by the old SQL, so they are dropped
    // unless the table is set explicitly.
    if (m_table.isEmpty()) m_tableCols.clear();
}

// ---- the item model

QModelIndex Dataset::index(int row, int column, const QModelIndex &parent) const
{
    // Any position outside the result yields an invalid index.
    if (parent.isValid() || row < 0 || column < 0 || row >= m_rs.rowCount() || column >= m_rs.columns.size()) return {};
    return createIndex(row, column);
}

QVariant Dataset::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rs.rowCount()) return {};
    // Views show the formatted text, while editors get the raw value.
    if (role == Qt::DisplayRole) return m_rs.text(index.row(), index.column());
    if (role == Qt::EditRole) return m_rs.value(index.row(), index.column());
    return {};
}

QVariant Dataset::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_rs.columns.size())
        return m_rs.columns[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Replaces every row (a new select, a close): the views start over.
void Dataset::replaceRows(ResultSet rs)
{
    // The reset tells every view and the filter model to start over.
    beginResetModel();
    m_rs = std::move(rs);
    // Leaves the cursor off the rows; callers reposition it with rebuildOrder or setPos.
    m_pos = -1;
    // Bumping the version makes the filter model rebuild its matcher, haystack and ranks at next
    // use.
    ++m_version;
    endResetModel();
}

// Values changed, so the version moves and the cached search texts and ranks are rebuilt.
void Dataset::emitRowChanged(int row)
{
    ++m_version;
    // The range covers the whole row; qMax keeps the last column at 0 when there are no columns.
    emit dataChanged(index(row, 0), index(row, qMax(0, columnCount() - 1)));
    emit rowChanged(row);
}

// ---- opening

void Dataset::open()
{
    // The select runs before any state changes, so a failing select leaves the dataset as it was.
    ResultSet rs = connection().select(m_sql, m_params);
    m_state = State::Browse;
    m_buffer.clear();
    m_bufferOrder.clear();
    replaceRows(std::move(rs));
    // The cursor goes to the first shown row, or -1 when nothing is shown.
    rebuildOrder(-1);
    emit reset();
    emit currentChanged(currentRow());
}

void Dataset::open(const QString &sql, const Params &params)
{
    // Closing first makes the views reset even if the new SQL fails.
    close();
    setSql(sql, params);
    open();
}

void Dataset::close()
{
    const bool was = isActive();
    m_state = State::Inactive;
    m_buffer.clear();
    m_bufferOrder.clear();
    // An already inactive, empty dataset is left alone, so no reset reaches the views.
    if (!was && m_rs.rowCount() == 0 && m_rs.columns.isEmpty()) return;
    replaceRows(ResultSet());
    // Set after replaceRows, which does not touch the flags.
    m_eof = m_bof = true;
    // Only a dataset that was open tells listeners it went empty.
    if (was) {
        emit reset();
        emit currentChanged(-1);
    }
}

void Dataset::refresh()
{
    if (!isActive()) {
        open();
        return;
    }
    // The current record is remembered by its id and its position, so it can be found again after
    // the reselect.
    const int cur = currentRow();
    const qlonglong id = cur >= 0 ? idAt(cur) : -1;
    const int pos = m_pos;
    ResultSet rs = connection().select(m_sql, m_params);
    m_state = State::Browse;
    m_buffer.clear();
    m_bufferOrder.clear();
    replaceRows(std::move(rs));
    rebuildOrder(-1);
    // The record is found again by id when it is still shown. Otherwise the old position is
    // clamped: position 7 with 5 rows left becomes 4.
    if (!(id >= 0 && locateId(id)) && recordCount() > 0) setPos(qBound(0, pos, recordCount() - 1));
    emit reset();
    emit currentChanged(currentRow());
}

int Dataset::fieldIndex(const QString &field) const { return m_rs.col(field); }

int Dataset::checkedField(const QString &field) const
{
    int c = m_rs.col(field);
    // Unlike fieldIndex, an unknown field is an error here.
    if (c < 0) throw SqlError(1, 1, QStringLiteral("%1: 字段不存在 %2").arg(m_name, field));
    return c;
}

qlonglong Dataset::idAt(int row) const
{
    const int c = m_rs.col(QStringLiteral("id"));
    // -1 stands for no id: no id column, a row out of range, or a NULL id.
    if (c < 0 || row < 0 || row >= m_rs.rowCount()) return -1;
    const QVariant v = m_rs.value(row, c);
    return v.isNull() ? -1 : v.toLongLong();
}

// ---- navigation over rows()

int Dataset::recordCount() const { return m_rows->rowCount(); }

// m_pos counts shown rows; this maps it to the dataset row, or -1 when it is outside the shown
// range.
int Dataset::currentRow() const { return m_pos >= 0 && m_pos < recordCount() ? m_rows->datasetRow(m_pos) : -1; }

void Dataset::rebuildOrder(int keepRow)
{
    // Keeps keepRow current if the filter still shows it, otherwise falls back to the first shown
    // row.
    int pos = keepRow >= 0 ? posOfRow(keepRow) : -1;
    if (pos < 0) pos = recordCount() == 0 ? -1 : 0;
    m_pos = pos;
    // bof is always set, while eof is set only when no row is shown.
    m_bof = true;
    m_eof = recordCount() == 0;
}

QVector<int> Dataset::order() const { return m_rows->datasetRows(); }

int Dataset::posOfRow(int row) const { return row < 0 ? -1 : m_rows->rowOfDatasetRow(row); }

void Dataset::setPos(int pos)
{
    const int before = currentRow();
    m_pos = pos;
    // Listeners hear only of a change of the dataset row, not of the position alone.
    if (currentRow() != before) emit currentChanged(currentRow());
}

void Dataset::first()
{
    const int n = recordCount();
    setPos(n == 0 ? -1 : 0);
    m_bof = true;
    m_eof = n == 0;
}

void Dataset::last()
{
    const int n = recordCount();
    setPos(n == 0 ? -1 : n - 1);
    m_eof = n == 0;
    // bof stays false unless there are no rows, since last() does not set it at the top.
    m_bof = n == 0;
}

void Dataset::next()
{
    const int n = recordCount();
    // At the last row the cursor stays put and only eof is set, so a while(!eof) loop ending in
    // next() visits each of n rows once.
    if (n == 0 || m_pos >= n - 1) {
        m_eof = true;
        return;
    }
    setPos(m_pos + 1);
    m_bof = false;
}

void Dataset::prior()
{
    // Same at the top: the cursor stays and bof is set.
    if (m_pos <= 0) {
        m_bof = true;
        return;
    }
    setPos(m_pos - 1);
    m_eof = false;
}

bool Dataset::moveTo(int pos)
{
    if (pos < 0 || pos >= recordCount()) return false;
    setPos(pos);
    // A successful move clears both ends.
    m_bof = m_eof = false;
    return true;
}

bool Dataset::setCurrentRow(int row)
{
    // A row the filter hides has no position, so the move fails.
    const int pos = posOfRow(row);
    if (pos < 0) return false;
    return moveTo(pos);
}

bool Dataset::locate(const QString &field, const QVariant &value, bool caseInsensitive, bool partial)
{
    const int col = fieldIndex(field);
    if (col < 0) return false;
    // The value is compared as text against the formatted cell, in shown order, and the first
    // match becomes current. For example, partial and case-insensitive "A1" finds "a100".
    const QString want = valueText(value);
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const int n = recordCount();
    for (int p = 0; p < n; ++p) {
        const QString t = m_rs.text(m_rows->datasetRow(p), col);
        if (partial ? t.startsWith(want, cs) : t.compare(want, cs) == 0) return moveTo(p);
    }
    return false;
}

bool Dataset::locateId(qlonglong id)
{
    const int col = fieldIndex(QStringLiteral("id"));
    if (col < 0) return false;
    const int n = recordCount();
    for (int p = 0; p < n; ++p)
        if (m_rs.value(m_rows->datasetRow(p), col).toLongLong() == id) return moveTo(p);
    return false;
}

QVariant Dataset::value(const QString &field) const
{
    // While editing or inserting, a buffered value wins. Buffer keys are lower case, so field
    // names match case-insensitively.
    if (m_state == State::Edit || m_state == State::Insert) {
        auto it = m_buffer.constFind(field.toLower());
        if (it != m_buffer.constEnd()) return it.value();
        if (m_state == State::Insert) {
            // An inserted record has no stored values yet: unset fields read as null, but the
            // field must still exist.
            checkedField(field);
            return {};
        }
    }
    const int c = checkedField(field);
    return m_rs.value(currentRow(), c);
}

QString Dataset::text(const QString &field) const
{
    const int c = checkedField(field);
    if (m_state == State::Edit || m_state == State::Insert) {
        auto it = m_buffer.constFind(field.toLower());
        // The buffered value is formatted with the column's declared type, as the stored cells
        // are.
        if (it != m_buffer.constEnd()) return valueText(it.value(), m_rs.declTypes.value(c));
        if (m_state == State::Insert) return QString();
    }
    return m_rs.text(currentRow(), c);
}

double Dataset::num(const QString &field) const
{
    const QVariant v = value(field);
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) return v.toString().trimmed().toDouble();
    return v.toDouble();
}

bool Dataset::flag(const QString &field) const
{
    const QVariant v = value(field);
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // Only "True" (any case) or a non-zero number count as set, so "yes" is false.
        return s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || s.toDouble() != 0;
    }
    return v.toDouble() != 0;
}

const RowFilter &Dataset::filter() const { return m_rows->rowFilter(); }

void Dataset::setFilter(const RowFilter &f)
{
    const int keep = currentRow();
    // The filter is set even while closed, and applies from the next open.
    m_rows->setRowFilter(f);
    if (!isActive()) return;
    // The current record stays current if the new filter still shows it.
    rebuildOrder(keep);
    emit reset();
    emit currentChanged(currentRow());
}

ResultSet Dataset::filteredResult() const { return m_rows->result(); }

// ---------------------------------------------------------------- editing

const QSet<QString> &Dataset::tableColumns()
{
    if (m_tableCols.isEmpty()) {
        const QString t = table();
        if (t.isEmpty()) throw SqlError(1, 1, m_name + QStringLiteral(": 没有可写入的表"));
        ResultSet cols = connection().select(QStringLiteral("select name from pragma_table_info(?)"), {t});
        for (int i = 0; i < cols.rowCount(); ++i) m_tableCols.insert(cols.text(i, 0).toLower());
        // A table with no columns does not exist.
        if (m_tableCols.isEmpty()) throw SqlError(1, 1, QStringLiteral("no such table: ") + t);
    }
    return m_tableCols;
}

void Dataset::checkWritable(const QString &field)
{
    // The id column is never written through the buffer or writeField.
    if (!tableColumns().contains(field.toLower()) || field.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
        throw SqlError(1, 1, QStringLiteral("%1: 字段不能写入 %2").arg(table(), field));
}

void Dataset::edit()
{
    if (m_state == State::Inactive) throw SqlError(1, 1, m_name + QStringLiteral(": 数据集未打开"));
    // A running edit or insert is left as it is, so buffered values survive a second edit().
    if (m_state != State::Browse) return;
    if (currentRow() < 0) throw SqlError(1, 1, m_name + QStringLiteral(": 没有当前记录"));
    m_state = State::Edit;
    m_buffer.clear();
    m_bufferOrder.clear();
}

void Dataset::append()
{
    if (m_state == State::Inactive) throw SqlError(1, 1, m_name + QStringLiteral(": 数据集未打开"));
    // Any pending edit or insert is discarded.
    if (m_state != State::Browse) cancel();
    // Fails at once when there is no table to insert into.
    tableColumns();
    m_state = State::Insert;
    m_buffer.clear();
    m_bufferOrder.clear();
}

void Dataset::setValue(const QString &field, const QVariant &v)
{
    // Setting a value starts an edit implicitly, which throws when there is no current record.
    if (m_state != State::Edit && m_state != State::Insert) edit();
    checkWritable(field);
    const QString k = field.toLower();
    // m_bufferOrder keeps the order fields were first set, which is the column order of the SQL.
    // Setting a field again replaces the value without reordering.
    if (!m_buffer.contains(k)) m_bufferOrder << k;
    m_buffer.insert(k, v);
}

void Dataset::cancel()
{
    if (m_state == State::Edit || m_state == State::Insert) m_state = State::Browse;
    m_buffer.clear();
    m_bufferOrder.clear();
}

// The stored values of the row read back over `row`, so the dataset holds
// what the table holds (numbers as numbers, flags as 0/1).
QVector<QVariant> Dataset::storedRow(qlonglong id, QVector<QVariant> row) const
{
    // When the row is gone, the row passed in is returned unchanged.
    ResultSet back = connection().select(QStringLiteral("select * from [%1] where id=?").arg(table()), {id});
    if (back.isEmpty()) return row;
    for (int c = 0; c < m_rs.colCount(); ++c) {
        const int bc = back.col(m_rs.columns[c]);
        // Columns matched by name take the stored value; columns the table lacks (joined or
        // computed) keep what was passed.
        if (bc >= 0) row[c] = back.value(0, bc);
    }
    return row;
}

void Dataset::reloadRow(int row, qlonglong id) { m_rs.rows[row] = storedRow(id, m_rs.rows[row]); }

namespace {
bool sameStoredValue(const QVariant &shown, const QVariant &typed, const QByteArray &declType)
{
    // Two NULLs are equal and a NULL never equals a value. Otherwise the texts formatted for the
    // column's declared type are compared, so a value typed as text equals a number shown the same
    // way.
    if (shown.isNull() || typed.isNull()) return shown.isNull() && typed.isNull();
    return valueText(shown, declType) == valueText(typed, declType);
}
} // namespace

void Dataset::post()
{
    if (m_state == State::Edit) {
        const int row = currentRow();
        const qlonglong id = idAt(row);
        // An edited row is written by id, so it must have one.
        if (id < 0) throw SqlError(1, 1, m_name + QStringLiteral(": 当前记录没有 id"));
        if (!m_bufferOrder.isEmpty()) {
            // Only the fields the edit changed are written: another
            // workstation's change of the others since the rows were read
            // is kept, not overwritten with what this dataset showed.
            QStringList sets;
            Params ps;
            for (const QString &k : std::as_const(m_bufferOrder)) {
                const int c = m_rs.col(k);
                // Buffered values equal to what the row shows are not written.
                if (c >= 0 && sameStoredValue(m_rs.value(row, c), m_buffer.value(k), m_rs.declTypes.value(c))) continue;
                sets << QStringLiteral("[%1]=?").arg(k);
                ps << m_buffer.value(k);
            }
            // The id is appended last to fill the "where id=?" placeholder.
            ps << id;
            // With nothing to write the row is only checked to still exist. Otherwise an update
            // touching no row means it is gone.
            const bool gone =
                sets.isEmpty() ? connection().scalar(QStringLiteral("select count(*) from [%1] where id=?").arg(table()), {id}) == QLatin1String("0")
                               : connection().exec(QStringLiteral("update [%1] set %2 where id=?").arg(table(), sets.join(u',')), ps) == 0;
            // The throw comes before the state is reset, so the edit and its buffer remain for the
            // caller.
            if (gone) throw Refusal(kRowGone);
            for (const QString &k : std::as_const(m_bufferOrder)) {
                const int c = m_rs.col(k);
                // Every buffered value is put in the row, then reloadRow replaces the cells the
                // table holds with their stored form.
                if (c >= 0) m_rs.rows[row][c] = m_buffer.value(k);
            }
            reloadRow(row, id);
        }
        m_state = State::Browse;
        m_buffer.clear();
        m_bufferOrder.clear();
        // Views are told even when nothing was written.
        emitRowChanged(row);
        return;
    }
    if (m_state == State::Insert) {
        QStringList cols, marks;
        Params ps;
        for (const QString &k : std::as_const(m_bufferOrder)) {
            cols << QStringLiteral("[%1]").arg(k);
            marks << QStringLiteral("?");
            ps << m_buffer.value(k);
        }
        // With no field set the row takes the table's defaults.
        const QString sql = cols.isEmpty()
                                ? QStringLiteral("insert into [%1] default values").arg(table())
                                : QStringLiteral("insert into [%1] (%2) values (%3)")
                                      .arg(table(), cols.join(u','), marks.join(u','));
        connection().exec(sql, ps);
        const qlonglong id = connection().lastInsertId();
        // The new row holds the id and the buffered fields, with NULL elsewhere until storedRow
        // fills in what the table stored.
        QVector<QVariant> r(m_rs.colCount());
        for (int c = 0; c < m_rs.colCount(); ++c) {
            const QString k = m_rs.columns[c].toLower();
            if (k == QLatin1String("id")) r[c] = id;
            else if (m_buffer.contains(k)) r[c] = m_buffer.value(k);
        }
        r = storedRow(id, std::move(r));
        m_state = State::Browse;
        m_buffer.clear();
        m_bufferOrder.clear();
        appendRow(std::move(r));
    }
}

// A row just added to the table goes at the end: listed when the filter
// takes it, and current when it is listed.
void Dataset::appendRow(QVector<QVariant> r)
{
    // A post in Browse state never reaches here; only Insert does.
    const int row = m_rs.rowCount();
    beginInsertRows({}, row, row);
    m_rs.rows.push_back(std::move(r));
    // The version moves before endInsertRows, because the proxy filters the new row then and its
    // matcher must rebuild the haystack to include it.
    ++m_version;
    endInsertRows();
    emit rowAppended(row);
    // -1 when the filter hides the new row, in which case the cursor stays where it was.
    const int pos = posOfRow(row);
    if (pos >= 0) {
        m_pos = pos;
        m_eof = m_bof = false;
        emit currentChanged(row);
    }
}

void Dataset::appendStored(qlonglong id)
{
    // Adds a row that other code already inserted into the table, looked up by id.
    if (m_state == State::Edit || m_state == State::Insert) cancel();
    if (!isActive()) throw SqlError(1, 1, m_name + QStringLiteral(": 数据集未打开"));
    QVector<QVariant> r(m_rs.colCount());
    const int idCol = m_rs.col(QStringLiteral("id"));
    // Without an id column storedRow cannot match anything beyond what is passed.
    if (idCol >= 0) r[idCol] = id;
    appendRow(storedRow(id, std::move(r)));
}

void Dataset::deleteCurrent()
{
    if (m_state == State::Edit || m_state == State::Insert) cancel();
    // With no current record there is nothing to delete and nothing is sent.
    const int row = currentRow();
    if (row < 0) return;
    const qlonglong id = idAt(row);
    if (id < 0) throw SqlError(1, 1, m_name + QStringLiteral(": 当前记录没有 id"));
    connection().exec(QStringLiteral("delete from [%1] where id=?").arg(table()), {id});
    const int pos = m_pos;
    // The remaining rows are kept without reselecting, and the views reset over them.
    ResultSet rest = m_rs;
    rest.rows.removeAt(row);
    replaceRows(std::move(rest));
    rebuildOrder(-1);
    // The old position is kept and clamped: deleting the last of 5 rows at position 4 leaves
    // position 3.
    if (recordCount() > 0) m_pos = qMin(pos, recordCount() - 1);
    emit reset();
    emit currentChanged(currentRow());
}

// Writes one cell straight to the table, bypassing the edit buffer and state, then reads the row
// back.
void Dataset::writeField(int row, const QString &field, const QVariant &v)
{
    checkWritable(field);
    const qlonglong id = idAt(row);
    if (id < 0) throw SqlError(1, 1, m_name + QStringLiteral(": 当前记录没有 id"));
    connection().exec(QStringLiteral("update [%1] set [%2]=? where id=?").arg(table(), field.toLower()), {v, id});
    const int c = m_rs.col(field);
    if (c >= 0) m_rs.rows[row][c] = v;
    reloadRow(row, id);
    emitRowChanged(row);
}

// ---------------------------------------------------------------- RowFilterModel

RowFilterModel::RowFilterModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    // Rows stay where they are when values change; the filter and the sort
    // are applied when set (and on a new select).
    setDynamicSortFilter(false);
    // Connected first, so the list of shown rows is stale before anyone
    // downstream hears of a change.
    connect(this, &QAbstractItemModel::modelAboutToBeReset, this, &RowFilterModel::rowsMoved);
    connect(this, &QAbstractItemModel::modelReset, this, &RowFilterModel::rowsMoved);
    connect(this, &QAbstractItemModel::layoutAboutToBeChanged, this, &RowFilterModel::rowsMoved);
    connect(this, &QAbstractItemModel::layoutChanged, this, &RowFilterModel::rowsMoved);
    connect(this, &QAbstractItemModel::rowsAboutToBeInserted, this, &RowFilterModel::rowsMoved);
    connect(this, &QAbstractItemModel::rowsInserted, this, &RowFilterModel::rowsMoved);
    connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this, &RowFilterModel::rowsMoved);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &RowFilterModel::rowsMoved);
}

void RowFilterModel::setDataset(Dataset *ds, const RowFilterModel *base)
{
    // Drops every connection the old base made to this model.
    if (m_base) disconnect(m_base, nullptr, this, nullptr);
    if (m_ds) disconnect(m_ds, &QObject::destroyed, this, nullptr);
    m_ds = ds;
    // A dataset going away takes its rows along (the proxy drops it as its
    // source by itself, quietly).
    if (ds)
        connect(ds, &QObject::destroyed, this, [this] {
            m_ds = nullptr;
            m_base = nullptr;
            m_cacheValid = false;
        });
    m_base = ds ? base : nullptr;
    // All-ones marks the matcher and ranks out of date, so the first use rebuilds them.
    m_matchVersion = m_rankVersion = ~quint64(0);
    if (m_base) {
        // A change of the base filter re-runs this model's filter, since dynamic filtering is off.
        connect(m_base, &RowFilterModel::rowFilterChanged, this, [this] { invalidate(); });
        connect(m_base, &QObject::destroyed, this, [this] { m_base = nullptr; });
    }
    setSourceModel(ds);
    // Column 0 stands for the sort field (lessThan reads the field itself), so
    // a new select with other columns keeps the sort.
    if (!m_sortField.isEmpty()) QSortFilterProxyModel::sort(0, m_sortOrder);
}

// True when shown rows equal dataset rows one for one, which lets datasetRow and rowOfDatasetRow
// skip the proxy mapping.
bool RowFilterModel::identity() const
{
    return m_filter.isEmpty() && m_sortField.isEmpty() && (!m_base || m_base->identity());
}

namespace {
// One key contains-tested on every field, OR-joined, nothing else: the filter
// of a search box.
bool isOneKeySearch(const RowFilter &f)
{
    if (f.custom || f.join != RowFilter::Or || f.conds.isEmpty()) return false;
    for (const FilterCond &c : f.conds)
        if (c.op != FilterCond::Contains || c.value != f.conds.first().value) return false;
    // A key containing the field separator could match across two fields' texts, so it takes the
    // general matcher.
    return !f.conds.first().value.contains(QChar(0x1f));
}
} // namespace

const std::function<bool(int)> &RowFilterModel::matcher() const
{
    // Rebuilt only when the dataset's version changes or setRowFilter marks it stale.
    if (m_matchVersion != m_ds->version()) {
        if (isOneKeySearch(m_filter)) {
            QStringList fields;
            for (const FilterCond &c : m_filter.conds) fields << c.field.toLower();
            // The haystack is rebuilt only when the rows or the set of fields changed; a new key
            // reuses it.
            if (m_haystackVersion != m_ds->version() || m_haystackFields != fields) {
                QVector<int> cols;
                for (const QString &f : std::as_const(fields)) cols << m_ds->fieldIndex(f);
                const int rows = m_ds->rowCount();
                m_haystack.resize(rows);
                for (int r = 0; r < rows; ++r) {
                    QString h;
                    for (int c : std::as_const(cols)) {
                        // Each row's text is its fields lowercased and joined, each followed by a
                        // separator. For example, "A1" and "Pen" give "a1", separator, "pen",
                        // separator, so the key "pen" matches; an unknown field adds only a
                        // separator.
                        if (c >= 0) h += m_ds->textAt(r, c);
                        h += QChar(0x1f);
                    }
                    m_haystack[r] = h.toLower();
                }
                m_haystackFields = fields;
                m_haystackVersion = m_ds->version();
            }
            const QString key = m_filter.conds.first().value.toLower();
            // Rows beyond the haystack never match.
            m_match = [this, key](int row) { return row < m_haystack.size() && m_haystack[row].contains(key); };
        } else {
            // An empty filter leaves an empty function, which accepts treats as accepting every
            // row.
            m_match = m_filter.isEmpty() ? std::function<bool(int)>() : m_filter.matcher(*m_ds);
        }
        m_matchVersion = m_ds->version();
    }
    return m_match;
}

bool RowFilterModel::accepts(int datasetRow) const
{
    if (!m_ds) return false;
    // The base model's filter applies first.
    if (m_base && !m_base->accepts(datasetRow)) return false;
    const auto &match = matcher();
    return !match || match(datasetRow);
}

bool RowFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const { return accepts(sourceRow); }

void RowFilterModel::setRowFilter(const RowFilter &f)
{
    m_filter = f;
    m_matchVersion = ~quint64(0);
    // Filtering is not dynamic, so the new filter is applied now.
    invalidate();
    emit rowFilterChanged();
}

void RowFilterModel::sortByField(const QString &field, Qt::SortOrder order)
{
    m_sortField = field;
    m_sortOrder = order;
    m_rankVersion = ~quint64(0);
    if (field.isEmpty()) {
        // Column -1 stops sorting and brings back the dataset's order.
        QSortFilterProxyModel::sort(-1, order);
        invalidate(); // back to the dataset's order
    } else {
        // Column 0 only triggers the sort; lessThan compares ranks of the sort field.
        QSortFilterProxyModel::sort(0, order);
    }
}

// Every dataset row's place in the sort, by the rules of sortByField; the
// proxy's own stable sort then only compares these numbers. Equal keys share
// a place, so a descending sort keeps them in the dataset's order as an
// ascending one does (and puts NULL last).
void RowFilterModel::rankRows() const
{
    m_rankVersion = m_ds->version();
    const ResultSet &rs = m_ds->result();
    const int n = rs.rowCount();
    const int f = m_ds->fieldIndex(m_sortField);
    // All ranks start at 0; without the field, or with fewer than 2 rows, every row ties.
    m_rank.assign(n, 0);
    if (f < 0 || n < 2) return;
    std::vector<int> order(n);
    for (int r = 0; r < n; ++r) order[r] = r;
    auto rank = [&](auto &&less) {
        std::stable_sort(order.begin(), order.end(), less);
        // The first row in sorted order keeps the 0 from assign, and the place grows only when
        // neighbours differ. For example, keys 3,1,3,2 on rows 0–3 rank row 1 at 0, row 3 at 1 and
        // rows 0 and 2 at 2.
        for (int i = 1, place = 0; i < n; ++i) {
            if (less(order[i - 1], order[i])) ++place;
            m_rank[order[i]] = place;
        }
    };
    bool numeric = true;
    for (int r = 0; r < n && numeric; ++r) {
        const QVariant &v = rs.rows[r][f];
        const int t = v.typeId();
        // The field counts as numeric only when every non-NULL value is an integer or a double;
        // one text value makes the whole field compare as text.
        numeric = v.isNull() || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::Int;
    }
    if (numeric) {
        std::vector<double> key(n);
        std::vector<char> isNull(n);
        for (int r = 0; r < n; ++r) {
            const QVariant &v = rs.rows[r][f];
            isNull[r] = v.isNull();
            key[r] = v.isNull() ? 0 : v.toDouble();
        }
        rank([&](int a, int b) {
            // In this comparison a NULL is less than any number, and NULLs tie with each other.
            if (isNull[a] != isNull[b]) return bool(isNull[a]);
            return key[a] < key[b];
        });
    } else {
        std::vector<QString> key(n);
        for (int r = 0; r < n; ++r) key[r] = rs.text(r, f);
        // Texts compare case-sensitively, by UTF-16 code units.
        rank([&](int a, int b) { return key[a].compare(key[b]) < 0; });
    }
}

bool RowFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // With no sort field, rows keep the dataset's order.
    if (!m_ds || m_sortField.isEmpty()) return left.row() < right.row();
    if (m_rankVersion != m_ds->version()) rankRows();
    const int l = left.row(), r = right.row();
    const int n = int(m_rank.size());
    // Rows beyond the ranked count fall back to their order in the dataset.
    if (l >= n || r >= n) return l < r;
    return m_rank[l] < m_rank[r];
}

int RowFilterModel::datasetRow(int row) const
{
    if (!m_ds || row < 0 || row >= rowCount()) return -1;
    if (identity()) return row;
    // The cache is filled by datasetRows and used while it is marked valid.
    if (m_cacheValid) return m_cache[row];
    return mapToSource(index(row, 0)).row();
}

int RowFilterModel::rowOfDatasetRow(int datasetRow) const
{
    if (!m_ds || datasetRow < 0 || datasetRow >= m_ds->rowCount()) return -1;
    // With an identity mapping only the row count needs checking.
    if (identity()) return datasetRow < rowCount() ? datasetRow : -1;
    const QModelIndex i = mapFromSource(m_ds->index(datasetRow, 0));
    return i.isValid() ? i.row() : -1;
}

QVector<int> RowFilterModel::datasetRows() const
{
    const int n = m_ds ? rowCount() : 0;
    // The mapping of all shown rows is built once and reused until the cache is marked invalid.
    if (!m_cacheValid) {
        m_cache.resize(n);
        if (identity()) {
            for (int r = 0; r < n; ++r) m_cache[r] = r;
        } else {
            for (int r = 0; r < n; ++r) m_cache[r] = mapToSource(index(r, 0)).row();
        }
        m_cacheValid = true;
    }
    return m_cache;
}

// Copies the shown rows in shown order, with the dataset's columns and declared types.
ResultSet RowFilterModel::result() const
{
    ResultSet out;
    if (!m_ds) return out;
    const ResultSet &rs = m_ds->result();
    out.columns = rs.columns;
    out.declTypes = rs.declTypes;
    const QVector<int> shown = datasetRows();
    out.rows.reserve(shown.size());
    for (int r : shown) out.rows.push_back(rs.rows[r]);
    return out;
}

// ---------------------------------------------------------------- shared datasets

namespace {
std::map<QString, std::unique_ptr<Dataset>> &dmSets()
{
    // Created on first use; the datasets it owns live until the program ends.
    static std::map<QString, std::unique_ptr<Dataset>> sets;
    return sets;
}
} // namespace

Dataset &dmSet(const QString &name)
{
    auto &sets = dmSets();
    auto it = sets.find(name);
    // A name asked for the first time gets a new dataset with no parent.
    if (it == sets.end()) it = sets.emplace(name, std::make_unique<Dataset>(name)).first;
    return *it->second;
}

void closeAllDmSets()
{
    // Closes every shared dataset but keeps each one, with its SQL and filter.
    for (auto &p : dmSets()) p.second->close();
}

void writeCurrentRow(Dataset &q, const std::function<void()> &work)
{
    // The id is taken before the work, while the current record is the one being written.
    const qlonglong id = q.idAt(q.currentRow());
    // The commit happens only when the work returns without throwing.
    try {
        Transaction tx(q.connection());
        work();
        tx.commit();
    } catch (...) {
        // On any failure the buffer is dropped, the rows are reselected and the cursor returns to
        // the record by id if it is still shown, then the exception goes on to the caller.
        q.cancel();
        q.refresh();
        q.locateId(id);
        throw;
    }
}
