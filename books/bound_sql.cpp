/*
 * Builds the own-warehouse condition for bound statements, binding the operator's number as one
 * numbered parameter.
 */
#include "books/bound_sql.h"
#include "books/login_state.h"
#include "books/rights.h"

QString ownWarehousesCondition(BoundSql &b, const QString &ckSnCol)
{
    if (!boundToWarehouses()) return QString();
    QString listed = operatorListedIn(QStringLiteral("ck_asn"));
    // The same "?N" replaces every '?' of the listed condition, so the number binds once.
    listed.replace(QLatin1Char('?'), b.bind(adminSn.trimmed()));
    return QStringLiteral(" and %1 in (select ck_sn from jxc_ckxx where %2) ").arg(ckSnCol, listed);
}
