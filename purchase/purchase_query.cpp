/*
 * Runs the purchase query through the pair-query kit with one Pair, receipts CJ forward and
 * returns CT back, and judges payments and whole returns by the number's prefix.
 */
#include "purchase/purchase_query.h"
#include "purchase/receipts.h"

namespace pquery {

const pairq::Pair &pair()
{
    static const pairq::Pair p{.forward = "CJ", .back = "CT", .keyByNumber2 = true};
    return p;
}

QString documentsSql(const Filter &f, Params &ps) { return pairq::documentsSql(pair(), f, ps); }

QString summarySql(const Filter &f, Params &ps) { return pairq::summarySql(pair(), f, ps); }

QString linesSql(const Filter &f, Params &ps) { return pairq::linesSql(pair(), f, ps); }

QString productLinesSql(const QString &gSn, const Filter &f, Params &ps) { return pairq::productLinesSql(pair(), gSn, f, ps); }

// A receipt of payable 100 with 60 paid and 40 discount sums to 100 and is refused; a return
// counts no discount; any other prefix is never refused.
QString paymentRefusal(const QString &no, double yfje, double sfje, double yhje, double hkje)
{
    if (no.startsWith(QLatin1String("CJ")) && sfje + yhje + hkje >= yfje) return kNoPaymentNeeded;
    if (no.startsWith(QLatin1String("CT")) && sfje + hkje <= yfje) return kNoPaymentNeeded;
    return QString();
}

QString wholeReturnRefusal(const QString &no)
{
    // The kind check goes first; the receipt's own check runs only when it passes.
    const QString kind = pairq::wholeReturnKindRefusal(pair(), no);
    return kind.isEmpty() ? receipt::wholeReturnRefusal(no) : kind;
}

} // namespace pquery
