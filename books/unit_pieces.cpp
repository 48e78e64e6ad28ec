#include "books/unit_pieces.h"
#include "base/money_shares.h"
#include "base/numbers.h"
#include "books/line_cost.h"

double piecePrice(double unitPrice, double factor) { return factor > 0 ? roundN(unitPrice / factor, 8) : unitPrice; }

double unitOfPieces(double piecePrice, double factor)
{
    // What the 8 places of the piece price lost lies below the 6th decimal.
    return factor > 0 ? roundN(piecePrice * factor, 6) : piecePrice;
}

QVector<double> pieceAmounts(double unitAmount, const QVector<double> &pieces, double factor)
{
    double qty = 0;
    for (double q : pieces) qty += q;
    const int money = linePlaces();
    return sharesOf(roundN(unitAmount * qty / (factor > 0 ? factor : 1.0), money), pieces, money);
}
