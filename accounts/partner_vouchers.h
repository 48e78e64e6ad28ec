#pragma once
// Receivable and payable vouchers as their windows keep them: the list of one
// kind (YS, YF, SK, FK), saving a new voucher, changing and deleting a pending
// one, and the printouts of a voucher and of the list. The audit and its
// cancel are in engine/registrations.h and engine/collections.h.
//
// A refusal (an amount of 0, no handler, a voucher audited meanwhile) raises
// PostingRefused before anything is written; every save is one transaction.
#include "engine/registrations.h"

#include <QDate>
#include <QString>

class Dataset;
class QWidget;

// The two sides of the current accounts: customers' receivables and
// suppliers' payables. Each pair of twin windows takes the side.
enum class LedgerSide { Receivable, Payable };
// The voucher kind of a side: a registration (YS / YF) or money (SK / FK).
const PartnerVoucherKind &voucherKindOf(LedgerSide side, bool money);

struct VoucherListFilter {
    QString from;    // "yyyy-MM-dd"
    QString to;      // "yyyy-MM-dd" (the whole day counts)
    QString partner; // code, "" for every partner
    QString key;     // number or note contains it
};

struct VoucherEntry {
    QString partner;   // k_ghskh (new vouchers)
    QDate date;
    double amount = 0;   // k_yfje of a registration, k_sfje of a collection or payment
    double writeOff = 0; // k_mlje (collections and payments)
    QString staff;       // u_sn
    QString account;     // yh_name (collections and payments)
    QString note;
};

// The vouchers of the kind in the period, newest first, with u_name and the
// partner's name (kh_name / ghs_name); under the warehouse restriction only
// those of the operator's customers or suppliers and of those bound to none.
void openVoucherList(Dataset &q, const PartnerVoucherKind &k, const VoucherListFilter &f);

// "应收款不能为0！", "应付款不能为0！", "收款不能为0！", "付款不能为0！".
QString zeroAmountRefusal(const PartnerVoucherKind &k);
inline const QString kHandlerRequired = QStringLiteral("经办人不能为空！");
inline const QString kAuditedNoModify = QStringLiteral("该单据已审核，不能修改！");
inline const QString kAuditedNoDelete = QStringLiteral("该单据已审核，不能删除！");
inline const QString kVoucherGone = QStringLiteral("单据已不存在");

// Saves a new pending voucher, numbered for its date over the ledger and
// the vouchers; returns the number. Logs "增加应收款，客户：…". The amount
// and the write-off are kept in whole cents, here and by the change.
QString addPartnerVoucher(const PartnerVoucherKind &k, const VoucherEntry &e);
// Changes the pending voucher jxc_ysyfk_dj.id: date (with the time of
// saving), amount, write-off, handler, account and note; operator := the
// editing one. Number and partner stay. A voucher made against a document
// moves the document's later-settled amount by the change (never below 0).
// Refused (nothing written): a voucher deleted meanwhile (kVoucherGone), or
// changed meanwhile when `seen`, partnerVoucherStamp as the dialog showed it,
// no longer holds (kRowChangedElsewhere).
void modifyPartnerVoucher(const PartnerVoucherKind &k, qlonglong id, const VoucherEntry &e, const QString &seen = {});
QString partnerVoucherStamp(qlonglong id);
// Deletes the pending voucher jxc_ysyfk_dj.id. A collection or payment made
// against a document gives back what it added to the document's
// later-settled amount (on the table of the document's kind, never below 0).
// Every delete is logged ("删除应收款，单据号：…，客户：…，金额：…"). The
// partner's opening voucher is refused (openingVoucherRefusal), also by the
// change. Returns false when it is gone.
bool deletePartnerVoucher(const PartnerVoucherKind &k, qlonglong id);

// The printout of one voucher (ysyfysk / ysyfyfk / ysyfskd / ysyffkd): comName,
// ysyfje (the partner's balance; for a pending registration the balance
// after its audit) and yf (the amount in capitals).
void printPartnerVoucher(const PartnerVoucherKind &k, const QString &djh, QWidget *parent);
// The list printout (yskdj, yfkdj, ysksk, yfkfk) of the rows shown.
void printVoucherList(const PartnerVoucherKind &k, Dataset &rows, const QString &date1, const QString &date2,
                      QWidget *parent);
