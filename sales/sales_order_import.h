#pragma once
// The import of audited sales-order lines into the sale being entered
// ("导入订单" with review before outbound, cs_cs008): the kit's order import
// (books/order_import.h) from XD into XS. A line keeps the order line's
// prices, tax, discount, batch and costs and takes the quantity still open
// (or the ordered one), delivered at once unless goods leave separately
// (cs_spck), its order in gl_djh2 and the order line's id2 in id3; checked
// by the sale's handler on its date. The lines just imported then take the
// current cost of the order's warehouse on the sale's date (cost per base
// unit, line cost and total cost); lines entered before keep theirs. An
// order line whose unit factor is below 0 refuses the import as a Refusal
// (negativeFactorRefusal of engine/line_numbers.h, "…，不能导入！"), and
// nothing is taken.
#include "books/order_import.h"

#include <QList>
#include <QString>

namespace simport {

// The sale being filled: number, date and handler's name.
struct SaleTarget {
    QString docNo, date, handler;
};

// The offered orders, an order's lines and the lines of every order
// (books/order_import.h; every warehouse).
QString ordersSql(const orderimport::Filter &f, Params &params);
QString orderLinesSql();
QString detailSql(const orderimport::Filter &f, Params &params);
orderimport::Header orderHeader(const QString &orderNo);

// A whole order replaces the operator's lines of the sale; chosen lines
// (in the order given) are added, the cost taken from the warehouse of the
// first one's order. One transaction each; the number used.
QString importWholeOrder(const SaleTarget &t, const QString &orderNo, bool original);
QString importOrderLines(const SaleTarget &t, const QList<qint64> &orderLineIds, bool original);

} // namespace simport
