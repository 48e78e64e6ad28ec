#pragma once
// Money against one audited trading document: a payment to the supplier of
// a purchase receipt (CJ) or a refund against a purchase return (CT), and a
// receipt from the customer of a sale (XS) or money paid back against a
// sales return (XT). Returns keep their amounts negative. The voucher (FK
// for the purchase side, SK for the sales side) names the document, is
// audited at once when documents are audited on save, the amount is added
// to the document's later payments (j_hkje / th_hkje / ls_hkje) and a line
// appended to its note, all in one transaction.
#include <QDate>
#include <QString>

namespace docpay {

inline const QString kZeroAmount = QStringLiteral("收款不能为0！");
inline const QString kNoHandler = QStringLiteral("经办人不能为空！");

// The words and the voucher of one side.
struct Side {
    bool sales;             // XS/XT: a receipt from the customer
    const char *voucher;    // "FK" / "SK"
    const char *partnerKind; // k_type: "ghs" / "kh"
    const char *title;      // "单据付款" / "单据收款"
    const char *verb;       // "付款" / "收款"
    const char *partnerWord; // "供货商" / "客户"
    const char *owedWord;   // "应付" / "应收"
    const char *doneWord;   // "实付" / "实收"
    const char *laterWord;  // "已付" / "回款"
};
// The side of a document number (CJ, CT: purchase; XS, XT: sales).
const Side &sideOf(const QString &docNo);

struct Document {
    bool found = false;
    QString no, partnerSn, partnerName, uName, account, note;
    double payable = 0, paid = 0, later = 0; // as stored
    // What is still open: payable - paid - later (a discount not deducted);
    // negative for a return.
    double proposed() const { return payable - paid - later; }
};
Document document(const QString &no);

struct Payment {
    QString docNo;
    QDate date;
    double amount = 0;
    QString staff;   // u_sn
    QString account; // the account's name (k_fkfs)
    QString note;    // as typed
};
// Writes the payment or receipt; returns the voucher's number. Raises
// Refusal (kZeroAmount, kNoHandler, an amount the columns cannot carry, a
// document that is gone) before anything is written; a posting refusal or
// a database error rolls everything back.
QString pay(const Payment &p);

} // namespace docpay
