#pragma once
// "增加收款" / "修改收款" (TF_Ysksk_Sele), and with the payable side
// "增加付款" / "修改付款" (F_Yfkfk_Sele): a collection or payment voucher.
#include "accounts/voucher_dialog.h"

class TF_Ysksk_Sele : public VoucherDialog {
    Q_OBJECT
public:
    TF_Ysksk_Sele(LedgerSide side, DialogMode mode, const QString &partner, qlonglong id, QWidget *parent = nullptr)
        : VoucherDialog(voucherKindOf(side, true), mode, partner, id, parent) {}
};
