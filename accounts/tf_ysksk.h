#pragma once
// "收款登记" (TF_Ysksk, kept), and with the payable side "付款登记"
// (F_Yfkfk): the collection and payment vouchers' list window.
#include "accounts/voucher_window.h"

class TF_Ysksk : public VoucherWindow {
    Q_OBJECT
public:
    explicit TF_Ysksk(LedgerSide side = LedgerSide::Receivable, QWidget *parent = nullptr) : VoucherWindow(voucherKindOf(side, true), side, parent) {}
};

// The payable twin under its own name.
class TF_Yfkfk : public TF_Ysksk {
    Q_OBJECT
public:
    explicit TF_Yfkfk(QWidget *parent = nullptr) : TF_Ysksk(LedgerSide::Payable, parent) {}
};

// The kept windows (created on first use).
extern TF_Ysksk *F_Ysksk;
extern TF_Yfkfk *F_Yfkfk;
