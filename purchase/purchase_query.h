#pragma once
// The purchase query over audited receipts (CJ) and returns (CT) together:
// the documents (one list of both, receipts before returns on a day), the
// summary by product and the posted ledger rows of a period, narrowed by
// kind ("cj", "ct", or "qk": documents with an open balance), the date
// compared (made or audited), the supplier and key typed, the advanced
// filter (warehouse, operator, product class) and the warehouse binding.
// Periods are half-open; every value is bound (books/pair_query.h).
#include "books/pair_query.h"

#include <QString>

namespace pquery {

using Filter = pairq::Filter; // partner: the supplier typed

// The receipts and returns on the kit's pair query.
const pairq::Pair &pair();

QString documentsSql(const Filter &f, Params &ps);
QString summarySql(const Filter &f, Params &ps);
QString linesSql(const Filter &f, Params &ps);
// The ledger rows of one product of the summary.
QString productLinesSql(const QString &gSn, const Filter &f, Params &ps);

// The refusal of a payment against a listed document ("" none): a receipt
// paid, discounted or paid later up to its payable, a return refunded
// down to its (negative) payable.
inline const QString kNoPaymentNeeded = QStringLiteral("该单据不需要付款！");
QString paymentRefusal(const QString &no, double yfje, double sfje, double yhje, double hkje);

// The refusal of a whole return of a listed document ("" none).
QString wholeReturnRefusal(const QString &no);

} // namespace pquery
