#include "base/money_shares.h"
#include "base/numbers.h"

#include <algorithm>
#include <cmath>
#include <numeric>

QVector<double> sharesOf(double whole, const QVector<double> &weights, int n)
{
    QVector<double> out(weights.size());
    if (out.isEmpty()) return out;
    n = std::clamp(n, 0, 8);
    const double scale = std::pow(10.0, n);
    double of = 0;
    for (double w : weights) of += w;
    // The amount in whole units of the n-th decimal, taken on its size.
    const double sign = whole < 0 ? -1.0 : 1.0;
    const double size = roundN(std::fabs(whole), 8);
    const double units = std::floor(size * scale + 1e-6);
    QVector<double> cut(out.size()), lost(out.size());
    double given = 0;
    for (int i = 0; i < out.size(); ++i) {
        const double fair = of != 0 ? units * weights[i] / of : units / out.size();
        cut[i] = std::floor(fair + 1e-9);
        lost[i] = fair - cut[i];
        given += cut[i];
    }
    QVector<int> order(out.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return lost[a] > lost[b] + 1e-9; });
    // What the cuts left, a unit each in that order (never more than one
    // round but for weights of mixed signs).
    for (long long left = std::llround(units - given), k = 0; left != 0; ++k) {
        const int step = left > 0 ? 1 : -1;
        const int i = order[int(step > 0 ? k % order.size() : order.size() - 1 - k % order.size())];
        cut[i] += step;
        left -= step;
    }
    for (int i = 0; i < out.size(); ++i) out[i] = roundN(sign * cut[i] / scale, n);
    // Beyond the n decimals.
    out.back() = roundN(out.back() + sign * (size - units / scale), std::max(n, 8));
    return out;
}
