#include "engine/post_env.h"
#include "books/login_state.h"

namespace postenv {

namespace {
const int kMoneyDecimals = 2; // the places of a money amount: cents
} // namespace

int totalDecimals()
{
    if (!isTrue(csZjews)) return csXsws;
    bool ok = false;
    const int n = csJews.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= 8 ? n : 2;
}

int stockValueDecimals()
{
    if (isTrue(csZjews)) return totalDecimals();
    return csXsws < kMoneyDecimals ? kMoneyDecimals : csXsws;
}

} // namespace postenv
