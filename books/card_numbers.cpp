/*
 * Gives a typed member card number its one stored and matched form.
 */
#include "books/card_numbers.h"
#include "base/text_safe.h"

namespace members {

QString cardKey(const QString &typed) { return sqlSafeName(typed.trimmed()); }

} // namespace members
