#include "ui/dataset.h"

#include <QRegularExpression>
#include <map>
#include <memory>

// ---------------------------------------------------------------- RowFilter

RowFilter RowFilter::containsAny(const QStringList &fields, const QString &key)
{
    RowFilter f;
    if (key.isEmpty()) return f;
    f.join = Or;
    for (const QString &fl : fields) f.conds.append({fl, FilterCond::Contains, key});
    return f;
}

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
    return parts.join(join == Or ? QStringLiteral(" or ") : QStringLiteral(" and "));
}

std::function<bool(int)> RowFilter::matcher(const Dataset &ds) const
{
    QVector<int> cols;
    cols.reserve(conds.size());
    for (const FilterCond &c : conds) cols << ds.fieldIndex(c.field);
    return [this, &ds, cols](int row) {
        if (custom && !custom(ds, row)) return false;
        if (conds.isEmpty()) return true;
        for (int i = 0; i < conds.size(); ++i) {
            const FilterCond &c = conds[i];
            bool hit = false;
            if (cols[i] >= 0) {
                const QString t = ds.textAt(row, cols[i]);
                switch (c.op) {
                case FilterCond::Contains: hit = t.contains(c.value, Qt::CaseInsensitive); break;
                case FilterCond::StartsWith: hit = t.startsWith(c.value, Qt::CaseInsensitive); break;
                case FilterCond::Equals: hit = t.compare(c.value, Qt::CaseInsensitive) == 0; break;
                case FilterCond::NotEquals: hit = t.compare(c.value, Qt::CaseInsensitive) != 0; break;
                }
            }
            if (join == Or && hit) return true;
            if (join == And && !hit) return false;
        }
        return join == And;
    };
}

// ---------------------------------------------------------------- Dataset

Dataset::Dataset(const QString &name, QObject *parent) : QObject(parent), m_name(name) { setObjectName(name); }

Connection &Dataset::connection() const { return m_conn ? *m_conn : db(); }

