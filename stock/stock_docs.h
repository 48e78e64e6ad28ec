// The rules of the stock document forms (transfers "DB", damage "BS" and
// overflow "BY"): the save with its refusals and number refit, the audit
// after it, line amounts and prices, the transfer's batch choice, cart rows
// of a quick add and the transfer's barcode entry. Every value is bound;
// tables and columns come from the kinds' registry rows.
#pragma once
#include "books/stock_lines.h"

#include <QString>

class Prompter;
struct DocKind;

namespace stockdocs {

// The registry rows of damage ("BS") and overflow ("BY").
const DocKind &damageKind(bool overflow);

// The entry tab's header.
struct Head {
    QString djh;       // the provisional number
    QString date;      // "yyyy-MM-dd"
    QString ckSn;      // the warehouse (a transfer's source)
    QString ckName;
    QString ckIn;      // a transfer's receiving warehouse
    QString ckInName;
    QString uSn, uName; // the handler
    QString note;      // as typed
};

// Save refusals of a transfer in their order ("" none): no lines, handler,
// source, receiving warehouse, the two equal.
QString transferRefusal(const Head &h, int lines);
// The same of damage and overflow: no kind ("请选择单据类型！"), no lines,
// handler, warehouse.
QString damageRefusal(const DocKind *kind, const Head &h, int lines);

// The stock question before a transfer is saved: true when it may go on
// (stockMessageAllows: a Refusal with cs_kc off).
bool transferStockAllows(const QString &djh, const QString &ckSn, Prompter &prompter);

// Audit on save: cs_shdj on.
using stocklines::auditOnSave;

// The stock question of a save, asked before anything is written: a
// transfer's always (transferStockAllows), a damage document's when the
// save audits it at once; true to go on. The audit checks again in its
// write.
bool saveStockAllows(const DocKind &kind, const Head &h, bool audit, Prompter &prompter);

// What a save did.
struct Saved {
    QString djh;          // the number the document was saved under
    qint64 id = 0;        // its header row
    bool audited = false; // posted at once
    QString notice;       // a refusal of the audit to show ("" none)
};

// The save: the operator's lines with impossible numbers refused; then, in
// one transaction, the number refitted (the operator's lines follow it)
// and the header appended, pending, dated date + `time` ("HH:mm"). With
// audit on save the date veto and the audit follow (its stock question
// through the prompter; a refusal stays pending and comes back as notice);
// without, the pending log line. A refusal of the save is raised (Refusal).
Saved save(const DocKind &kind, const Head &h, const QString &time, Prompter &prompter);

// The audit of a saved document by its kind (the routine of the kinds
// registry's StockDoc, engine/audit.h): auditDb, auditBs or auditBy after
// the date veto (verifyDjDate over the header's date).
AuditOutcome audit(const DocKind &kind, qint64 headerId, const QString &djh, Prompter &prompter);

// A transfer line's amount: quantity × price (× sale price with cs_dbdj
// "1"), to cs_jews with cs_zjews on.
double transferAmount(double sl, double dj, double sj);
// A damage or overflow line's amount: its cost, price × quantity as every
// posting and repair costs a line (lineCost).
double damageAmount(double sl, double dj);

// The transfer price of one unit of a product: with cs_dbdj "2" the preset
// purchase price of the unit (g_jj of the product or of its auxiliary unit),
// else the cost in the warehouse at the date × the unit's factor.
double transferPrice(const QString &gSn, const QString &unit, const QString &ckSn, const QString &date);

// The batch a line takes by default: the warehouse's batch with stock that
// expires first (an empty batch number empties the other texts).
using stocklines::Batch;
using stocklines::earliestBatch;

// A quick add of a transfer picker (several products at once): cart rows
// of `qty` base units at the transfer price of the base unit, one per batch
// the quantity takes, the first expiring first, less what the operator's
// cart and document docNo's lines take (stocklines::outboundShares). A
// transfer's cart row keeps the sale price in ts_lsj (the registry row
// copies it into db_sj). Returns the first row's id.
qint64 addTransferCartRow(const QString &gSn, const QString &ckSn, const QString &date, double qty,
                          const QString &docNo = {});

// The transfer's barcode entry.
struct ScanResult {
    QString djh;        // the number the line went under (refitted)
    QString message;    // a refusal to show ("" none)
    bool clearBox = false;
    qint64 lineId = 0;  // the line added or raised
};
// The code is cut before "，"; the product is looked up by its barcodes
// (auxiliary units and extra barcodes with cs_fzdw) among those with a
// stock row in the source warehouse (with stock above 0 unless cs_kc);
// `noRepeat` refuses a product already on the document; the stock question
// goes through the prompter (No: nothing added); the unit takes the
// first-expiring batch that still holds it after the document's lines, and
// with cs_possk a repeat scan of the code raises the operator's line of
// that batch by one.
ScanResult scanTransfer(const QString &djh, const QString &date, const QString &ckSn, const QString &code,
                        bool noRepeat, Prompter &prompter);

// Where the transfer line editor writes.
enum class TransferLineMode {
    CartAdd,     // a new row of the operator's cart
    CartModi,    // a cart row
    Line,        // a line of the entry document
    PendingLine, // a line of a pending document (takes the operator's name)
};
struct TransferLine {
    QString gSn;
    double sl = 0, dj = 0, sj = 0, factor = 1; // quantity and prices in the line's unit
    QString dw;                                  // the line's unit
    QString djh2;                                // source document
    qint64 idck = 0;                             // source line
    QString ph, yxq, scrq, mjph;
    QString entryNo{};                            // Line: the entry's number the line must still be the window's under
};
// Writes the row of the mode (quantity to the quantity decimals, one that
// rounds to 0 refused; price and sale price to the amount decimals, amount
// by transferAmount, base quantity by the unit's factor, the unit's
// barcode; an empty batch number empties the other batch texts). A pending
// line of a document audited or deleted meanwhile is refused (the text
// returned, nothing written), and so is a cart row or an entry's line no
// longer the window's (kLineGone of books/doc_refit.h); "" when written.
QString writeTransferLine(TransferLineMode mode, qint64 rowId, const TransferLine &l);

// Where the damage and overflow line editor writes.
enum class DamageLineMode { CartAdd, CartModi, Line, PendingLine };
struct DamageLine {
    QString gSn;
    double sl = 0, dj = 0;
    QString note, djh2;
    qint64 idck = 0;
    QString ph, yxq, scrq, mjph; // carried verbatim (an empty expiry stays empty)
    QString entryNo{};            // Line: the entry's number the line must still be the window's under
};
// Writes the row of the mode (quantity to the quantity decimals, one that
// rounds to 0 refused): the cart is the operator's jxc_tempspxf; a
// damage line keeps its source (gl_djh2, idck), an overflow line has none;
// the amount is price × quantity to cs_jews; an empty batch number empties
// the other batch texts; a pending line takes the operator's name and is
// refused once its document is no longer pending (the text returned); a
// cart row or an entry's line no longer the window's is refused (kLineGone).
QString writeDamageLine(const DocKind &kind, DamageLineMode mode, qint64 rowId, const DamageLine &l);

// The quick pick of the damage/overflow picker: one base unit at the
// warehouse's cost; damage takes the first-expiring batch that still holds
// it after the operator's cart and document docNo's lines.
qint64 addDamageCartRow(const DocKind &kind, const QString &gSn, const QString &ckSn, const QString &docNo = {});

// The damage editor's batch test: "" when the quantity fits the batch's
// stock; else with cs_kc on the question (asked through the prompter, No:
// "-"), with it off the refusal.
QString damageBatchRefusal(double qty, double batchStock, Prompter &prompter);

// The code as the scan reads it: trimmed and cut before the first "，".
QString scanCode(const QString &typed);

} // namespace stockdocs
