#pragma once
// Checkout of the till's open bill: the amount due, the payment checks of the
// payment dialog and the posting of a paid bill (POS bill record, member
// posting, audited sales document, its posting) in one transaction.
#include <QSet>
#include <QString>
#include <functional>

namespace pos {

// Money as the till shows it, at the money places: "80.00", "0.00" (the
// amount and the change of the payment and refund dialogs).
QString tillMoney(double v);

// The amount due from the total as the till shows it: cut (not rounded) to
// cs_posfkws decimals, the whole part for "0". Cut from the text, so no
// binary rounding creeps in.
QString dueOf(const QString &total, const QString &fkws);
// The due of the till's open bill as its lines stand now (dueOf of its total).
QString billDue(const QString &djh);

struct Payment {
    double due = 0;
    double cash = 0, card = 0, bank = 0, voucher = 0, wechat = 0, alipay = 0;
    double writeOff = 0, limit = 0;
    double change() const { return writeOff + cash + bank + voucher + card + wechat + alipay - due; }
    double nonCash() const { return card + bank + voucher + wechat + alipay; }
};
// The first refusal of a payment, "" when it may be saved.
QString paymentRefusal(const Payment &p);
inline const QString kCardShort =
    QStringLiteral("该会员卡余额不足，请收取现金，\r\n\r\n或使用联合结账完成结算。\r\n\r\n确认结账吗？");

// The first line sold below its cost ("code,name"), "" when none.
QString belowCostLine(const QString &djh);
inline QString belowCostQuestion(const QString &line)
{
    return QStringLiteral("至少有一种商品： ") + line + QStringLiteral(" 销售价格低于其成本价格，是否继续销售？");
}

// The stored-value part refused in the write: another till spent the card
// since its balance was read ("%1" the balance now, with the instalment
// due at the purchase: cardBalance of pos/open_bill.h).
inline const QString kCardSpent =
    QStringLiteral("该会员卡余额不足，当前余额为：%1，\r\n\r\n请收取现金，或使用联合结账完成结算。");

// The due refused in the write: it is not the total of the bill's lines.
inline const QString kDueNotLines = QStringLiteral("应付金额与商品合计金额不符，请重新结账！");

struct Sale {
    QString djh, ckSn, uSn, checker, cardNo, note, question;
    Payment pay;
    // The expired batches the cashier said Yes to selling from for this bill
    // (at the scan, the quantity panel, F5 or the payment dialog:
    // productBatchKey of books/batch_expiry.h); never with cs_cs017 on.
    QSet<QString> expiredAnswered;
};

// The question to ask before the payment ("" none): the bill's proposed
// lines are allocated again in the write, and where the lines then leave
// from an expired batch (month rule) the cashier has not answered Yes to
// (`answered`), with cs_cs017 off, kExpiredAsk; `toAsk` gets those batches
// (a Yes adds them to the answers). With cs_cs017 on no expired batch is
// asked about (the write refuses it): "".
QString expiredQuestion(const QString &djh, const QString &ckSn, const QSet<QString> &answered = {},
                        QSet<QString> *toAsk = nullptr);
struct Posted {
    QString djh;  // the number the bill was saved under
    QString hySn; // its member, "" for a walk-in customer
};
// Posts the paid bill in one transaction (the number is refitted inside it
// when another till took it), every amount in whole cents. Under the write
// lock the due is checked against the total of the bill's lines as the till
// shows it (kDueNotLines), the card part against the member's stored value
// as it is now (kCardSpent) and the stock of the sale again (as every sale's
// posting checks it). What was paid (the due less the write-off) is what
// the header, the cash, the ledger and the lines say: the lines are stored
// at whole cents adding up to the total shown, and what the due's rounding
// to cs_posfkws and the write-off take off is balanced as the settlement of
// a sale is (balanceXsLines: spread over the lines, or the discount line). The lines whose batch the allocation proposed take
// their batches from the stock as it is then (engine/batch_realloc.h); a
// line leaving from an expired batch not in expiredAnswered (or any, with
// cs_cs017 on) is refused with kExpiredRefused, so the payment asks again.
// That one allocation is what the bill
// (its receipt and reprint) and the sale's ledger both record. A refusal raises PostingRefused, a database error
// SqlError; either leaves every table as it was.
Posted postSale(const Sale &s);

// The purchase message to the member after a sale (installed by the program
// with the members' SMS client): put on record at once and sent beside the
// window; nothing when none is installed. Never throws.
using SaleSmsHook = std::function<void(const QString &djh, const QString &hySn, double amount)>;
void setSaleSmsHook(SaleSmsHook hook);
void sendSaleSms(const QString &djh, const QString &hySn, double amount);

} // namespace pos
