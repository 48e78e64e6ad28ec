/*
 * Turns the stored values of an edited row's columns into one text. A stamp taken when a dialog
 * shows the row can then be compared with the row at save time. rowStamp, EditedRow::read and
 * rowUnchanged all go through readRow, which reads the first matching row, and stampOf, which
 * joins its values.
 */
#include "books/row_stamp.h"
#include "books/data_module.h"

namespace {
QString stampOf(const ResultSet &rs)
{
    if (rs.isEmpty()) return {};
    QStringList values;
    // A null becomes "\x01", so it differs from empty text.
    for (int c = 0; c < rs.colCount(); ++c) values << (rs.isNull(0, c) ? QStringLiteral("\x01") : rs.text(0, c));
    return values.join(QChar(0x1f));
}

ResultSet readRow(const QString &table, const QStringList &columns, const QString &keyColumn, const QVariant &key)
{
    return db().select(QStringLiteral("select %1 from %2 where %3=? limit 1").arg(columns.join(u','), table, keyColumn),
                       {key});
}
} // namespace

QString rowStamp(const QString &table, const QStringList &columns, const QString &keyColumn, const QVariant &key)
{
    return stampOf(readRow(table, columns, keyColumn, key));
}

QString EditedRow::read(const QVariant &key, ResultSet *row) const
{
    *row = readRow(table, columns, keyColumn, key);
    return stampOf(*row);
}

bool rowUnchanged(const QString &seen, const QString &table, const QStringList &columns, const QString &keyColumn,
                  const QVariant &key)
{
    return seen.isEmpty() || rowStamp(table, columns, keyColumn, key) == seen;
}
