#pragma once
// Receivable and payable vouchers of jxc_ysyfk_dj: the audit of a
// registration (YS: a customer owes us, YF: we owe a supplier) and the cancel
// of every kind of voucher (YS, YF, collections SK and payments FK, whose
// audit is checkSk / checkFk in collections.h).
//
// Each routine runs in one transaction and changes the voucher's status
// first, on the condition that it still has the status it expects, so a
// voucher audited or cancelled on another workstation meanwhile is neither
// posted nor reversed twice. A registration's audit appends its ledger row
// (jxc_ysyfk, k_ljje = the partner's balance before it + k_yfje), recomputes
// the partner's later balances and kh_lwje / ghs_lwje, and logs.
#include "engine/un_check.h"

#include <QString>

class Prompter;

// The facts of one kind of voucher.
struct PartnerVoucherKind {
    const char *prefix;       // "YS"
    const char *kind;         // k_type: "kh" / "ghs"
    bool money;               // SK, FK: a cash row and a write-off
    const char *noun;         // "应收款", "收款" ... as the questions name it
    const char *partnerWord;  // "客户" / "供货商"
    const char *partnerTable; // jxc_khxx / jxc_ghsxx
    const char *partnerKey;   // kh_sn / ghs_sn
    const char *partnerName;  // kh_name / ghs_name
    const char *amountCol;    // k_yfje (registrations) / k_sfje
    const char *auditLog;     // "审核应收款，客户："
    const char *cancelLog;    // "取消审核应收款，客户：" (a collection adds its number)
    const char *openingText;  // k_djtxt of the partner's opening voucher ("期初应收款"), "" for money
    const char *openingHome;  // the window that keeps it ("客户信息")
};
// The kind of a number or prefix (YS, YF, SK, FK); nullptr for any other.
const PartnerVoucherKind *partnerVoucherKind(const QString &djhOrPrefix);

// The opening voucher of a customer or supplier is written and changed by the
// customer or supplier window alone: "期初应收款只能在客户信息中修改！" for a
// voucher of that text (k_djtxt), "" for any other.
QString openingVoucherRefusal(const PartnerVoucherKind &k, const QString &djtxt);

// Audits the registration N (YS or YF). Returns false when it is already
// audited or not there (nothing written). A registration whose partner or
// handler is gone raises PostingRefused.
bool checkRegistration(const QString &djh);

// Cancels the audit of the voucher N of any of the four kinds after asking
// "您确定要取消审核该<noun>信息吗！" (a registration is asked only when it is
// audited; a collection or payment first). A registration: its ledger row
// goes and the partner's balances are recomputed. A collection or payment:
// its ledger row and write-off row, the write-off movement and the cash row
// go, and both running balances are recomputed. The opening voucher is
// refused (openingVoucherRefusal).
UnCheckResult unCheckPartnerVoucher(const QString &djh, Prompter &ask);
