#pragma once
// Posting of the warehouse documents entered on their own forms: stock
// transfers (DB), damage (BS) and overflow (BY). Each audit is one
// transaction with the header's status change; its cancel is unCheckDb,
// unCheckBs or unCheckBy (un_check.h).
//
// Rows a posting leaves, keyed by the document number N:
//   jxc_goodslist gl_djh = N: a transfer writes all its in-rows (receiving
//                 warehouse) in line order, then all its out-rows (source
//                 warehouse); damage and overflow one row per line
//   jxc_kcsp, jxc_tkc; jxc_goods.g_kc for damage and overflow only
//   jxc_yyfy      gl_djh = N: the cost difference of a damage (费用) or
//                 overflow (收入) document whose ledger values do not sum to 0
//   jxc_bysp      idck = id on the overflow's lines
#include <QString>

class Prompter;

// The outcome of a stock document's audit.
struct StockAudit {
    QString refusal;       // why nothing was posted ("" when posted or declined)
    bool declined = false; // the operator answered No to the stock question
    bool posted() const { return refusal.isEmpty() && !declined; }
};

// The audit of one saved document, named as auditCj names it (post_docs.h):
// its header row id and the number the caller shows; refusals as there
// (gone, audited, renumbered: kRenumbered), and a header whose handler or
// warehouse is gone, or a line whose product is gone or whose numbers are
// impossible, is refused with nothing changed. A number two workstations
// saved twice is repaired first, so only the caller's document posts.
//
// The stock of the source warehouse (transfer, "DB") or of the warehouse
// (damage, "BS") is checked before anything is written: a shortage is asked
// through the prompter with cs_kc on (No: declined) and refused with it off.
// Overflow is not checked.
StockAudit auditDb(qint64 headerId, const QString &djh, Prompter &prompter);
StockAudit auditBs(qint64 headerId, const QString &djh, Prompter &prompter);
StockAudit auditBy(qint64 headerId, const QString &djh, Prompter &prompter);

// The postings themselves (no status change, no stock question), in one
// transaction (a savepoint inside the caller's). PostingRefused or SqlError
// leave everything as it was.
void checkDb(const QString &djh);
void checkBs(const QString &djh);
void checkBy(const QString &djh);
