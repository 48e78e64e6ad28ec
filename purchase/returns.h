#pragma once
// Purchase returns (CT, jxc_thd / jxc_thsp): the operator's lines under a
// provisional number, the whole return of an audited receipt, the save
// with its stock question, the audit, the deletion of a pending return and
// of its lines (a whole return frees its receipt again). Every value is
// bound; every change of several statements is one transaction.
#include "base/sql_conn.h"
#include "books/bound_sql.h"
#include "books/batch_expiry.h"

#include <QString>

class Prompter;
struct DocKind;

namespace preturn {

inline const QString kPrefix = QStringLiteral("CT");
const DocKind &kind();

// The provisional number of a new return dated `date` ("yyyy-MM-dd").
QString provisionalNo(const QString &date);
// The entry grid's select: the window's lines (docs::entryLines).
BoundSql entryLines(const QString &docNo);
// The total of every line under the number (cs_zjews rounding).
double payable(const QString &docNo);

// The receipt a whole return copies: its header as the form shows it.
struct WholeSource {
    bool found = false;
    QString ghsSn, ghsName, ckSn, ckName, uSn, uName, note;
    double payable = 0, paid = 0;
};
WholeSource wholeSource(const QString &receiptNo);
// Copies every line of the receipt, with batch, as the operator's lines of
// the return (`gl_djh2` the receipt, `idck` its line's `id2`) under the
// refitted number, in one transaction; returns the number used. Nothing is
// copied again while the operator's lines under the number already name
// the receipt.
QString copyWholeReturn(const QString &receiptNo, const QString &docNo, const QString &date);

// The header a save writes (amounts as the form shows them, positive).
struct ReturnHeader {
    QString docNo, date;
    QString ghsSn, ghsName, ckSn, ckName, uSn, uName;
    double payable = 0, paid = 0, invoiceAmount = 0;
    QString account, note, invoiceNo;
    QString receiptNo; // a whole return: the receipt it returns
};
// The first refusal of a save ("" when it may go on): lines, supplier,
// handler, warehouse, then numbers the columns cannot carry.
QString saveRefusal(const ReturnHeader &h, int operatorLines);
// The stock question of the lines under the number in the warehouse
// (cs_kc off: a Refusal; on: asked). False when the operator said No.
bool stockAllows(const QString &docNo, const QString &ckSn, Prompter &prompter);
// Returns only of what the supplier supplied (sysParams.returnsOnlySupplied,
// as the picker's list): the refusal of a document that returns
// more of a product than the supplier's audited receipts brought less its
// other audited returns (base units), "" otherwise. The save and the audit
// ask it.
bool returnsOnlySupplied();
QString suppliedRefusal(const QString &docNo, const QString &ghsSn);
// True when a save audits at once (cs_shdj on).
bool auditOnSave();
// Writes the return as pending: refit, header with the money negated,
// the log line (unless audited on save) and the receipt's whole-return
// mark, in one transaction. Returns the final number; `headerId` receives
// the header row. A supplier, warehouse or handler gone meanwhile raises
// a Refusal and nothing is written.
QString saveReturn(const ReturnHeader &h, qint64 *headerId = nullptr);

// Audits the return of header `headerId` shown as `docNo`: the stock
// question first (nothing written on No), then the status and the posting
// in one transaction. "" when audited or declined, else the refusal. (The
// routine of the kinds registry's Ct, engine/audit.h, which tells a No apart.)
QString checkDj(qint64 headerId, const QString &docNo, Prompter &prompter);

// Deletes the pending return of header `headerId` with its lines and log
// line; a receipt returned whole through it becomes returnable again.
QString deletePending(qint64 headerId);
// Deletes one line of a pending return; with its last line the header
// goes and its receipt's mark with it.
QString deletePendingLine(qint64 headerId, qint64 lineId);
// The first pending header under a number (0 none).
qint64 pendingHeaderId(const QString &docNo);
// Recomputes the stored amounts of the pending return (negative).
void updatePendingTotals(qint64 headerId);

} // namespace preturn

namespace preturn {

// The return picker's goods list (cs_ct restricts to the supplier's
// audited receipts, also when empty; cs_kc lists goods without stock):
// the goods of supplier `ghsSn` in warehouse `ckSn` with their stock
// there as kc_sl; `byClass`: "and a.gc_sn=?" bound last by the caller.
QString pickerGoodsSql(const QString &ckSn, const QString &ghsSn, bool byClass, Params &ps);
// The stock of a product in a warehouse (0 without a stock row).
double stockIn(const QString &ckSn, const QString &gSn);
// The batches `qty` base units of a quick add take (outboundShares of
// books/stock_lines.h): first expiring first, less what the operator's cart
// rows and the lines of return docNo take; one share without batch when no
// batch of the warehouse holds stock.
QVector<BatchShare> cartShares(const QString &gSn, const QString &ckSn, double qty, const QString &docNo = {});
// The return line editor's batches: what the other rows take (the
// operator's cart and return docNo's lines, or the return's lines; row
// rowId left out), the stock a line of `qty` (unit of `factor`) on batch
// ph/yxq/scrq/mjph may take (its batch's stock, or what every batch still
// holds when the line spreads over them: lineShares of books/stock_lines.h)
// and the written row spread so.
QVector<DocLinesTaking> editorOthers(bool cart, const QString &docNo, qint64 rowId);
double editorStock(const QString &gSn, const QString &ckSn, const BatchShare &line, double factor, bool cart,
                   const QString &docNo, qint64 rowId, double batchStock);
void spreadEditedLine(bool cart, qint64 rowId, const QString &ckSn, const QString &docNo);

// A quick add: cart rows of the operator (jxc_tempspxf2) of quantity 1 at
// the purchase price by cs_cgdj, one per batch cartShares gives; returns
// the first row's id.
qint64 addCartRow(const QString &gSn, const QString &ckSn, const QString &docNo = {});

} // namespace preturn
