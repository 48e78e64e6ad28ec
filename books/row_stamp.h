#pragma once
// Editors that write a whole row back (a member, a partner, a product) take
// the stamp of the columns they write when they show the row, and check it
// again under the write lock before they write: a change another workstation
// saved meanwhile is refused instead of being silently undone.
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
