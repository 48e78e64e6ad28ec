#pragma once
// Member card passwords (jxc_hyxx.hy_mm): the value stored for a typed
// password and the one check every caller shares (till, card transfer, card
// replacement).
#include <QString>

namespace members {

// The value stored for a typed password (salted hash of the card cost; "" for no password).
QString cardPasswordValue(const QString &typed);
// The one check of a card password: a stored value not in hash form is
// compared as it stands once and rewritten; a card without a password is
// never written.
bool checkCardPassword(const QString &hySn, const QString &typed);

} // namespace members
