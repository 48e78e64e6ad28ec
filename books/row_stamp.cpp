#include "books/row_stamp.h"
#include "books/data_module.h"

QString rowStamp(const QString &table, const QStringList &columns, const QString &keyColumn, const QVariant &key)
{
    const ResultSet rs = db().select(QStringLiteral("select %1 from %2 where %3=? limit 1").arg(columns.join(u','), table, keyColumn),
                                     {key});
    if (rs.isEmpty()) return {};
    QStringList values;
    for (int c = 0; c < rs.colCount(); ++c) values << (rs.isNull(0, c) ? QStringLiteral("\x01") : rs.text(0, c));
    return values.join(QChar(0x1f));
}

bool rowUnchanged(const QString &seen, const QString &table, const QStringList &columns, const QString &keyColumn,
                  const QVariant &key)
{
    return seen.isEmpty() || rowStamp(table, columns, keyColumn, key) == seen;
}
