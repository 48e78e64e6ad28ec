#include "base/money_shares.h"
#include "base/numbers.h"

#include <algorithm>

QVector<double> sharesOf(double whole, const QVector<double> &weights, int n)
{
    QVector<double> out(weights.size());
    if (out.isEmpty()) return out;
    double of = 0;
    for (double w : weights) of += w;
    double given = 0;
    for (int i = 0; i + 1 < out.size(); ++i) {
        out[i] = roundN(of != 0 ? whole * weights[i] / of : whole / out.size(), n);
        given += out[i];
    }
    out.back() = roundN(whole - given, std::max(n, 8));
    return out;
}
