#pragma once
// Reprint of today's receipts ("补打当天小票"): the bills of a date range
// (held bills left out), their lines, and the receipt printed again.
#include "pos/bill_list_form.h"

class TF_Posxs_Dyxp : public BillListForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Dyxp(QWidget *parent = nullptr);
    void btn_PrinClick();

protected:
    pos::Query listQuery(const QString &from, const QString &to) const override;
};
