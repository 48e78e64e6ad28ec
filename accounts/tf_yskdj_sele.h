#pragma once
// "增加应收款" / "修改应收款" (TF_Yskdj_Sele), and with the payable side
// "增加应付款" / "修改应付款" (F_Yfkdj_Sele): a registration voucher.
#include "accounts/voucher_dialog.h"

class TF_Yskdj_Sele : public VoucherDialog {
    Q_OBJECT
public:
    TF_Yskdj_Sele(LedgerSide side, DialogMode mode, const QString &partner, qlonglong id, QWidget *parent = nullptr)
        : VoucherDialog(voucherKindOf(side, false), mode, partner, id, parent) {}
};
