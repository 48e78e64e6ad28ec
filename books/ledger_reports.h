#pragma once
// The purchase-sales-stock summary and the movement detail: what the stock
// ledger (jxc_goodslist) says about a period, per product or row by row.
// Both read the movement-kind table (movement_kinds.h) and the running
// figures the posting engine stored on the rows; neither writes anything,
// so two workstations under one operator name never share a result.
#include "books/bound_sql.h"

#include <QString>

// The filters both reports share. A period is half-open: from the start of
// `from` to the start of `until` (the day after the last day shown).
struct LedgerFilter {
    QString from;      // "yyyy-MM-dd"
    QString until;     // "yyyy-MM-dd", excluded
    QString warehouse; // ck_sn; empty: every warehouse (the operator's own when bound)
    QString classCode; // gc_sn; a class takes its sub-classes; empty: every class
    QString key;       // search text as typed (trimmed and made SQL-safe here); empty: no search
    bool exact = false; // the key equals code, short code, name or model instead of containing it
};

// ---------------------------------------------------------------- the summary
// One row per product: g_sn, gc_name, g_name, dw_name, gg_name, color_name,
// g_sccs; opening gl_kc/gl_kczje, inbound rksl/rkzje, outbound cksl/ckzje,
// closing glkc/glkczje; in the cost view also the differences cesl/ceje
// (opening + in - out - closing). Ordered by product code.
struct StockSummaryQuery : LedgerFilter {
    bool costView = false;   // sales and their returns at cost (gl_zcb) instead of their amount
    bool periodOnly = false; // 统计本期: closing within the period, only products moved in it
};
BoundSql stockSummarySql(const StockSummaryQuery &q);

// ---------------------------------------------------------------- the detail
// Ledger rows with their document label and the movement on its side:
// id, gl_flag, gl_djh, gl_kdrq, g_sn, gc_name, g_name, dw_name, gg_name,
// color_name, g_sccs, ghs_name, ck_name, dnote, gl_sqsl, gl_sqje, rkdj,
// rksl, rkje, ckdj, cksl, ckje, gl_kc, gl_pjjj, gl_kczje, gl_checker,
// gl_chkrq, a_name, gl_note.
// The movements of the period, ordered by warehouse name, product, date, id.
BoundSql stockMovesSql(const LedgerFilter &f);
// The opening entries (qc) of every date, ordered by product, date, id;
// nonZeroOnly leaves out those of quantity 0. The period is not used.
BoundSql openingEntriesSql(const LedgerFilter &f, bool nonZeroOnly);

