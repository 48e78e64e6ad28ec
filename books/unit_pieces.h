#pragma once
// A unit sold in pieces: a box no batch gives whole goes as its pieces
// (t_zhxs on the sales lines keeps the unit's factor), priced as the unit.
#include <QVector>

// Each piece's price is the unit's by the piece at 8 places, so that the
// piece price times the factor gives the unit's price again (unitOfPieces).
double piecePrice(double unitPrice, double factor);
double unitOfPieces(double piecePrice, double factor);

// What pieces of a unit come to, line by line: `unitAmount` (the unit's
// price at its rate, at the line places) for as many units as the pieces
// make, parted over `pieces` by their quantities (sharesOf of
// base/money_shares.h). The same pieces give the same split on every road:
// the scan, a member chosen or taken off, a quantity changed.
QVector<double> pieceAmounts(double unitAmount, const QVector<double> &pieces, double factor);
