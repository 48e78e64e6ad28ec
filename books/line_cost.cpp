#include "books/line_cost.h"
#include "base/numbers.h"
#include "books/doc_lines.h"
#include "books/login_state.h"

#include <cmath>

namespace {
bool totalsRounded() { return isTrue(csZjews); }
int totalPlaces() { return strToIntDef(csJews, 0); }
} // namespace

int linePlaces() { return totalsRounded() ? totalPlaces() : csXsws; }

double roundTotal(double v) { return totalsRounded() ? roundN(v, totalPlaces()) : v; }

QString roundTotalSql(const QString &expr)
{
    if (!totalsRounded()) return QLatin1Char('(') + expr + QLatin1Char(')');
    return QStringLiteral("round((%1)+0.000000001,%2)").arg(expr).arg(totalPlaces());
}

double lineUnitCost(double costPerBase, double factor) { return costPerBase * factor; }

double lineCost(double qty, double unitCost) { return roundTotal(qty * unitCost); }

QString lineCostSql(const QString &qtyExpr, const QString &unitCostExpr)
{
    return roundTotalSql(QStringLiteral("(%1)*(%2)").arg(unitCostExpr, qtyExpr));
}

bool lineQtyValid(double typed) { return std::isfinite(typed) && lineQty(typed) > 0; }

double tillLineCost(double qty, double unitCost) { return qty * unitCost; }

QString tillLineCostSql(const QString &qtyExpr, const QString &unitCostExpr)
{
    return QStringLiteral("(%1)*(%2)").arg(unitCostExpr, qtyExpr);
}
