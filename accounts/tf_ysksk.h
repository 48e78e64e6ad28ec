#pragma once
// "收款登记" (TF_Ysksk, kept), and with the payable side "付款登记"
// (F_Yfkfk): the collection and payment vouchers' list window.
#include "accounts/voucher_window.h"

class TF_Ysksk : public VoucherWindow {
    Q_OBJECT
public:
    explicit TF_Ysksk(PartnerSide side, QWidget *parent = nullptr) : VoucherWindow(voucherKindOf(side, true), side, parent) {}
};

// The kept windows of the two sides.
extern TF_Ysksk *F_Ysksk, *F_Yfkfk;
