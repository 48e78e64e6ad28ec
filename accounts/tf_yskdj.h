#pragma once
// "应收款登记" (TF_Yskdj, kept), and with the payable side "应付款登记"
// (F_Yfkdj): the registration vouchers' list window.
#include "accounts/voucher_window.h"

class TF_Yskdj : public VoucherWindow {
    Q_OBJECT
public:
    explicit TF_Yskdj(LedgerSide side = LedgerSide::Receivable, QWidget *parent = nullptr) : VoucherWindow(voucherKindOf(side, false), side, parent) {}
};

// The payable twin under its own name.
class TF_Yfkdj : public TF_Yskdj {
    Q_OBJECT
public:
    explicit TF_Yfkdj(QWidget *parent = nullptr) : TF_Yskdj(LedgerSide::Payable, parent) {}
};

// The kept windows (created on first use).
extern TF_Yskdj *F_Yskdj;
extern TF_Yfkdj *F_Yfkdj;
