#pragma once
// The sales order product picker ("增加商品(销售订单)"): the sales picker's
// lists, class tree and quick adds at the customer's price with the
// first-expiring batch; the cart rounded in one step and copied into the
// order's lines with the delivered quantity following the quantity; a
// product with less than one in stock is answered once per add action
// (with cs_kc off refused once, the rest left out silently); a single add
// goes through the order's editor without a stock test.
#include "sales/tf_spxs_add.h"

class TF_Spdd_Add : public TF_Spxs_Add {
    Q_OBJECT
public:
    explicit TF_Spdd_Add(QWidget *parent = nullptr);

protected:
    void editLine(const LineTarget &t) override;
    bool admitStock(const QString &gSn) override;
    void beginAddAction() override { m_stock = Stock::Ask; }

private:
    enum class Stock { Ask, LeaveOut, Add };
    Stock m_stock = Stock::Ask;
};
