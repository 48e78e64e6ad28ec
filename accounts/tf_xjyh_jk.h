#pragma once
// "进款": a pending cash voucher (see cash_in_out_dialog.h).
#include "accounts/cash_in_out_dialog.h"

class TF_Xjyh_Jk : public CashInOutDialog {
    Q_OBJECT
public:
    explicit TF_Xjyh_Jk(DialogMode mode = DialogMode::Add, qlonglong rowId = 0, QWidget *parent = nullptr)
        : CashInOutDialog(true, mode, rowId, parent) {}
};
