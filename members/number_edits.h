#pragma once
// Small widget helpers of the member windows: number boxes that take only
// what the column can carry (so no text is ever read as 0 unseen) and the
// date text of an editor.
#include <QString>

class QDateEdit;
class QLineEdit;

namespace members {

// An amount of money in whole cents: up to 15 digits, a point and two
// decimals, no sign (stored value, top-up amounts, the parts of a payment).
void takeAmounts(QLineEdit *e);
// Points: a whole number of up to 12 digits, no sign.
void takeWholeNumbers(QLineEdit *e);

// The editor's date as "yyyy-MM-dd".
QString dayText(const QDateEdit *d);

} // namespace members
