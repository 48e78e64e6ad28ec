#pragma once
// "应收款登记" (TF_Yskdj, kept), and with the payable side "应付款登记"
// (F_Yfkdj): the registration vouchers' list window.
#include "accounts/voucher_window.h"

class TF_Yskdj : public VoucherWindow {
    Q_OBJECT
public:
    explicit TF_Yskdj(PartnerSide side, QWidget *parent = nullptr) : VoucherWindow(voucherKindOf(side, false), side, parent) {}
};

// The kept windows of the two sides.
extern TF_Yskdj *F_Yskdj, *F_Yfkdj;
