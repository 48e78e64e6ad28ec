#pragma once
// Purchase receipts (CJ, jxc_jhd / jxc_jhsp): the operator's lines under a
// provisional number, the in-place line edits and their rounding, barcode
// entry, the payable total, the save, the audit and the deletion of a
// pending receipt. Every value is bound; every change of several statements
// is one transaction.
#include "base/sql_conn.h"
#include "books/doc_rules.h"
#include "books/doc_scan.h"
#include "books/prices.h"
#include <QString>
#include <QStringList>
#include <QVector>

namespace receipt {

inline const QString kPrefix = QStringLiteral("CJ");
inline const QString kDiscountGoods = QStringLiteral("00000000");

// The select of the entry grid: the window's lines of a number with the
// product's data, in entry order (docs::entryLines).
BoundSql entryLines(const QString &docNo);
// The select of every line of a number (pending lines grid; param: number).
QString allLinesSql();

// Purchases restricted to the operator's own warehouses (cs_cgyh "1",
// not the administrator's role).
bool ownWarehousesOnly();

// Rounding places of unit prices: the amount decimals (cs_xsws); the line
// totals' are linePlaces() of books/line_cost.h.
int unitPlaces();

// The provisional number of a new document dated `date` ("yyyy-MM-dd"):
// the next number after the saved headers.
QString provisionalNo(const QString &date);

// The number refit: when `docNo` is held by a saved header or by another
// operator's lines, the operator's own lines move to the next free number
// of that date, in one transaction. Returns the number to use.
QString refitDocNo(const QString &docNo, const QString &date);

// A change of the document date: the operator's lines move to the first
// free number of the new date, in one transaction. Returns the new number.
QString redateDocNo(const QString &docNo, const QString &newDate);

// One in-place edit of a line (field "dj", "sl", "taxdj", "tax" or "dzl";
// `typed` the text typed). A text that is not a number is refused: the
// message is returned and nothing is written. "" when written. A line of
// the pending receipt `pendingNo` is written only while that receipt is
// still pending and the line still its own (pendingRefusal).
QString setChange(qint64 lineId, const QString &field, const QString &typed, const docs::LineOf &of);

// The refusal of a change to the lines of the saved receipt `docNo` (run
// inside the change's transaction): "" while it is pending; otherwise it
// was audited or deleted meanwhile, at another workstation perhaps, and its
// lines are no longer to be changed from the pending tab.
QString pendingRefusal(const QString &docNo);

// Payable of the entry tab: the lines of every operator under the number,
// the discount line left out, rounded to cs_jews with cs_zjews on.
double payable(const QString &docNo);
// Recomputes the stored payable and paid of the pending receipt of header
// `headerId` (engine/doc_pending.h; the paid amount stays for settlement 1
// with cs_cgje on).
void updatePendingTotals(qint64 headerId);
// The first pending header under a number (0 none).
qint64 pendingHeaderId(const QString &docNo);

// Products added from the picker's cart or a scan.
struct NewLine {
    QString gSn;
    QString unit;       // dw_name
    QString barcode;    // g_sptm
    double price = 0;   // jh_dj
    double qty = 1;     // jh_sl
    double factor = 1;  // base units per unit
    double tax = 0;     // jh_tax percent
    double discount = 1;
};
// Inserts the lines under the (refit) number in one transaction; returns
// the number used. `handler` fills the acceptance signature.
QString insertLines(const QString &docNo, const QString &date, const QVector<NewLine> &lines, const QString &handler);

// A kit received: one line per component of the kit's bill of components
// (jxc_plxx, in its order) at the component's preset purchase price,
// `kits` times the component's quantity, under the (refit) number, then
// the line totals of the number rounded; one transaction. Returns the
// number used. `handler` fills the acceptance signature.
QString insertKit(const QString &docNo, const QString &date, const QString &kitSn, double kits, const QString &handler);

// One scan in the barcode box (books/doc_scan.h) with the receipt's lines
// and acceptance signature.
using ScanResult = docs::ScanResult;
ScanResult scanBarcode(const QString &docNo, const QString &date, const QString &code, bool noDuplicates,
                       const QString &handler);

// The header a save writes.
struct ReceiptHeader {
    QString docNo, date; // date "yyyy-MM-dd"
    QString ghsSn, ghsName, ckSn, ckName, uSn, uName;
    double payable = 0, paid = 0;
    int settle = 0;      // 0 by the amount paid, 1 remainder payable
    QString account;     // j_kmmc
    QString note, origNo, invoiceNo;
    double invoiceAmount = 0, freight = 0, packing = 0;
    QString contract;    // ht_sn
};
inline const QString kSaveNoLines = QStringLiteral("单据中没有业务发生，不能保存！");
inline const QString kSaveNoSupplier = QStringLiteral("请选择供货商！");
inline const QString kSaveNoHandler = QStringLiteral("请选择经办人！");
inline const QString kSaveNoWarehouse = QStringLiteral("请选择仓库！");
// The operator's first line under the number (as the entry grid numbers
// them) whose quantity, price or amount is not a number the columns carry:
// e.g. "第2行的数量“1e+17”不是有效的数值（绝对值须小于90万亿），不能保存！";
// "" when there is none.
QString linesRefusal(const QString &docNo);
// The first refusal of a save (the header, then the lines), "" when it may
// go on.
QString saveRefusal(const ReceiptHeader &h, int operatorLines);
// Writes the receipt as pending: refit, header, received quantities,
// contract and balancing, in one transaction. Returns the final number;
// `headerId` receives the header row written. A supplier, warehouse,
// handler or product deleted meanwhile (the lists would no longer show the
// receipt) raises a Refusal and nothing is written.
inline const QString kSaveSupplierGone = QStringLiteral("该供货商已被删除，不能保存！");
inline const QString kSaveWarehouseGone = QStringLiteral("该仓库已被删除，不能保存！");
inline const QString kSaveHandlerGone = QStringLiteral("该经办人已被删除，不能保存！");
inline const QString kSaveGoodsGone = QStringLiteral("单据中有商品在商品资料中已不存在，不能保存！");
QString saveReceipt(const ReceiptHeader &h, qint64 *headerId = nullptr);
// True when a save audits at once (cs_shdj on).
bool auditOnSave();

// Audits the receipt of header row `headerId`, shown as number `docNo`: the
// repair of a number saved twice, the discount of settlement "0", then the
// engine's audit of that header (never another one under the number), one
// transaction. "" when audited or nothing to do, else the refusal: the
// document is gone, audited already, or now under another number (the
// message names it). The operator's leftover copy of a receipt he audited
// already only goes. (The routine of the kinds registry's Cj,
// engine/audit.h, answers so.)
QString checkDj(qint64 headerId, const QString &docNo);

// Deletes the pending receipt of header `headerId`: the number repair
// first, then header, lines, log and contract in one transaction. The
// refusal when it was audited meanwhile ("" when deleted or already gone).
QString deletePending(qint64 headerId);
// The same for the first pending header under a number.
QString deletePending(const QString &docNo);
// Deletes one line of the pending receipt of header `headerId`; the header
// goes with its last line. The refusal (pendingRefusal) when the receipt is
// no longer pending.
QString deletePendingLine(qint64 headerId, qint64 lineId);
QString deletePendingLine(const QString &docNo, qint64 lineId);
// The operator's unsaved lines of a number (close without saving).
void discardOperatorLines(const QString &docNo);

// The select of the pending list and of the query views; `toExclusive` is
// the day after the period's last day (dates compare below it).
QString pendingSql(const QString &supplier, const QString &key, bool descending, Params &params);
using QueryView = docs::QueryView;
QString querySql(QueryView view, const QString &from, const QString &toExclusive, const QString &supplier,
                 const QString &key, Params &params);

// The ledger rows of one audited receipt (query tab's detail; param: number).
QString documentLinesSql();
// The ledger rows of one product of the summary in the period, of the
// suppliers matching `supplier` (the summary's detail).
QString productLinesSql(const QString &gSn, const QString &from, const QString &toExclusive, const QString &supplier,
                        Params &params);

inline const QString kReturnedWhole = QStringLiteral("该单据已经进行过整单退货，不能重复退货！");
// The refusal of a whole return of an audited receipt ("" when allowed).
QString wholeReturnRefusal(const QString &docNo);

} // namespace receipt
