#pragma once
// An amount parted by weights at the money places.
#include <QVector>

// An amount parted by weights (a line's quantity over its batches, the
// bill's lines over the total shown, a discount over the lines) at n
// decimals, by the largest remainders: each share is its fair part cut
// down to a unit of the n-th decimal, and the units the cuts leave go one
// each to the shares that lost most (the first of equal ones). So every
// share moves the same way as the amount, none by more than its fair part
// plus one unit, and the shares add up to the amount; what the amount
// holds beyond n decimals goes with the last. Weights adding up to 0 part
// it equally.
QVector<double> sharesOf(double whole, const QVector<double> &weights, int n);
