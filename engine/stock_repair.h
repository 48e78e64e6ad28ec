#pragma once
// The stock repair work: the check list of stock rows that differ from the
// ledger balance, the recalculation of the ledger from a date, the
// synchronisation of one side with the other, the single-batch correction and
// the cost difference repair.
//
// Long work goes pair by pair (product and warehouse), each pair done whole
// (its repair rows, merged stock rows, walk, g_kc, kc_xssl), in commits that
// each hold whole pairs: every commit leaves the book consistent. A commit
// holds about 100 ms of work, its own writing to the disk included (as long
// as the commits before it took for the rows they changed), so that the
// progress is told again soon after it. Between commits other workstations
// get the book (the work leaves them a short gap), so a workstation that
// wants to write waits about one commit. A cancel (the progress callback
// answers false) or a failure stops at a pair boundary: pairs done stay
// done, the pair under way untouched, and running the work again completes
// it. The cost repair may also have rewritten pairs it had not come to yet
// (the receiving warehouse of a transfer, walked again with the transfer's
// cost; the products a split or bundle whose cost moved brought in, walked
// again with their new cost); the result counts them.
//
// While the recalculation or the cost repair runs, the book carries a mark
// (committed before anything else of the run, cleared when the work ends or
// is cancelled): a run killed part-way, or stopped by a failure, leaves it,
// and the next sign-in tells the operator to run the work again; a run
// killed before it had listed all its pairs is told as such.
#include "base/sql_conn.h"

#include <QList>
#include <QString>
#include <functional>

// ---------------------------------------------------------------- check list

// Separate receiving or delivery (cs_sprk or cs_spck): the book stock kc_zsl
// is compared with the ledger, else the current stock kc_sl.
bool separateReceiving();

struct RepairSelect {
    QString sql;
    Params params;
};
// The pairs whose stock row differs from the balance of the pair's latest
// ledger row (latest gl_kdrq, then largest id): g_sn, g_name, g_jm, dw_name,
// g_pjjj, kc_sl, kc_zsl, ck_sn, ck_name, gl_kc, gl_kczje, gg_name,
// color_name, by g_sn. ckSn "" or "-1": every warehouse (the operator's when
// bound). A pair without ledger row is never listed.
RepairSelect stockCheckSelect(const QString &ckSn, const QString &key);

// ---------------------------------------------------------------- progress

struct RepairProgress {
    int done = 0;  // pairs finished
    int total = 0; // pairs to do
    QString gSn, ckSn; // the pair about to be done
    int others = 0; // pairs besides the finished ones rewritten so far (RepairResult::others)
};
// Called before each pair, about every 50 ms inside a long pair, and once
// at the end; the recalculation also calls it (no pair named yet) between
// the stretches of the ledger it reads before the first pair. False stops
// the work there (inside a pair: that pair undone).
using RepairProgressFn = std::function<bool(const RepairProgress &)>;

struct RepairResult {
    int done = 0;
    int total = 0;
    // Pairs besides the `done` ones that the committed work rewrote (the
    // receiving warehouse of a transfer whose cost moved, the results of a
    // split or bundle whose cost moved, walked again).
    int others = 0;
    bool completed() const { return done == total; }
};

// ---------------------------------------------------------------- recalculation

// Every stock row of the warehouse ("-1": every warehouse), pseudo-product
// left out, in ck_sn, g_sn order; per pair: the opening and sync rows
// ("期初结转", "库存同步") dated from S deleted, duplicate stock rows merged
// into the lowest id (their quantities added), the ledger walked from its
// first row dated from S when there is one, the product's g_kc and the pair's
// sold quantity kc_xssl (xs and xt rows) set again. Products without any
// stock row get g_kc 0 once every pair is done.
RepairResult recalcStock(const QString &ckSn, const QString &fromDate, const RepairProgressFn &progress = {});

// ---------------------------------------------------------------- synchronisation

// One pair of the check list.
struct StockPair {
    QString gSn, ckSn, ckName;
};
// The pairs of a check-list select, in its order.
QList<StockPair> stockPairs(const RepairSelect &select);

// The modes, by index of the mode list: without separate receiving 0 ledger
// -> kc_sl and kc_zsl, 1 kc_sl -> ledger; with it 0 ledger -> kc_zsl,
// 1 kc_zsl -> ledger, 2 kc_sl -> kc_zsl, 3 kc_zsl -> kc_sl.
QStringList syncModeNames(bool separate);
// Each pair's figures are read again inside its step; a pair that now
// agrees is skipped. A ledger-side change writes a "qc" row (ghs_name "同步",
// dated now to the minute, at the cost in force) and walks the pair from it.
RepairResult syncStock(const QList<StockPair> &pairs, int mode, bool separate, const RepairProgressFn &progress = {});

// ---------------------------------------------------------------- single batch

struct BatchEdit {
    double qty = 0;
    QString ph, mjph, scrq, yxq; // an empty batch number empties the others
};
// Rewrites the batch row `id`, sets the pair's kc_sl and kc_zsl to the sum
// of its batches (kc_zcb at kc_cbj), the product's g_kc, and writes the log
// line, in one transaction. `oldYxq` is the expiry as the dialog showed it.
void checkSingleBatch(qint64 id, const BatchEdit &e, const QString &oldYxq, const QString &newQtyText);

// ---------------------------------------------------------------- cost difference repair

struct CostRepairRow {
    QString gSn;
    double ceje = 0; // the summary's difference amount
};
// The rows that qualify (not the pseudo-product; |ceje| > 1 unless `evenZero`)
// walked with the cost-aware recalculation from their first row dated from
// S in each warehouse of `ckSns`, after the pair's opening and sync rows
// dated from S are deleted; updateDocs rewrites the source documents' costs.
RepairResult repairCostDifferences(const QList<CostRepairRow> &rows, const QStringList &ckSns, const QString &fromDate,
                                   bool evenZero, bool updateDocs, const RepairProgressFn &progress = {});

// ---------------------------------------------------------------- unfinished work

// The sign-in's notice of a recalculation or cost repair that a previous run
// left unfinished (killed part-way or stopped by a failure): which work, from
// which date, how many product/warehouse pairs it left and the first of them,
// and that running it again over them completes it; "" when there is none.
QString unfinishedRepairNotice();
