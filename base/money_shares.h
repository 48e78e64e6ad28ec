#pragma once
// An amount parted by weights at the money places.
#include <QVector>

// An amount parted by weights (a line's quantity over its batches, the
// bill's lines over the total shown): every share but the last at n
// decimals, the last the rest, so that the shares add up to the amount.
// Weights adding up to 0 part it equally.
QVector<double> sharesOf(double whole, const QVector<double> &weights, int n);
