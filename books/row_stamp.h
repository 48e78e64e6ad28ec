#pragma once
// Editors that write a whole row back (a member, a partner, a product, an
// operator, a warehouse ...) take the stamp of the columns they write when
// they show the row, and check it again under the write lock before they
// write: a change another workstation saved meanwhile is refused instead of
// being silently undone.
#include "base/sql_conn.h"

#include <QString>
#include <QStringList>
#include <QVariant>

inline const QString kRowChangedElsewhere = QStringLiteral("该记录已被其他用户修改，请重新打开！");

// The stored values of `columns` of the row of `table` where keyColumn = key,
// as one text ("" when there is no such row).
QString rowStamp(const QString &table, const QStringList &columns, const QString &keyColumn, const QVariant &key);
// True when `seen` is empty (the caller took no stamp) or the row still has it.
bool rowUnchanged(const QString &seen, const QString &table, const QStringList &columns, const QString &keyColumn,
                  const QVariant &key);

// The columns one editor writes back, of one table, keyed by one column: the
// stamp its dialog takes when it shows the row, and the check its save makes
// inside the write's transaction.
struct EditedRow {
    QString table;
    QStringList columns;
    QString keyColumn;

    QString stamp(const QVariant &key) const { return rowStamp(table, columns, keyColumn, key); }
    // The edited columns of the row as stored now into *row (no row when it
    // is gone), returning their stamp: a dialog shows what it stamped.
    QString read(const QVariant &key, ResultSet *row) const;
    // kRowChangedElsewhere when `seen` was taken and the row no longer has
    // it (changed or deleted meanwhile), else "".
    QString changedRefusal(const QString &seen, const QVariant &key) const
    {
        return rowUnchanged(seen, table, columns, keyColumn, key) ? QString() : kRowChangedElsewhere;
    }
};
