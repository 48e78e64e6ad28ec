#pragma once
// A box of money that takes whole cents only: up to 15 digits, a point and
// two decimals, a leading minus only with `negative`. What it refuses is never
// typed, so no fraction of a cent reaches a payment or a balance (every
// payment, top-up and balance box of the till and the member windows).
class QLineEdit;

void takeCents(QLineEdit *e, bool negative = false);

// A box where a line's quantity is typed (the till's new quantity): digits
// and a point only, at most 13 digits before it. A negative or impossible
// figure is never typed; what is typed is read by typedQtyRefusal
// (books/line_cost.h), which refuses one that rounds to 0.
void takeQuantity(QLineEdit *e);
