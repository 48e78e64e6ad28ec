#include "base/money_shares.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>

namespace {
QString listed(const QVector<double> &v)
{
    QStringList out;
    for (double x : v) out << QString::number(x, 'g', 12);
    return out.join(QLatin1Char(' '));
}
} // namespace

// Every share moves the way the amount does and by no more than its fair
// part plus a unit of the places; the shares add up to the amount.
TEST(MoneyShares, EveryShareIsItsFairPartWithinAUnitTheSameWay)
{
    const struct {
        double whole;
        QVector<double> weights;
        int n;
        const char *shares;
    } cases[] = {
        // 7 items at 1.15 paid at whole yuan (8.00): no line above its price.
        {8, {1.15, 1.15, 1.15, 1.15, 1.15, 1.15, 1.15}, 2, "1.15 1.15 1.14 1.14 1.14 1.14 1.14"},
        // What 7 lines at 1.15 give up for it.
        {0.05, {1, 1, 1, 1, 1, 1, 1}, 2, "0.01 0.01 0.01 0.01 0.01 0 0"},
        // 7 off 12 lines at whole yuan: none gives more than 1.
        {7, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, "1 1 1 1 1 1 1 0 0 0 0 0"},
        // A rest of 0.02 over four lines.
        {0.02, {1, 1, 1, 1}, 2, "0.01 0.01 0 0"},
        {-0.05, {1, 1, 1, 1, 1, 1, 1}, 2, "-0.01 -0.01 -0.01 -0.01 -0.01 0 0"},
        // A box's price over its pieces in two batches.
        {280.05, {6, 4}, 2, "168.03 112.02"},
        {255, {6, 4}, 2, "153 102"},
        {100, {5, 7}, 2, "41.67 58.33"},
        {1, {0, 0, 0}, 2, "0.34 0.33 0.33"},
        // Finer than the places: with the last share.
        {10.005, {1, 1}, 2, "5 5.005"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shares);
        const QVector<double> s = sharesOf(c.whole, c.weights, c.n);
        EXPECT_EQ(listed(s), QString::fromLatin1(c.shares));
        double of = 0, sum = 0;
        for (double w : c.weights) of += w;
        for (double x : s) sum += x;
        EXPECT_NEAR(sum, c.whole, 1e-9);
        const double unit = std::pow(10.0, -c.n);
        for (int i = 0; i + 1 < s.size(); ++i) {
            const double fair = of != 0 ? c.whole * c.weights[i] / of : c.whole / s.size();
            EXPECT_LT(std::fabs(s[i] - fair), unit + 1e-9) << i;
            EXPECT_GE(s[i] * c.whole, 0) << i;
        }
    }
}
