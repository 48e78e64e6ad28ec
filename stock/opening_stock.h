// Opening stock by batch: per product and warehouse one opening row in the
// stock ledger (kind "qc", no number, dated 1 January five years back),
// one batch row per batch entered, the stock row rebuilt from the opening
// row and the product's stock and preset prices. Each save, each deletion
// of selected batches and a whole batch fill is one transaction. Quantities and costs
// below 0 are refused; the product's stock changes by exactly what its
// stock row in the warehouse changes; its average cost is weighted over
// all warehouses.
#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

namespace openingstock {

// "yyyy-01-01" of the current year minus 5.
QString openingDate();

// A batch as entered (the texts as typed; an empty batch number empties
// the other three).
struct Batch {
    QString ph, scrq, yxq, mjph;
    double sl = 0;  // quantity
    double cbj = 0; // unit cost
};

// A settlement's carry-forward rows ("qc" without a number, like the
// opening row) hold the stock of business settled: they count as business.

// The condition that a ledger row (columns prefixed by `alias`) is business
// a change of the opening stock must not overwrite: a row with a number or
// a carry-forward. It takes one parameter, kCarryForward (books/settlement.h).
QString changeBlockingRow(const QString &alias = QString());

// "该商品已经发生业务，不能重复建账！" when the product has ledger rows of
// business in the warehouse (another warehouse does not count); "" else.
QString addRefusal(const QString &gSn, const QString &ckSn);
// "该商品发生过业务，不能修改建账信息！" for a change; "" else.
QString changeRefusal(const QString &gSn, const QString &ckSn);

// A new batch; "" when saved, else the refusal (nothing changed).
QString addBatch(const QString &gSn, const QString &ckSn, const Batch &b);
// The batch row `batchId` replaced by `b`; "" or the refusal.
QString changeBatch(const QString &gSn, const QString &ckSn, qint64 batchId, const Batch &b);

// Deletes the batch rows (by id) of the warehouse in one transaction; a
// product in use in the warehouse is reported and kept.
struct Deleted {
    int count = 0;
    QStringList inUse; // one line per row kept
};
Deleted deleteBatches(const QString &ckSn, const QVector<qint64> &batchIds);

// The batch fill: every product (of the class; "" every class) without a
// stock row in the warehouse gets the batch's quantity at its preset
// purchase price. Returns the number filled.
int fill(const QString &ckSn, const QString &classSn, const Batch &b);

} // namespace openingstock
