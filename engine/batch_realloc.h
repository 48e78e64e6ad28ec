#pragma once
// Goods take their batches where they leave. A line whose batch the
// allocation proposed when it was entered (t_phfp 1: a scan, a quick add)
// may have gone stale since: another till or clerk sold that batch
// meanwhile, or a held bill waited. Such lines are allocated again inside
// the write's transaction (payment, save, audit, re-audit, recall) from the
// stock stored then, by the one allocation (allocateOutbound of
// books/batch_expiry.h); a batch picked by hand (t_phfp 0) is kept, and the
// write's stock check tests it.
#include <QSet>
#include <QString>
#include <QStringList>

struct DocKind;

struct Reallocated {
    int moved = 0;       // lines given another batch (or spread over several)
    QStringList expired; // expired batches (month rule) the proposed lines leave from, moved or not
};

// Allocates again the proposed lines of document djh of kind `k` leaving
// warehouse ckSn ("": each line's own, ck_sn), in line order, each after what the document's other lines
// take. A line keeps its row and takes the first share; each further share
// is a copy of it with its part of the quantity and of every amount, at the
// money places (sharesOf of base/money_shares.h), the line keeping the rest:
// the line's amounts keep their total exactly. A unit no batch holds whole
// while together they do (a box of 10 over batches of 6 pieces) is written
// in pieces first: the base unit, factor 1, its prices by the piece. No
// batch of the warehouse holding stock: the line stays as it is. With
// `expiredAllowed` false a line whose shares would take an expired batch it
// does not name already stays as it is too (it is sold from an expired
// batch only after the question). Every proposed line's batches are judged
// by the month rule, a line that keeps its batch by that batch. One
// transaction (a savepoint inside the caller's). With `everyLine` a line
// whose batch was picked by hand is allocated again too (goods moved to
// another warehouse leave from the batches there).
Reallocated reallocateProposedLines(const DocKind &k, const QString &djh, const QString &ckSn, bool expiredAllowed,
                                    bool everyLine = false);

// The expired batches (month rule) the lines of document djh leave from as
// they stand, proposed or picked: productBatchKey of books/batch_expiry.h.
QSet<QString> expiredBatchesOf(const DocKind &k, const QString &djh);

// The expired batches the lines would leave from after
// reallocateProposedLines (expired batches allowed), found in a transaction
// that is undone: what to ask before the write.
QSet<QString> reallocationExpired(const DocKind &k, const QString &djh, const QString &ckSn, bool everyLine = false);

// Inside a sale's write (the till's payment, the audit of a pending sale):
// the proposed lines allocated again from the stock as it is then (an
// expired batch taken only with cs_cs017 off), then every line judged where
// its goods leave. A line leaving from an expired batch is refused with
// kSaleExpiredRefused: with cs_cs017 on any, off one the operator was not
// asked about and answered Yes (`answered`: productBatchKey) before the
// write; a batch that expired since the question, or that the allocation
// moved a line onto meanwhile, so is asked at the next try. "" when the
// write may go on. The caller's transaction undoes the allocation on a
// refusal.
QString reallocateSaleLines(const DocKind &k, const QString &djh, const QString &ckSn, const QSet<QString> &answered,
                            bool everyLine = false);

