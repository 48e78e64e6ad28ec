#pragma once
// A statement with its values: every value goes in as a numbered parameter
// ("?3"), so one value may stand in several places of the text.
#include "base/sql_conn.h"

#include <QString>

struct BoundSql {
    QString sql;
    Params params;
    // The parameter for v ("?N", numbered in order of binding).
    QString bind(const QVariant &v)
    {
        params << v;
        return QStringLiteral("?%1").arg(params.size());
    }
};

// " and <ckSnCol> in (the warehouses that list the operator) " while the
// operator is bound to warehouses (rights.h boundToWarehouses), else "".
QString ownWarehousesCondition(BoundSql &b, const QString &ckSnCol);
