#pragma once
// Cash and bank vouchers as their dialogs save them: cash in (XJ, "现金银行收款",
// + amount), cash out (XC, "现金银行付款", − amount) and transfers (XZ, two
// rows "现金银行转账": − amount on the source, + amount on the target). Rows
// are written pending (xj_chk "0", xj_ljje 0); the ledger window audits them.
// A refusal raises PostingRefused (engine/post_docs.h) before anything is
// written.
#include <QDate>
#include <QString>

enum class VoucherKind { CashIn, CashOut, Transfer };

inline const QString kAmountRequired = QStringLiteral("金额必须填写！");
inline const QString kStaffRequired = QStringLiteral("请选择经办人！");
inline const QString kSameAccount = QStringLiteral("出款、入款不能为同一个账户！");
inline const QString kAmountPositive = QStringLiteral("金额必须大于0！");
inline const QString kAboveBalance = QStringLiteral("转出的金额不能大于出款账户中的金额！");
inline const QString kModifyInOutOnly = QStringLiteral("只能修改出款和入款信息！");

struct VoucherInput {
    QString account;  // cash in / out; the source of a transfer
    QString target;   // transfer
    double amount = 0; // as entered (positive for a normal voucher)
    QString staff;    // u_name as listed
    QString note;     // as typed
    QDate date;
};

// "yyyy-MM-dd HH:mm" of the chosen date and the time of saving.
QString voucherDateTime(const QDate &date);
// Saves a new voucher; returns its number.
QString addVoucher(VoucherKind kind, const VoucherInput &in);
// Changes the pending cash-in or cash-out row (jxc_xjyh.id): date and time,
// staff, signed amount, account and note. A row audited meanwhile is refused.
void modifyVoucher(qlonglong id, const VoucherInput &in);
// The amount a voucher row shows in its dialog (cash out shows −xj_je).
double voucherAmount(const QString &djh, double xjJe);
