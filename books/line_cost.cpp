/*
 * Holds the rounding, validation and refusal rules for a document line's totals, cost and typed
 * quantity, in C++ and as SQL text. Totals and costs go through roundTotal or roundTotalSql, which
 * follow the cs_zjews and cs_jews settings on every call, while the till's pair skips rounding.
 */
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
    // The tiny addend lifts a stored value a hair below a half over it: 26.624999999 at 2 places
    // becomes 26.625 and rounds to 26.63.
    return QStringLiteral("round((%1)+0.000000001,%2)").arg(expr).arg(totalPlaces());
}

double lineUnitCost(double costPerBase, double factor) { return costPerBase * factor; }

double lineCost(double qty, double unitCost)
{
    // Rounded on its size: an out-flow's cost (a negative quantity) is the
    // negative of what the same quantity coming in costs.
    const double v = qty * unitCost;
    return v < 0 ? -roundTotal(-v) : roundTotal(v);
}

QString lineCostSql(const QString &qtyExpr, const QString &unitCostExpr)
{
    return roundTotalSql(QStringLiteral("(%1)*(%2)").arg(unitCostExpr, qtyExpr));
}

// NaN and infinity are refused before lineQty sees them.
bool lineQtyValid(double typed) { return std::isfinite(typed) && lineQty(typed) > 0; }

namespace {
const QString kTryAgain = QStringLiteral("，请重新输入！");
} // namespace

QString lineQtyRefusal(double typed, const QString &notAbove0)
{
    // Only a finite positive figure is checked against the largest a line holds; zero, negatives
    // and NaN fall through to `notAbove0`.
    if (std::isfinite(typed) && typed > 0)
        if (const QString bad = impossibleNumber(typed, QStringLiteral("数量")); !bad.isEmpty()) return bad + kTryAgain;
    return lineQtyValid(typed) ? QString() : notAbove0;
}

QString typedQtyRefusal(const QString &text, double *qty, const QString &notAbove0)
{
    const QString t = text.trimmed();
    if (const QString bad = impossibleNumberText(t, QStringLiteral("数量")); !bad.isEmpty()) return bad + kTryAgain;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Text that does not parse is read as 0, so it gets `notAbove0`.
    if (const QString r = lineQtyRefusal(ok ? v : 0.0, notAbove0); !r.isEmpty()) return r;
    *qty = lineQty(v);
    return {};
}

double tillLineCost(double qty, double unitCost) { return qty * unitCost; }

QString tillLineCostSql(const QString &qtyExpr, const QString &unitCostExpr)
{
    return QStringLiteral("(%1)*(%2)").arg(unitCostExpr, qtyExpr);
}
