#pragma once
// Member card numbers (jxc_hyxx.hy_bh): the one form a card number takes,
// as enrolment, the member import and the card replacement store it and as
// every window that looks a member up by a typed card number matches it (the
// till, the gift window, the card transfer, the member searches).
#include <QString>

namespace members {

// The typed text trimmed, through sqlSafeName: "2024-001" and "A(1)/2+3"
// keep their characters.
QString cardKey(const QString &typed);

} // namespace members
