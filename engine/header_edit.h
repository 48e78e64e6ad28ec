#pragma once
// The header and date edit of a saved trading document: a purchase
// receipt (CJ) or return (CT), a sale (XS) or sales return (XT), pending or
// audited: the header as stored, the number a new date gives, and the save.
// The save asks every question first: for a kind whose goods leave (a
// purchase return, a sale) the stock question of the lines in the chosen
// warehouse, an audited document's own goods counted back while the
// warehouse stays; for an audited document the cancel's confirmation and,
// for a kind whose goods came in, the cancel's own stock question. Then it
// writes in one transaction: the cancel keeping the header audited, the
// header and the lines of every operator under the new number, the
// balancing of a receipt or sale settled by the amount paid, its contract,
// and the posting again, which keeps the batches the goods left from (a
// document moved to another warehouse leaves from there: its lines whose
// batch the allocation proposed take that warehouse's batches, a sale's
// every line). A sale a return took goods of keeps its customer and its
// warehouse. A refusal, a No or an error writes nothing.
// A sale or sales return moved to another date or warehouse has its lines
// costed there and then, as lines entered there are (a return line taken
// from a sale keeps the cost it left at).
// What ties a return to its receipt or sale survives: the link of its lines
// and ledger rows, the source's returned quantities and its returned-whole
// mark, which follows the return to a new number; the return lines taken
// from a renumbered receipt or sale name its new number.
#include <QString>

class Prompter;

namespace hedit {

inline const QString kNoWarehouse = QStringLiteral("请选择仓库！");
inline const QString kNoHandler = QStringLiteral("请选择经办人！");
// A document with money collected or paid against it (单据收款, 单据付款,
// a collection or payment voucher) keeps its partner: the money stays on
// the partner it was received from. "%1" the number.
inline const QString kCollectedKeepsCustomer = QStringLiteral("单据%1已有收款记录，不能修改客户！");
inline const QString kPaidKeepsSupplier = QStringLiteral("单据%1已有付款记录，不能修改供货商！");
// A sale whose goods a return took back keeps its customer while the
// return stands (the return "%1", the sale "%2"): audited, or pending.
inline const QString kReturnedKeepsCustomer =
    QStringLiteral("销售退货单%1已退回该销售单的商品，\r\n\r\n请先取消该退货单的审核，%2 不能修改客户！");
inline const QString kPendingReturnKeepsCustomer =
    QStringLiteral("未审核的销售退货单%1要退回该销售单的商品，\r\n\r\n请先删除该退货单，%2 不能修改客户！");

// The same sale keeps its warehouse: its returns took their goods back
// from the lines it holds there.
inline const QString kReturnedKeepsWarehouse =
    QStringLiteral("销售退货单%1已退回该销售单的商品，\r\n\r\n请先取消该退货单的审核，%2 不能修改仓库！");
inline const QString kPendingReturnKeepsWarehouse =
    QStringLiteral("未审核的销售退货单%1要退回该销售单的商品，\r\n\r\n请先删除该退货单，%2 不能修改仓库！");

// The same sale keeps what it was paid: its returns gave back what was
// paid for their goods, its lines balanced to another amount would leave
// them giving back more (or less) than the sale now holds.
inline const QString kReturnedKeepsPaid =
    QStringLiteral("销售退货单%1已退回该销售单的商品，\r\n\r\n请先取消该退货单的审核，%2 不能修改金额！");
inline const QString kPendingReturnKeepsPaid =
    QStringLiteral("未审核的销售退货单%1要退回该销售单的商品，\r\n\r\n请先删除该退货单，%2 不能修改金额！");

// Whether the number's prefix is a kind the editor edits (CJ, CT, XS, XT).
bool edits(const QString &no);

struct Header {
    QString no;           // the number
    QString prefix;       // its kind: CJ, CT, XS, XT
    bool audited = false;
    qint64 id = 0;        // the header row
    QString storedDate;   // the header's date as stored (may carry a time)
    QString partnerSn, partnerName, ckSn, ckName, uSn, uName;
    int settle = 0;       // settlement item index
    QString account;      // the account's name
    double payable = 0, paid = 0; // as shown: a return's positive
    QString note, invoiceNo;
    double invoiceAmount = 0, freight = 0, packing = 0; // a return's invoice as shown
    bool wePayFreight = false; // "我方付运费"
    QString origNo;       // gl_djh2
    QString contract;     // ht_sn
    QString date() const { return storedDate.left(10); }
    // A return (CT, XT): amounts stored negated, no freight, packing,
    // original number or contract.
    bool isReturn() const;
};

// The stored header of the number (its kind by the prefix); found false
// when there is none.
Header load(const QString &no, bool *found = nullptr);

// The number shown for a date: the opening number on the opening date,
// else the next number of that date over the kind's line table.
QString numberForDate(const Header &open, const QString &date);

// The refusal of moving the document to another partner while money is
// collected or paid against it (its later-settled amount, or a
// registration or posted row naming it); "" when it may move.
QString partnerChangeRefusal(const Header &open, const QString &partnerSn);
// The refusal of moving a sale a return took goods of (audited, or
// pending) to another warehouse; "" when it may move.
QString warehouseChangeRefusal(const Header &open, const QString &ckSn);

// The refusal of changing, for a sale a return took goods of (audited, or
// pending), what its returns give back: its lines balanced to another
// amount paid, the sale becoming settled at once (its lines following what
// was paid), or the amount paid of a till sale (the till refunds by it);
// "" when it may change. A sale on credit records what was paid freely.
QString paidChangeRefusal(const Header &open, const Header &edit);

// Asks and writes (see above); `edit` holds the new values, its `no` the
// number shown (a further one is drawn when another's lines took it
// meanwhile), its date in storedDate ("yyyy-MM-dd"). Returns the number
// written, "" when the operator said No. Raises Refusal.
QString save(const Header &open, const Header &edit, Prompter &prompter);

} // namespace hedit
