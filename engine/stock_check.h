#pragma once
// Stock sufficiency of a document before goods leave a warehouse (or before
// the audit of a document that brought them in is cancelled). The checks only
// compose the message; stockMessageAllows turns it into a question or a
// refusal the way the parameter "库存为零时允许采购退货、销售" (cs_kc) asks.
#include <QSet>
#include <QString>

class Prompter;
struct DocKind;

// Empty when the warehouse holds at least the document's quantity of every
// product (summed per product, in base units, the pseudo product "00000000"
// left out; sum and stock compared at the quantity decimals, qtyAbove of
// books/doc_lines.h, as every check here); else the message for the first short product in code order. A
// product without stock row in the warehouse counts as stock 0. Where
// negative stock is refused (cs_kc off) each line's batch is tested too
// (checkBatchStockEnough) once the products' totals suffice.
// kind: a prefix whose document kind names the quantity to check and the
// verb of the message (books/doc_kinds.h: CJ, CT, XS, XT, DB, BS, LY, LT, SC, DH,
// ST); any other kind: empty.
QString checkStockEnough(const QString &djh, const QString &ckSn, const QString &kind);
// The same for a posted document about to be posted again (a header
// editor): when `ckSn` is the warehouse it was posted from (`postedCkSn`),
// the document's own quantities, which its cancel gives back, count as
// stock; another warehouse is checked as it stands.
QString checkStockEnoughCountingBack(const QString &djh, const QString &ckSn, const QString &kind, const QString &postedCkSn);

// Empty when every batch the document's lines name holds their quantity
// (summed per product and batch texts, in base units; a line without batch
// number takes the stock without one; a product without any batch row in
// the warehouse is left to its total); else the refusal for the first short
// batch, naming it: "该单据中至少一种商品库存批次不足，…“code”批号“batch”：
// 不能<verb>！", for the cancel of a kind that brought goods in "该单据中
// 商品“code”批号“batch”库存不足，不能取消审核！" (a line without batch
// number names the product only: "…“code”：不能<verb>！").
// Split and bundle ("CF", "KB"), whose goods leave from the warehouses of
// their own rows (`ckSn` unused): the goods their audit takes out, the
// split's product or the bundle's parts, "…：不能拆分！" / "…：不能捆绑！".
QString checkBatchStockEnough(const QString &djh, const QString &ckSn, const QString &kind);

// The cancel of an audited split, bundle, stocktake or customer loan return
// ("CF", "KB", "PD", "HH") takes out what its audit brought in (its ledger
// rows that entered stock: the split's parts, the bundle's product, the
// counted gains, the goods given back): empty when the warehouses still hold
// it, per product ("该单据中至少一种商品库存不足，…“code”：不能出库！", with
// cs_kc on "…出库将会出现负库存，是否继续？") and, for a split, bundle or
// stocktake where negative stock is refused, per batch ("该单据中商品“code”
// 批号“batch”库存不足，不能取消审核！"; a loan return moves no batch). Any
// other kind: empty.
QString checkGoodsInCancel(const QString &djh, const QString &kind);

// Overflow documents ("BY"): empty when every line's receipt remainder in
// jxc_rklist still holds the line's quantity; else the message for the first
// short product. The warehouse is not used. Any other kind: empty.
QString checkRklistEnough(const QString &djh, const QString &ckSn, const QString &kind);

// true when the caller may go on: the message is empty, or cs_kc is on and
// the prompter answers Yes to it ("信息提醒"); false when it answers No. With
// cs_kc off the message is raised as a Refusal ("系统提示", base/refusal.h).
bool stockMessageAllows(const QString &message, Prompter &prompter);

// The stock check of the write (checkStockEnough) on the lines as the write
// will allocate them: reallocateProposedLines (engine/batch_realloc.h) in a
// transaction that is undone, then the check. What a question before the
// write asks on.
QString stockAfterReallocation(const DocKind &k, const QString &djh, const QString &ckSn, bool expiredAllowed,
                               bool everyLine = false);

// The stock question of a sale before its write (the sales form's save and
// audit, the till's payment): true to go on. The write allocates the
// proposed batches again (engine/batch_realloc.h), so the check sees the
// lines as it will, in a trial that is undone, and asks after it. Asked
// first: where the lines so allocated, proposed or picked, leave from an
// expired batch, the sales expiry rule (cs_cs017 on raises
// kSaleExpiredRefused, off asks kSaleExpiredAsk; No: false); then
// checkStockEnough of the lines as allocated, through stockMessageAllows.
// `answered` (productBatchKey of books/batch_expiry.h): the batches the
// operator said Yes to before for this bill or window, not asked again; on
// true it holds every expired batch the lines take, for the write
// (reallocateSaleLines of engine/batch_realloc.h). With `everyLine` the
// lines picked by hand are allocated again as well (a sale moved to another
// warehouse).
bool saleStockAllows(const QString &djh, const QString &ckSn, Prompter &prompter, QSet<QString> *answered = nullptr,
                     bool everyLine = false);
