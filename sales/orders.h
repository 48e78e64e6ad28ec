#pragma once
// Sales orders (XD, jxc_xsd / jxc_xssp): the operator's lines under a
// provisional number, the in-place line edits rounded in one step, the
// receivable, the save, the audit that posts nothing and releases the
// order for delivery, its cancel (refused once goods went out against it)
// and voiding, and barcode entry. The shared frames are the kit's
// (books/doc_rules.h, engine/doc_pending.h, engine/doc_orders.h); every
// value is bound; every change of several statements is one transaction.
#include "books/doc_rules.h"
#include "books/doc_scan.h"

#include <QString>

class Prompter;
struct DocKind;

namespace sorder {

inline const QString kPrefix = QStringLiteral("XD");
const DocKind &xd();

QString provisionalNo(const QString &date);

// One in-place edit of an order line ("dj", "sl", "taxdj", "tax", "dzl"),
// rounded in one step: a text that is not a number is refused (`written`
// false, the message returned); a discount below cs_zdzk stores 1 and
// returns the lowest-discount message with "已恢复到无折扣状态！" (`written`
// true). The quantity sets the delivered quantity (0 with cs_spck) and the
// cost. A line of the pending order `pendingNo` is written only while it is
// still pending.
QString setChange(qint64 lineId, const QString &field, const QString &typed, bool *written, const docs::LineOf &of);

// The receivable: every operator's lines of the number without the
// discount line (to cs_jews with cs_zjews on).
double payable(const QString &docNo);

struct OrderHeader {
    QString docNo, date; // "yyyy-MM-dd"
    QString khSn, khName, ckSn, ckName, uSn, uName;
    double payable = 0, paid = 0;
    int settle = 0;      // comJsfs's index
    QString account, note, origNo;
};
// The first refusal of a save ("" to go on): lines, customer, handler,
// warehouse, then lines that cannot be stored.
QString saveRefusal(const OrderHeader &h, int operatorLines);
QString saveConfirmation(bool audit);
// Writes the order as pending: the number refit, the header and, unless the
// save audits, the log line, in one transaction. The final number;
// `headerId` receives the header row. A customer, warehouse or handler
// deleted meanwhile raises a Refusal and nothing is written.
QString saveOrder(const OrderHeader &h, bool audit, qint64 *headerId = nullptr);

// The audit: posts nothing; the lines' delivery starts afresh (ls_cksl 0,
// id2 = id, ls_dhbz 0, ls_qxsl 0). "" when audited, else the refusal.
QString checkDj(qint64 headerId, const QString &docNo);

// The cancel of an audit: refused once goods went out against the order.
inline const QString kDeliveredAgainst = QStringLiteral("该订单已有出库记录，不能取消审核！");
QString unCheck(const QString &docNo);
void setVoid(const QString &docNo, bool isVoid);

// The header edit of a pending order may move it to a warehouse only where
// every product of its lines has a stock row (the quantity is not tested;
// the discount line "00000000" never): "" when it may, else the refusal
// naming the first product without one.
QString warehouseRefusal(const QString &docNo, const QString &ckSn);

// Pending orders: the stored totals (received kept for settlement 1 with
// cs_xsje on).
bool keepPaid();

// Barcode entry: the text cut before its first "，"; the product among
// those the warehouse stocks (with stock unless cs_kc); the customer's
// price, the first-expiring batches that still hold the unit after the
// order's lines (allocateOutbound of books/batch_expiry.h) with the sales
// expiry rule for each (asked through `prompter`), cost at the date; per
// scan one line of quantity 1, or one per batch where the unit spreads.
inline const QString kScanNotFound = QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！");
QString scanCode(const QString &typed);
struct ScanContext {
    QString docNo, date, ckSn, khSn;
    bool noDuplicates = false;
};
docs::ScanResult scanBarcode(const ScanContext &c, const QString &code, Prompter &prompter);

// The stock answer of a quick add in the picker for a product whose stock
// is below 1: "" to add; the refusal with cs_kc off; with it on the
// question (No: `declined`).
QString pickStockRefusal(double stock, Prompter &prompter, bool *declined);

} // namespace sorder
