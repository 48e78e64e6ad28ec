#pragma once
// Customer price levels (jxc_khtype): only their names change.
#include <QString>

inline const QString kLevelNameRequired = QStringLiteral("级别名称必须填写！");

// Renames the level (the name trimmed, sqlSafe) and the customers' copies of
// its old name in one transaction; then the level list (Q_Khtype) is
// refreshed and the customer datasets reopened. Returns the name stored.
QString renameCustomerLevel(const QString &ktSn, const QString &typed);
