#pragma once
// A payment to the supplier against one audited purchase receipt (CJ), or a
// refund against one purchase return (CT, whose amounts are stored
// negative): an FK voucher naming the document, audited at once when
// documents are audited on save, the amount added to the document's later
// payments (j_hkje / th_hkje) and a line appended to its note, in one
// transaction.
#include <QDate>
#include <QString>

namespace docpay {

inline const QString kZeroAmount = QStringLiteral("收款不能为0！");
inline const QString kNoHandler = QStringLiteral("经办人不能为空！");

struct Document {
    bool found = false;
    bool receipt = true;
    QString no, ghsSn, ghsName, uName, account, note;
    double payable = 0, paid = 0, later = 0; // as stored
    // What is still open: payable - paid - later (a receipt's discount not
    // deducted); negative for a return.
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
// Writes the payment; returns the FK number. Raises Refusal (kZeroAmount,
// kNoHandler, an amount the columns cannot carry, a document that is gone)
// before anything is written; a posting refusal rolls everything back.
QString pay(const Payment &p);

} // namespace docpay