QString Dataset::table() const
{
    if (!m_table.isEmpty()) return m_table;
    static const QRegularExpression re(QStringLiteral("\\bfrom\\s+\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?"),
                                       QRegularExpression::CaseInsensitiveOption);
    auto m = re.match(m_sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

void Dataset::setSql(const QString &sql, const Params &params)
{
    m_sql = sql;
    m_params = params;
    if (m_table.isEmpty()) m_tableCols.clear();
}

void Dataset::open()
{
    ResultSet rs = connection().select(m_sql, m_params);
    m_rs = std::move(rs);
    m_state = State::Browse;
    m_buffer.clear();
    m_bufferOrder.clear();
    rebuildOrder(-1);
    emit reset();
    emit currentChanged(currentRow());
}

void Dataset::open(const QString &sql, const Params &params)
{
    close();
    setSql(sql, params);
    open();
}

void Dataset::close()
{
    const bool was = isActive();
    m_rs = ResultSet();
    m_order.clear();
    m_pos = -1;
    m_eof = m_bof = true;
    m_state = State::Inactive;
    m_buffer.clear();
    m_bufferOrder.clear();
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
    const int cur = currentRow();
    const qlonglong id = cur >= 0 ? idAt(cur) : -1;
    const int pos = m_pos;
    m_rs = connection().select(m_sql, m_params);
    m_state = State::Browse;
    m_buffer.clear();
    rebuildOrder(-1);
    if (!(id >= 0 && locateId(id)) && !m_order.isEmpty()) setPos(qBound(0, pos, int(m_order.size()) - 1));
    emit reset();
    emit currentChanged(currentRow());
}

int Dataset::fieldIndex(const QString &field) const { return m_rs.col(field); }

int Dataset::checkedField(const QString &field) const
{
    int c = m_rs.col(field);
    if (c < 0) throw SqlError(1, 1, QStringLiteral("%1: 字段不存在 %2").arg(m_name, field));
    return c;
}

qlonglong Dataset::idAt(int row) const
{
    const int c = m_rs.col(QStringLiteral("id"));
    if (c < 0 || row < 0 || row >= m_rs.rowCount()) return -1;
    const QVariant v = m_rs.value(row, c);
    return v.isNull() ? -1 : v.toLongLong();
}

void Dataset::rebuildOrder(int keepRow)
{
    m_order.clear();
    const int n = m_rs.rowCount();
    m_order.reserve(n);
    if (m_filter.isEmpty()) {
        for (int i = 0; i < n; ++i) m_order.push_back(i);
    } else {
        const auto match = m_filter.matcher(*this);
        for (int i = 0; i < n; ++i)
            if (match(i)) m_order.push_back(i);
    }
    int pos = keepRow >= 0 ? posOfRow(keepRow) : -1;
    if (pos < 0) pos = m_order.isEmpty() ? -1 : 0;
    m_pos = pos;
    m_bof = true;
    m_eof = m_order.isEmpty();
}

int Dataset::posOfRow(int row) const
{
    if (row < 0) return -1;
    // The order is ascending by row index (filters keep the select's order).
    auto it = std::lower_bound(m_order.begin(), m_order.end(), row);
    return (it != m_order.end() && *it == row) ? int(it - m_order.begin()) : -1;
}

void Dataset::setPos(int pos)
{
    const int before = currentRow();
    m_pos = pos;
    if (currentRow() != before) emit currentChanged(currentRow());
}

void Dataset::first()
{
    setPos(m_order.isEmpty() ? -1 : 0);
    m_bof = true;
    m_eof = m_order.isEmpty();
}

void Dataset::last()
{
    setPos(m_order.isEmpty() ? -1 : int(m_order.size()) - 1);
    m_eof = m_order.isEmpty();
    m_bof = m_order.isEmpty();
}

void Dataset::next()
{
    if (m_order.isEmpty() || m_pos >= int(m_order.size()) - 1) {
        m_eof = true;
        return;
    }
    setPos(m_pos + 1);
    m_bof = false;
}

void Dataset::prior()
{
    if (m_pos <= 0) {
        m_bof = true;
        return;
    }
    setPos(m_pos - 1);
    m_eof = false;
}

bool Dataset::moveTo(int pos)
{
    if (pos < 0 || pos >= m_order.size()) return false;
    setPos(pos);
    m_bof = m_eof = false;
    return true;
}

bool Dataset::setCurrentRow(int row)
{
    const int pos = posOfRow(row);
    if (pos < 0) return false;
    return moveTo(pos);
}

bool Dataset::locate(const QString &field, const QVariant &value, bool caseInsensitive, bool partial)
{
    const int col = fieldIndex(field);
    if (col < 0) return false;
    const QString want = valueText(value);
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int p = 0; p < m_order.size(); ++p) {
        const QString t = m_rs.text(m_order[p], col);
        if (partial ? t.startsWith(want, cs) : t.compare(want, cs) == 0) return moveTo(p);
    }
    return false;
}

bool Dataset::locateId(qlonglong id)
{
    const int col = fieldIndex(QStringLiteral("id"));
    if (col < 0) return false;
    for (int p = 0; p < m_order.size(); ++p)
        if (m_rs.value(m_order[p], col).toLongLong() == id) return moveTo(p);
    return false;
}

QVariant Dataset::value(const QString &field) const
{
    if (m_state == State::Edit || m_state == State::Insert) {
        auto it = m_buffer.constFind(field.toLower());
        if (it != m_buffer.constEnd()) return it.value();
        if (m_state == State::Insert) {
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
        return s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || s.toDouble() != 0;
    }
    return v.toDouble() != 0;
}

void Dataset::setFilter(const RowFilter &f)
{
    const int keep = currentRow();
    m_filter = f;
    if (!isActive()) return;
    rebuildOrder(keep);
    emit reset();
    emit currentChanged(currentRow());
}

// ---------------------------------------------------------------- editing

const QSet<QString> &Dataset::tableColumns()
{
    if (m_tableCols.isEmpty()) {
        const QString t = table();
        if (t.isEmpty()) throw SqlError(1, 1, m_name + QStringLiteral(": 没有可写入的表"));
        ResultSet cols = connection().select(QStringLiteral("select name from pragma_table_info(?)"), {t});
        for (int i = 0; i < cols.rowCount(); ++i) m_tableCols.insert(cols.text(i, 0).toLower());
        if (m_tableCols.isEmpty()) throw SqlError(1, 1, QStringLiteral("no such table: ") + t);
    }
    return m_tableCols;
}

void Dataset::checkWritable(const QString &field)
{
    if (!tableColumns().contains(field.toLower()) || field.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
        throw SqlError(1, 1, QStringLiteral("%1: 字段不能写入 %2").arg(table(), field));
}

void Dataset::edit()
{
    if (m_state == State::Inactive) throw SqlError(1, 1, m_name + QStringLiteral(": 数据集未打开"));
    if (m_state != State::Browse) return;
    if (currentRow() < 0) throw SqlError(1, 1, m_name + QStringLiteral(": 没有当前记录"));
    m_state = State::Edit;
    m_buffer.clear();
    m_bufferOrder.clear();
}

void Dataset::append()
{
    if (m_state == State::Inactive) throw SqlError(1, 1, m_name + QStringLiteral(": 数据集未打开"));
    if (m_state != State::Browse) cancel();
    tableColumns();
    m_state = State::Insert;
    m_buffer.clear();
    m_bufferOrder.clear();
}

void Dataset::setValue(const QString &field, const QVariant &v)
{
    if (m_state != State::Edit && m_state != State::Insert) edit();
    checkWritable(field);
    const QString k = field.toLower();
    if (!m_buffer.contains(k)) m_bufferOrder << k;
    m_buffer.insert(k, v);
}

void Dataset::cancel()
{
    if (m_state == State::Edit || m_state == State::Insert) m_state = State::Browse;
    m_buffer.clear();
    m_bufferOrder.clear();
}

// Reads the stored values of the row back, so the dataset holds what the
// table holds (numbers as numbers, flags as 0/1).
void Dataset::reloadRow(int row, qlonglong id)
{
    ResultSet back = connection().select(QStringLiteral("select * from [%1] where id=?").arg(table()), {id});
    if (back.isEmpty()) return;
    for (int c = 0; c < m_rs.colCount(); ++c) {
        const int bc = back.col(m_rs.columns[c]);
        if (bc >= 0) m_rs.rows[row][c] = back.value(0, bc);
    }
}

void Dataset::post()
{
    if (m_state == State::Edit) {
        const int row = currentRow();
        const qlonglong id = idAt(row);
        if (id < 0) throw SqlError(1, 1, m_name + QStringLiteral(": 当前记录没有 id"));
        if (!m_bufferOrder.isEmpty()) {
            QStringList sets;
            Params ps;
            for (const QString &k : std::as_const(m_bufferOrder)) {
                sets << QStringLiteral("[%1]=?").arg(k);
                ps << m_buffer.value(k);
            }
            ps << id;
            connection().exec(QStringLiteral("update [%1] set %2 where id=?").arg(table(), sets.join(u',')), ps);
            for (const QString &k : std::as_const(m_bufferOrder)) {
                const int c = m_rs.col(k);
                if (c >= 0) m_rs.rows[row][c] = m_buffer.value(k);
            }
            reloadRow(row, id);
        }
        m_state = State::Browse;
        m_buffer.clear();
        m_bufferOrder.clear();
        emit rowChanged(row);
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
        const QString sql = cols.isEmpty()
                                ? QStringLiteral("insert into [%1] default values").arg(table())
                                : QStringLiteral("insert into [%1] (%2) values (%3)")
                                      .arg(table(), cols.join(u','), marks.join(u','));
        connection().exec(sql, ps);
        const qlonglong id = connection().lastInsertId();
        QVector<QVariant> r(m_rs.colCount());
        for (int c = 0; c < m_rs.colCount(); ++c) {
            const QString k = m_rs.columns[c].toLower();
            if (k == QLatin1String("id")) r[c] = id;
            else if (m_buffer.contains(k)) r[c] = m_buffer.value(k);
        }
        m_rs.rows.push_back(r);
        const int row = m_rs.rowCount() - 1;
        reloadRow(row, id);
        m_state = State::Browse;
        m_buffer.clear();
        m_bufferOrder.clear();
        listAppendedRow(row);
    }
}

void Dataset::listAppendedRow(int row)
{
    // A row just added to the stored rows: listed when the filter takes it,
    // and current when it is listed.
    if (m_filter.isEmpty() || m_filter.matches(*this, row)) m_order.push_back(row);
    emit rowAppended(row);
    const int pos = posOfRow(row);
    if (pos >= 0) {
        m_pos = pos;
        m_eof = m_bof = false;
        emit currentChanged(row);
    }
}

void Dataset::appendStored(qlonglong id)
{
    if (m_state == State::Edit || m_state == State::Insert) cancel();
    if (!isActive()) throw SqlError(1, 1, m_name + QStringLiteral(": 数据集未打开"));
    QVector<QVariant> r(m_rs.colCount());
    const int idCol = m_rs.col(QStringLiteral("id"));
    if (idCol >= 0) r[idCol] = id;
    m_rs.rows.push_back(r);
    const int row = m_rs.rowCount() - 1;
    reloadRow(row, id);
    listAppendedRow(row);
}

ResultSet Dataset::filteredResult() const
{
    ResultSet out;
    out.columns = m_rs.columns;
    out.declTypes = m_rs.declTypes;
    out.rows.reserve(m_order.size());
    for (int r : m_order) out.rows.push_back(m_rs.rows[r]);
    return out;
}

void Dataset::deleteCurrent()
{
    if (m_state == State::Edit || m_state == State::Insert) cancel();
    const int row = currentRow();
    if (row < 0) return;
    const qlonglong id = idAt(row);
    if (id < 0) throw SqlError(1, 1, m_name + QStringLiteral(": 当前记录没有 id"));
    connection().exec(QStringLiteral("delete from [%1] where id=?").arg(table()), {id});
    const int pos = m_pos;
    m_rs.rows.removeAt(row);
    rebuildOrder(-1);
    if (!m_order.isEmpty()) m_pos = qMin(pos, int(m_order.size()) - 1);
    emit reset();
    emit currentChanged(currentRow());
}

void Dataset::writeField(int row, const QString &field, const QVariant &v)
{
    checkWritable(field);
    const qlonglong id = idAt(row);
    if (id < 0) throw SqlError(1, 1, m_name + QStringLiteral(": 当前记录没有 id"));
    connection().exec(QStringLiteral("update [%1] set [%2]=? where id=?").arg(table(), field.toLower()), {v, id});
    const int c = m_rs.col(field);
    if (c >= 0) m_rs.rows[row][c] = v;
    reloadRow(row, id);
    emit rowChanged(row);
}

// ---------------------------------------------------------------- shared datasets

namespace {
std::map<QString, std::unique_ptr<Dataset>> &dmSets()
{
    static std::map<QString, std::unique_ptr<Dataset>> sets;
    return sets;
}
} // namespace

Dataset &dmSet(const QString &name)
{
    auto &sets = dmSets();
    auto it = sets.find(name);
    if (it == sets.end()) it = sets.emplace(name, std::make_unique<Dataset>(name)).first;
    return *it->second;
}

void closeAllDmSets()
{
    for (auto &p : dmSets()) p.second->close();
}

void writeCurrentRow(Dataset &q, const std::function<void()> &work)
{
    const qlonglong id = q.idAt(q.currentRow());
    try {
        Transaction tx(q.connection());
        work();
        tx.commit();
    } catch (...) {
        q.cancel();
        q.refresh();
        q.locateId(id);
        throw;
    }
}
