#pragma once
// "出款": a pending cash voucher (see cash_in_out_dialog.h).
#include "accounts/cash_in_out_dialog.h"

class TF_Xjyh_Ck : public CashInOutDialog {
    Q_OBJECT
public:
    explicit TF_Xjyh_Ck(DialogMode mode = DialogMode::Add, qlonglong rowId = 0, QWidget *parent = nullptr)
        : CashInOutDialog(false, mode, rowId, parent) {}
};
