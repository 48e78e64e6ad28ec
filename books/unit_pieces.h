#pragma once
// A unit sold in pieces: a box no batch gives whole goes as its pieces
// (t_zhxs on the sales lines keeps the unit's factor), priced as the unit.
#include <QString>
#include <QVector>

struct LineTable;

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

// Row `id` of the line table `t` (a cart or a document's lines, a unit of
// `factor` base units of product gSn) rewritten in the base unit: its
// quantity (and quantity out) in pieces, factor 1 where the lines keep a
// factor (g_zhxs, the cart's ts_zhdj), the base unit's name and barcode, each unit price by the
// piece (piecePrice) and the unit's factor in t_zhxs where the lines keep
// it; its amounts and base quantity stand. In the caller's transaction.
void rowInPieces(const LineTable &t, qint64 id, const QString &gSn, double factor);
