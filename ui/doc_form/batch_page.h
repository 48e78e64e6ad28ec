#pragma once
// The batch page of the document line editors ("库存批次选择"): the batches
// of a product with stock in one warehouse, earliest expiry first (newest
// row first with `newestFirst`, the damage editor's order); a click on a
// row hands that batch to the editor, which takes it with quantity 1 and
// its stock as the stock compared. Transfers, returns and requisitions
// share it.
#include "ui/dataset.h"

#include <QWidget>

class DataGrid;

// One batch row as the editors take it.
struct StockBatch {
    QString ph, yxq, scrq, mjph;
    double sl = 0;
};

class DocBatchPage : public QWidget {
    Q_OBJECT
public:
    explicit DocBatchPage(QWidget *parent = nullptr);
    // Lists the product's batches with stock in the warehouse.
    void load(const QString &gSn, const QString &ckSn, bool newestFirst = false);
    bool isEmpty() const { return qTkcpc.isEmpty(); }
    // The current row's batch (an empty batch number empties the other texts).
    StockBatch current() const;

    DataGrid *cxGridPcView;
    Dataset qTkcpc{QStringLiteral("Q_Tkcpc")};

signals:
    // A row clicked.
    void taken(const StockBatch &batch);
};
