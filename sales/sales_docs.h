#pragma once
// Sales documents (XS, jxc_lsxsd / jxc_lsxssp): the operator's lines under a
// provisional number, the in-place line edits with the lowest discount, the
// whole-document discount, the customer's price of a line, barcode entry,
// the receivable total, the save with its questions, the audit with its
// stock and prepayment questions, and the pending documents' deletes. The
// shared frames are the kit's (books/doc_rules.h, engine/doc_pending.h);
// every value is bound; every change of several statements is one
// transaction.
#include "base/sql_conn.h"
#include "books/batch_expiry.h"
#include "books/doc_rules.h"
#include "books/doc_scan.h"

#include <QString>

class Prompter;
class QDate;
struct DocKind;
struct LineValues;

namespace sale {

inline const QString kPrefix = QStringLiteral("XS");
const DocKind &xs();

// The entry grid's select (the window's lines, docs::entryLines) and the
// select of every line of a number (param: number).
BoundSql entryLines(const QString &docNo);
QString allLinesSql();

// Rounding places of unit prices: the amount decimals (cs_xsws); the line
// totals' are linePlaces() of books/line_cost.h.
int unitPlaces();

QString provisionalNo(const QString &date);
QString refitDocNo(const QString &docNo, const QString &date);
QString redateDocNo(const QString &docNo, const QString &newDate);
QString pendingRefusal(const QString &docNo);

// The lowest discount's message (cs_zdzk quoted).
QString lowestDiscountMessage();
// One in-place edit of a line ("dj", "sl", "taxdj", "tax", "dzl"): a text
// that is not a number is refused (`written` false, the message returned);
// a discount below cs_zdzk stores 1 and returns the lowest-discount message
// with "已恢复到无折扣状态！" (`written` true). A line of the pending
// document `pendingNo` is written only while it is still pending.
QString setChange(qint64 lineId, const QString &field, const QString &typed, bool *written, const docs::LineOf &of);

// The whole-document discount `rate` over the window's lines of the entry
// (gift and discount lines included) after the number refit, in one
// transaction; nothing for a rate not above 0. Returns the number the lines
// are under ("" when nothing was written).
QString applyWholeDiscount(const QString &docNo, const QString &date, double rate);

// The receivable of the entry tab: the window's lines of the number, the
// discount line left out, rounded to cs_jews with cs_zjews on.
double payable(const QString &docNo);

// The price of a product for a customer in a unit ("" or the base unit:
// khSalePrice, else khSalePriceDw), rounded to cs_xsws; 0 when none.
double customerPrice(const QString &khSn, const QString &gSn, const QString &unit = QString());

// The header a save writes.
struct SaleHeader {
    QString docNo, date;  // date "yyyy-MM-dd"
    QString khSn, khName, ckSn, ckName, uSn, uName;
    double payable = 0, paid = 0;
    int settle = 0;       // 0 by the amount received, 1 remainder receivable
    QString account;      // ls_kmmc
    QString note, origNo, invoiceNo;
    double invoiceAmount = 0, freight = 0, packing = 0, discount = 1;
    QString contract;     // ht_sn
    // The save's stock question allowed the proposed batches to be taken
    // again from expired batches (stockAllows answered Yes to some).
    bool expiredTaken = false;
};
inline const QString kSaveNoLines = QStringLiteral("单据中没有业务发生，不能保存！");
inline const QString kSaveNoCustomer = QStringLiteral("请选择客户！");
inline const QString kSaveNoHandler = QStringLiteral("请选择经办人！");
inline const QString kSaveNoWarehouse = QStringLiteral("请选择仓库！");
inline const QString kSaveCustomerGone = QStringLiteral("该客户已被删除，不能保存！");
inline const QString kSaveWarehouseGone = QStringLiteral("该仓库已被删除，不能保存！");
inline const QString kSaveHandlerGone = QStringLiteral("该经办人已被删除，不能保存！");
inline const QString kSaveGoodsGone = QStringLiteral("单据中有商品在商品资料中已不存在，不能保存！");
// The first refusal of a save (header, then the lines), "" to go on.
QString saveRefusal(const SaleHeader &h, int operatorLines);
// The stock question of a save or audit: saleStockAllows of
// engine/stock_check.h (the proposed batches allocated again in a trial,
// the expiry rule asked first, then the stock of the lines as allocated).
// `answered`: the expired batches answered Yes (saleStockAllows).
bool stockAllows(const QString &docNo, const QString &ckSn, Prompter &prompter, QSet<QString> *answered = nullptr);
// The prepayment guard (settlement 1 with cs_cs001 on): the question when
// the customer's prepayment does not cover payable − paid; "" none.
QString prepaymentQuestion(const QString &khSn, int settle, double payable, double paid);
// The save's confirmation by cs_shdj.
QString saveConfirmation();
// True when a save audits at once (cs_shdj on).
bool auditOnSave();
// Writes the sale as pending: refit, header, contract, balancing of
// settlement 0 and the log, in one transaction. Returns the final number;
// `headerId` receives the header row. A customer, warehouse, handler or
// product deleted meanwhile raises a Refusal and nothing is written.
QString saveSale(const SaleHeader &h, qint64 *headerId = nullptr);

// The audit of header `headerId` shown as `docNo` (the routine of the kinds
// registry's Xs, engine/audit.h; this form answers with the refusal): the
// questions first (stock by cs_kc, the prepayment guard), then in one
// transaction the discount of settlement 0 (ls_yhje), the status and the
// posting (auditXs). "" when audited, declined or nothing to do; else the
// refusal, the document left pending. (auditDoc tells a No apart.)
QString checkDj(qint64 headerId, const QString &docNo, Prompter &prompter);

qint64 pendingHeaderId(const QString &docNo);
// Recomputes the stored totals of a pending sale (received kept for
// settlement 1 with cs_xsje on).
void updatePendingTotals(qint64 headerId);
// Deletes a pending sale (only while pending, checked in the transaction),
// with its contract; the refusal when it was audited meanwhile.
QString deletePending(qint64 headerId);
QString deletePendingLine(qint64 headerId, qint64 lineId);
void discardOperatorLines(const QString &docNo);

inline const QString kReturnedWhole = QStringLiteral("该单据已经进行过整单退货，不能重复退货！");
// The refusal of a whole return of an audited sale ("" when allowed).
QString wholeReturnRefusal(const QString &docNo);

// One line put on a sale (picker, barcode): the product in a unit with its
// price, quantity, factor, the customer's batch and cost.
struct NewLine {
    QString gSn, unit, barcode, barcodeNote; // g_tmbz (" " + remark)
    double price = 0, qty = 1, factor = 1, retail = 0, cost = 0; // cost per base unit
    QString ph, yxq, scrq, mjph;
    bool gift = false;
    bool proposed = false; // the allocation chose the batch: allocated again where the goods leave
    // Pieces of a unit no batch gives whole (t_zhxs): `price` is the
    // unit's, and the lines of the unit that follow one another part its
    // amounts by their pieces (pieceAmounts of books/line_cost.h).
    double unitFactor = 0;
};
// Inserts the lines under the (refit) number in one transaction; returns
// the number used. `handler` signs the acceptance.
QString insertLines(const QString &docNo, const QString &date, const QVector<NewLine> &lines, const QString &handler);

// One scan of the barcode box.
using ScanResult = docs::ScanResult;
inline const QString kScanNotFound = QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！");
inline const QString kScanDuplicate = QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");
inline const QString kShortRefused = QStringLiteral("库存数量小于销售数量，不能出库！");
inline const QString kShortAsk = QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?");
struct ScanContext {
    QString docNo, date, ckSn, khSn, handler;
    bool noDuplicates = false;
};
ScanResult scanBarcode(const ScanContext &c, const QString &code, Prompter &prompter);

// The checks of the line editor's confirmation, in their order: the
// discount, the quantity, the lowest discount, the stock shown, the same
// batch on the other lines (the document's, or the operator's cart rows),
// expiry, the purchase price and the cost. Returns "" to write; a refusal
// to show; `declined` set when a question was answered No.
struct LineCheck {
    QString gSn;
    double discount = 1, qty = 1, factor = 1, price = 0; // price before discount
    double stock = 0;       // the figure shown (batch or warehouse)
    double costPerBase = 0; // tcbj
    QString ph, yxq, scrq;
    bool cart = false;      // the cart (else the document's lines)
    QString docNo;          // the lines' number
    qint64 rowId = 0;       // the row edited (0 a new one)
    // Goods leave the warehouse (a sale): stock, batch and expiry checked,
    // margins at the amount decimals. An order moves no stock: only the
    // discount, quantity and margin checks, the margins at 2 decimals.
    bool goodsLeave = true;
    // The line is spread over the batches where its batch cannot hold it
    // (editorShares): with ckSn and the batch texts as stored (mjph too),
    // a line that spreads is checked against what every batch still holds
    // after the other lines, and each share's batch for expiry.
    bool spreads = false;
    QString ckSn, mjph;
    // The batch texts the line writes, as the batch row keeps them (empty
    // batch number: read from the texts shown by lineBatchTexts).
    LineBatchTexts stored;
};
QString checkLine(const LineCheck &c, Prompter &prompter, bool *declined);

// The line editor's batches. What the other rows take: the operator's cart
// rows and document docNo's lines (cart), or the document's lines; row
// rowId left out.
QVector<DocLinesTaking> editorOthers(bool cart, const QString &docNo, qint64 rowId);
// The batch a new line is proposed: the first share of one unit after the
// other rows (allocateOutbound of books/batch_expiry.h); found false when
// no batch of the warehouse holds stock.
OutboundBatch proposedBatch(const QString &gSn, const QString &ckSn, bool cart, const QString &docNo);
// The rows a line of the editor becomes (lineShares of books/stock_lines.h).
QVector<BatchShare> editorShares(const LineCheck &c);
// The written row spread over the batches (stocklines::spreadLine), inside
// the write's transaction.
void spreadEditedLine(bool cart, qint64 rowId, const QString &ckSn, const QString &docNo);

// A quick add of the picker: cart rows of `qty` in the base unit at the
// customer's price, the document's whole discount, cs_tax and the cost in
// the warehouse at the date, one row per batch the quantity takes
// (cartShares; unit, barcode and retail price come from the product).
// Returns the first row's id.
struct CartAdd {
    QString gSn, ckSn, khSn, date, handler;
    double qty = 1, discount = 1;
    QString docNo; // the document picked for: its lines take stock too
};
qint64 addCartRow(const CartAdd &a);
// The batches a quick add takes (allocateOutbound of books/batch_expiry.h):
// first expiring first, less what the operator's cart rows and the
// document's lines take; one share with no batch when none holds stock.
QVector<BatchShare> cartShares(const CartAdd &a);
// The picker's stock answer of a quick add: "" to add; the refusal with
// cs_kc off; the question with it on (asked through `prompter`, No: the
// product is left out and `declined` set).
inline const QString kPickShortRefused = QStringLiteral("库存数量小于销售数量，不能销售！");
QString pickStockRefusal(double qty, double stock, Prompter &prompter, bool *declined);

// Gift lines: price, totals, tax and retail price 0, discount 1, the base
// unit, the cost in the warehouse at the date, the mark "(赠品)".
enum class GiftTarget { CartAdd, CartModi, Line, PendingLine };
struct GiftLine {
    GiftTarget target = GiftTarget::CartAdd;
    qint64 rowId = 0;
    QString gSn, ckSn, date, handler, note;
    double qty = 1;
    QString ph, yxq, scrq, mjph;
    QString docNo;         // a cart row: the document picked for (its lines take stock too); an entry's
                           // line: the entry's number (written only while it is the window's under it)
    bool proposed = false; // the batch is the allocation's proposal (t_phfp), not picked by hand
};
inline const QString kGiftShortRefused = QStringLiteral("库存数量小于出库数量，不能出库！");
// The gift's checks: the quantity, then the stock shown (cs_kc asks).
QString giftRefusal(double qty, double stock, Prompter &prompter, bool *declined);
// The batch a new gift row of the cart is proposed (proposedBatch).
OutboundBatch giftProposal(const GiftLine &g);
// The rows the gift line becomes (lineShares of books/stock_lines.h: its
// batch as far as it holds, then the next batches), the other rows of its
// cart or document counted; and what all the batches still hold after
// them (base units), for the check of a line that spreads.
QVector<BatchShare> giftShares(const GiftLine &g);
double giftAvailable(const GiftLine &g);
// Writes the gift's row (cart or line), spread over the batches where its
// batch cannot hold it (the proposal marked t_phfp, so the write allocates
// it again); the pending document's line only while it is pending, a cart
// row or an entry's line only while it is the window's (kLineGone of
// books/doc_refit.h). Returns the refusal ("" when written).
QString writeGift(const GiftLine &g, const QString &pendingNo = QString());

// The batch texts a line editor took (from a batch or the stored row):
// written back as they are unless changed on screen, so an empty
// production date or expiry stays empty and a stored expiry keeps its
// form (the goods stay in their batch).
struct BatchTexts {
    QString ph, yxq, scrq;
    // Reads the row `id` of `table` (cart or lines).
    static BatchTexts stored(const QString &table, qint64 id);
    // `v` gets the texts when its batch number is this one and the dates
    // shown are still these texts' ("空" ticked: no expiry).
    void apply(LineValues &v, bool noExpiry, const QDate &expiryShown, const QDate &productionShown) const;
};

} // namespace sale
