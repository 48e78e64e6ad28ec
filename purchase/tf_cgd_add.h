#pragma once
// The order's product picker ("增加商品(采购订单)"): the receipt's picker
// with the order's lines, one-step rounding of the cart edits, no
// acceptance values, the suppliers' audited orders as the supplier filter
// and the order's line editor. Created for each use.
#include "purchase/tf_cgjh_add.h"

class TF_Cgd_Add : public TF_Cgjh_Add {
    Q_OBJECT
public:
    explicit TF_Cgd_Add(QWidget *parent = nullptr);
    // The cart shows no batch columns.
    void FormActivate() override;

protected:
    void editNewLine(const QString &gSn) override;
    void editCartLine(qint64 id, const QString &gSn) override;
};
