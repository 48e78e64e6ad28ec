#pragma once
// The return's product picker ("增加商品(采购退货)"): the kit's picker over
// the goods the return may take (by cs_ct and cs_kc, with the stock of the
// return's warehouse), one stock answer per add action, each product with
// quantity 1 at the purchase price and the batch that expires first; cart
// rows change only through the return's line editor.
#include "masterdata/class_tree_picker.h"

class TF_Cgth_Add : public ClassTreePicker {
    Q_OBJECT
public:
    explicit TF_Cgth_Add(QWidget *parent = nullptr);

protected:
    qint64 addToCart(const QString &gSn) override;
    bool admitStock(const QString &gSn) override;
    void beginAddAction() override { m_stockAnswer = 0; }
    int bulkLimit() const override { return 0; }
    QString goodsSql(bool byPartner, bool byWarehouse, bool byClass, Params &ps) override;
    void editNewLine(const QString &gSn) override;
    void editCartLine(qint64 id, const QString &gSn) override;

private:
    int m_stockAnswer = 0; // 0 ask, 1 leave out, 2 add
};
