#pragma once
// The statements of the current stock window: stock per product over all
// warehouses or in one, stock of one warehouse as it stood at the end of a
// day, batch stock, and the deletion of empty batches.
#include "base/sql_conn.h"

#include <QString>

struct StockSelect {
    QString sql;
    Params params;
};

struct StockFilter {
    QString ckSn;        // "" or "-1": every warehouse (the operator's when bound)
    QString classSn;     // "" the root
    QString key;         // typed text, trimmed here
    bool hideZero = false;      // 不显示库存为零的商品
    bool showDisabled = false;  // 显示禁用商品
    // The search dialog's conditions, for the one query it starts.
    QString ghsSn;       // the product's own supplier
    QString qtyOp;       // "", "=", ">=", "<=", "<>", ">", "<"
    double qty = 0;
};

// Current stock (every jxc_goods column, gc_name, kcsl, kczsl, xssl, cbjj,
// kczje, xszje, fzkc), ordered by g_sn; the pseudo-product never.
StockSelect currentStockSelect(const StockFilter &f);

// Stock of every product of the warehouse at the end of `day` ("yyyy-MM-dd"):
// for each product the ledger row with the latest gl_kdrq before the next
// day began (the largest id among rows of that time). One statement.
StockSelect stockAtDateSelect(const QString &ckSn, const QString &day, const QString &classSn, const QString &key);

// Batch stock of one warehouse or every one ("" / "-1"), zero batches only
// with `withZero`.
StockSelect batchStockSelect(const QString &ckSn, const QString &classSn, const QString &key, bool withZero);

// Deletes the batches of quantity 0 in every warehouse.
void deleteEmptyBatches();
