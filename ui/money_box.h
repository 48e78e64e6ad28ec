#pragma once
// A box of money that takes whole cents only: up to 15 digits, a point and
// two decimals, a leading minus only with `negative`. What it refuses is never
// typed, so no fraction of a cent reaches a payment or a balance (every
// payment, top-up and balance box of the till and the member windows).
class QLineEdit;

void takeCents(QLineEdit *e, bool negative = false);
