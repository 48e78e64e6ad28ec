#pragma once
// Goods take their batches where they leave. A line whose batch the
// allocation proposed when it was entered (t_phfp 1: a scan, a quick add)
// may have gone stale since: another till or clerk sold that batch
// meanwhile, or a held bill waited. Such lines are allocated again inside
// the write's transaction (payment, save, audit, re-audit, recall) from the
// stock stored then, by the one allocation (allocateOutbound of
// books/batch_expiry.h); a batch picked by hand (t_phfp 0) is kept, and the
// write's stock check tests it.
#include <QString>
#include <QStringList>

struct DocKind;

struct Reallocated {
    int moved = 0;       // lines given another batch (or spread over several)
    QStringList expired; // expired batches (month rule) a line newly takes
};

// Allocates again the proposed lines of document djh of kind `k` leaving
// warehouse ckSn, in line order, each after what the document's other lines
// take. A line keeps its row and takes the first share; each further share
// is a copy of it with its part of the quantity and of every amount, at the
// money places (sharesOf of base/money_shares.h), the line keeping the rest:
// the line's amounts keep their total exactly. No batch of the warehouse
// holding stock: the line stays as it is. With `expiredAllowed` false a line
// whose shares would take an expired batch it does not name already stays as
// it is too (it is sold from an expired batch only after the question). One
// transaction (a savepoint inside the caller's).
Reallocated reallocateProposedLines(const DocKind &k, const QString &djh, const QString &ckSn, bool expiredAllowed);

// The expired batches reallocateProposedLines would newly take, found in a
// transaction that is undone: what to ask before the write.
QStringList reallocationExpired(const DocKind &k, const QString &djh, const QString &ckSn);
