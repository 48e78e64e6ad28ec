#pragma once
// The sales order line editor ("商品信息(销售订单)"): the sales editor (the
// customer's price, the price-level picker, the customer's earlier
// purchases, the warehouse's batches with the first-expiring one as the
// proposed batch) with the customer's quotations of the product; an order
// moves no stock, so its confirmation checks only the discount, the
// quantity, the lowest discount and the two margin questions (at 2
// decimals); a line's delivered quantity follows its quantity.
#include "sales/tf_spxs_sele.h"

class TF_Spdd_Sele : public TF_Spxs_Sele {
    Q_OBJECT
public:
    // target.ghsSn is the customer.
    explicit TF_Spdd_Sele(const LineTarget &target, QWidget *parent = nullptr);
    void FormActivate() override;

    DataGrid *quoteGrid;
    Dataset qKhbj{QStringLiteral("Q_Khbj")};

protected:
    bool confirmChecks() override;
    void completeValues(LineValues &v) override;
    QString writeRefusal() const override;
};
