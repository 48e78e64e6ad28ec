// The rules of the department requisition ("LY") and department return
// ("LT") forms, and of the production receipt ("SC") and production return
// ("ST") forms on the same frame: the save with its refusals, stock
// question and number refit,
// the audit after it, line amounts, the requisition's barcode entry, cart
// rows and line writes of the pickers and editors, the receipt copied whole,
// the return's open requisition lines, the whole return and the write-off.
// Requisitions and returns keep their lines in jxc_bmlysp: the line note in
// t_ph, the batch number in t_ph2; production documents in jxc_scrksp
// (positive quantities, sc_flag 1 / -1), the batch number in t_ph. Every
// value is bound.
#pragma once
#include "books/stock_lines.h"
#include "books/doc_scan.h"

#include <QString>

class Prompter;
struct DocKind;

namespace deptdocs {

const DocKind &requisitionKind(); // LY
const DocKind &returnKind();      // LT
const DocKind &productionKind();  // SC
const DocKind &productionReturnKind(); // ST
// LT and ST: goods come back (LT) or go back (ST) against earlier documents.
bool isReturn(const DocKind &k);
// SC and ST.
bool isProduction(const DocKind &k);

// The entry tab's header.
struct Head {
    QString djh;  // the provisional number
    QString date; // "yyyy-MM-dd"
    QString ckSn, ckName;
    QString deSn, deName; // the department
    QString uSn, uName;   // the handler
    QString note;         // as typed
};

// Save refusals in their order ("" none): no lines, handler, warehouse,
// department (the production forms: "请选择生产部门！").
QString saveRefusal(const Head &h, int lines, const DocKind &kind = requisitionKind());
// Audit on save: cs_shdj on.
using stocklines::auditOnSave;
// The save's question (requisitions and their returns ask the
// requisition's texts; production receipts and returns their own).
QString saveQuestion(bool audit, const DocKind &kind = requisitionKind());

struct Saved {
    QString djh;
    qint64 id = 0;
    bool declined = false; // No to the stock question: nothing written
    bool audited = false;
    QString notice; // a refusal of the audit to show ("" none)
};
// The stock question of a save, asked before anything is written
// (stockMessageAllows): a requisition's, and a production return's when the
// save audits it at once; true to go on. The audit checks again in its
// write.
bool saveStockAllows(const DocKind &kind, const Head &h, bool audit, Prompter &prompter);

// The save: impossible numbers refused; a requisition's stock question
// (stockMessageAllows: a Refusal with cs_kc off, No declines); then in one
// transaction the number refitted (the operator's lines follow it) and the
// header appended, pending, dated date + `time` ("HH:mm"), its total the
// sum of the document's own lines (negated for a return); then the audit
// after the date veto, or the pending log line. A refusal is raised.
// Production documents are not stock-checked at save (a return's audit
// checks); their header has no partner (ghs_sn empty) and both totals.
Saved save(const DocKind &kind, const Head &h, const QString &time, Prompter &prompter);

// The audit of a saved document (the routine of the kinds registry's Dept,
// engine/audit.h) after the date veto (verifyDjDate over the header's
// date); an audited document is declined without a word.
AuditOutcome audit(const DocKind &kind, qint64 headerId, const QString &djh, Prompter &prompter);

// A line's amount: quantity × price, to cs_jews with cs_zjews on.
double lineAmount(double sl, double dj);

using stocklines::Batch;

// ---------------------------------------------------------------- production

// The production receipt's barcode entry: the code cut before "，" by the
// entry bar; the product by its main barcode only; `noRepeat` refuses a
// product already on the document; always a new line of 1 at the purchase
// price by cs_cgdj (to cs_xsws), sc_flag 1, under the refitted number.
docs::ScanResult scanProduction(const QString &djh, const QString &date, const QString &code, bool noRepeat);
// A quick add of the production picker: a cart row of 1 at the price by
// cs_cgdj (to cs_xsws, the amount by lineAmount); a return takes the
// first-expiring batch with a batch number that still holds the unit after
// the operator's cart and document docNo's lines (stocklines::
// outboundShares; none without one). Returns the row id (0 for a product
// that is gone).
qint64 addProductionCartRow(const DocKind &kind, const QString &gSn, const QString &ckSn, const QString &docNo = {});
// A pending production return's header totals from its lines (the
// discount product left out), negated as the return stores them: after the
// kit's recomputation, which stores them as its lines read.
void negateReturnTotals(qint64 headerId);

// The production picker's goods list: a receipt every enabled product, most
// purchased first (total stock as kc_sl); a return the products audited
// production receipts brought into the warehouse that has a stock row of
// them, by code (that stock as kc_sl; params: the warehouse twice).
// `byClass`: "a.gc_sn=?" bound last.
QString productionGoodsSql(const DocKind &kind, bool byClass);

// The requisition's barcode entry: the code cut before "，"; the product
// among those stocked in the warehouse (above 0 unless cs_kc), also by unit
// and extra barcodes with cs_fzdw; `noRepeat` refuses a product already on
// the document; the stock of the warehouse below the unit's factor refused
// (cs_kc off) or asked (No: nothing added); one line of 1 in the unit at the
// cost × factor with the first-expiring batch that still holds it after the
// document's lines, under the refitted number.
docs::ScanResult scanRequisition(const QString &djh, const QString &date, const QString &ckSn, const QString &code,
                                 bool noRepeat, Prompter &prompter);

// A quick add of the requisition picker: a cart row of 1 base unit at the
// cost in the warehouse at the date, with the first-expiring batch that
// still holds it after the operator's cart and document docNo's lines.
qint64 addRequisitionCartRow(const QString &gSn, const QString &ckSn, const QString &date, const QString &docNo = {});

// Where the requisition line editor writes.
enum class LineMode {
    CartAdd,     // a new row of the operator's cart
    CartModi,    // a cart row
    Line,        // a line of the entry document
    PendingLine, // a line of a pending document (takes the operator's name)
};
struct Line {
    QString gSn;
    double sl = 0, dj = 0, factor = 1; // quantity and price in the line's unit
    QString dw;                        // the line's unit
    QString note;
    QString djh2;
    qint64 idck = 0;
    QString ph, yxq, scrq, mjph;
    QString entryNo{}; // Line: the entry's number the line must still be the window's under
};
// Writes the row of the mode: quantity to the quantity decimals (one that
// rounds to 0 refused), price to cs_xsws, amount by lineAmount, base
// quantity by the factor, the unit's barcode; an empty batch number empties
// the other batch texts; batch texts are stored as taken. A pending line of
// a document no longer pending is refused (the text returned), and a cart
// row or an entry's line no longer the window's (kLineGone of
// books/doc_refit.h).
QString writeRequisitionLine(LineMode mode, qint64 rowId, const Line &l);

// The stock test of a requisition line: "" when quantity × factor fits
// `stock`; with cs_kc on the question (No: "-"), off the refusal.
QString lineStockRefusal(double baseQty, double stock, Prompter &prompter);

// A purchase receipt copied whole into the entry document at the receipt's
// purchase prices (lines of quantity 0 left out and counted).
struct ReceiptCopy {
    QString djh;      // the number the lines went under ("" nothing copied)
    QString note, ckName, uName;
    int copied = 0, skipped = 0;
    QString message;  // what to tell the operator ("" nothing)
};
ReceiptCopy copyReceipt(const QString &receiptNo, const QString &djh, const QString &date);

// ---------------------------------------------------------------- returns

// The open requisition lines of audited requisitions of the warehouse and
// department (ly_sl above returned + written off), with goods, handler and
// the quantity still out (sysl); `byClass` adds "a.gc_sn=?" bound last.
QString openLinesSql(bool byClass);
// What is still out on a requisition line (ly_sl − ly_hhsl − ly_qxsl).
double openQuantity(qint64 lyLineId);
// The price a return of requisition line `lyLineId` comes back at, per unit
// of that line: the cost the line left at (its ly_dj); without such a line,
// the cost of product `gSn` in the warehouse at the date × `factor`.
double returnPrice(qint64 lyLineId, const QString &gSn, double factor, const QString &ckSn, const QString &date);

// A return line taken from requisition line `lyLineId`.
struct ReturnLine {
    qint64 lyLineId = 0;
    double sl = 0, dj = 0;
    QString note;
};
// Writes the row of the mode (quantity to the quantity decimals, one that
// rounds to 0 refused; the requisition line's unit, factor, barcode, batch
// and source; amount by lineAmount); refused past what is
// still out on the requisition line ("退回数量不能大于剩余数量！"), counting
// the operator's cart and the document's other lines of it; a cart row or a
// line of the entry `djh` no longer the window's is refused (kLineGone).
QString writeReturnLine(LineMode mode, qint64 rowId, const QString &djh, const ReturnLine &l);
// A quick add of the return picker: the rest still out at returnPrice.
qint64 addReturnCartRow(qint64 lyLineId, const QString &ckSn, const QString &date);
// The cart's refusal before its copy into document `djh`: a requisition
// line the cart and the document together return past what is still out.
QString returnCartRefusal(const QString &djh);
// Every open line of requisition `lyNo` as return lines of the entry
// document (the refitted number returned); the operator's lines there
// are replaced when `replace`.
QString copyWholeRequisition(const QString &lyNo, const QString &djh, const QString &date, bool replace);
// The requisition's department, warehouse and handler names.
struct RequisitionHead {
    QString deSn, deName, ckName, uName;
};
RequisitionHead requisitionHead(const QString &lyNo);
// The rest of every open line of requisition `lyNo` written off as used
// up; stock untouched.
void writeOff(const QString &lyNo);

// ---------------------------------------------------------------- the header of a saved document

// The header edit of a pending requisition, return, production receipt or
// production return (LY, LT, SC, ST).
struct HeaderEdit {
    QString djh;      // the stored number
    QString proposed; // the number the dialog drew for a new day ("" unchanged)
    QString date;     // "yyyy-MM-dd"
    bool dateChanged = false;
    QString ckSn, deSn, uSn;
    QString note; // as typed
};
// Refusals: empty keys; a changed warehouse lacking a batch an outgoing or
// returned line names; ST: a product without stock row in the warehouse
// ("当前仓库中不存在商品：“<g_sn>”，不能更换仓库！"); LY and ST: the stock
// question through the prompter (No: "" returned, nothing changed). Then
// header and lines in one transaction (redateSavedDoc, books/doc_refit.h):
// the number the document carries is returned. A refusal is raised.
QString saveHeaderEdit(const HeaderEdit &e, Prompter &prompter);

} // namespace deptdocs
