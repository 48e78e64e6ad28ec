#pragma once
// Customer returns at the till: a return in progress is the operator's lines
// of jxc_xsthsp under an XT number, copied from a POS sale's lines with what
// is left to return of each; its confirmation writes the POS return bill,
// an audited sales return and their postings in one transaction. No widgets.
#include "books/sale_line_left.h"
#include "pos/held_bills.h"

#include <QString>

namespace pos {

inline const QString kNoSale = QStringLiteral("该销售单不存在！");
inline const QString kBonusSale = QStringLiteral("该销售单使用了消费赠送金额，不能退货！");
inline const QString kAllReturned = QStringLiteral("该销售单的商品已全部退货，不能重复退货！");
inline const QString kQtyNotPositive = QStringLiteral("数量必须大于0！");
inline const QString kQtyAboveSold = QStringLiteral("退货数量不能大于销售数量！");

// The loaded sale's values a return takes over: the warehouse is the
// sale's as it now stands (the header editor may have moved it).
struct ReturnSale {
    QString saleNo, hySn, khSn, ckSn, uSn;
    QString cardNo, date; // shown beside the number
    bool loaded() const { return !saleNo.isEmpty(); }
};

// A fresh return number (XT, today).
QString newReturnNo();
// Drops the operator's own lines under the number.
void clearReturnLines(const QString &thDjh);
// The return the till starts on: its own unsaved return lines, whatever
// their number, with the sale they come from; else a fresh number without
// lines (lines whose sale is gone are dropped).
struct OpenReturn {
    QString thDjh;
    ReturnSale sale; // not loaded for a fresh number
};
OpenReturn openReturn();

struct LoadedSale {
    QString refusal; // "" when loaded
    ReturnSale sale;
    QString thDjh; // the number the lines now stand under
};
// Loads the sale `saleNo` under the return number: refused for a missing or
// held bill, a bill that released a consumption bonus and a bill returned in
// full by audited returns of either road (nothing changes then); otherwise the operator's lines under the
// number (drawn again when another operator holds it) become the sale's
// lines, each with the quantity still returnable.
LoadedSale loadSale(const QString &saleNo, const QString &thDjh);

// The sale picker: POS bills between the days (the whole last day), held
// bills and returns included, whose number or member's name, card number or
// code contains the key; the operator's warehouses only under warehouse
// binding; newest number first. The warehouse (ck_name, sale_ck) is the
// sale's as it now stands (the header editor may have moved it).
Query saleBills(const QString &from, const QString &to, const QString &key);

// The list of the return form: the operator's lines of the number.
Query returnLines(const QString &thDjh);

// The quantity panel: "" when n may replace the line's quantity `current`.
QString quantityRefusal(double current, double n);
void setReturnQuantity(qint64 id, double n);
void deleteReturnLine(qint64 id);

// The total of the operator's lines, as text ("0" without lines).
QString returnTotal(const QString &thDjh);
// The refund of a total: rounded up to `fkws` decimals, by one unit of the
// last decimal kept.
QString refundOf(const QString &total, const QString &fkws);
// What the sale took (as it now stands: the header editor may have booked
// it at another amount than its bill) less what its audited returns (the
// till's and the sales road's) gave back for its lines: a return naming other sales too
// counts the share of its lines that name this one.
double refundLeft(const QString &saleNo);
// What the return under thDjh refunds of sale saleNo, as the refund
// dialog first shows it: its lines' total rounded up to fkws (refundOf),
// never above refundLeft; where its lines take back everything left of the
// sale, what is left of what the sale was paid (saleleft::lastReturnOf: the
// cents its lines rounded apart from it, not what earlier returns gave back
// below what was paid).
QString refundDue(const QString &thDjh, const QString &saleNo, const QString &fkws);

struct Refund {
    double due = 0; // the refund R
    double cash = 0, card = 0, bank = 0, voucher = 0, wechat = 0, alipay = 0;
    QString note;
    double change() const { return cash + card + bank + voucher + wechat + alipay - due; }
};
inline const QString kRefundShort = QStringLiteral("付款金额不足，不能保存！");
inline const QString kRefundNegative = QStringLiteral("付款金额不能为负数，不能保存！");
// Change is given only in cash, as at the sale.
inline const QString kRefundNonCashAbove = QStringLiteral("非现金付款金额不能超过应付金额，不能保存！");
// The first refusal of a refund as typed, "" when it may be written: a
// negative amount, less than the refund, or more than the refund in other
// ways than cash.
QString refundRefusal(const Refund &r);

// The sale the window loaded was renumbered by the header editor meanwhile
// (the old number, the new one).
inline const QString kSaleRenumbered = QStringLiteral("单号%1下已没有该销售单（该销售单的单号已改为%2），请重新调入销售单！");
// The refund refused in the write: more than the sale has left ("%1", at
// the money places).
inline const QString kRefundAboveLeft = saleleft::kMoneyAboveLeft;

// Writes the return in one transaction (the number refitted inside it when
// another till took it). What is left to return of each line and the
// refund cap are read again inside it (a refund refundRefusal refuses is
// refused before anything is written): a line another till returned
// meanwhile is refused (kAllReturned when nothing of the sale is left, else
// kQtyAboveSold), and so is a refund above refundLeft (kRefundAboveLeft).
// Then: POS return bill and lines, audited sales return,
// member posting and stored value, its posting, ledger rows marked as the
// till's. Returns the number used. A refusal raises PostingRefused, a
// database error SqlError; either leaves every table as it was.
QString postReturn(const QString &thDjh, const ReturnSale &sale, const Refund &r);

} // namespace pos
