#pragma once
// The gift picker ("增加商品(商品赠送)"): the kit's picker over the gift
// products with a stock row in the warehouse; a product goes into the cart
// through the gift editor (a double click with cs_tmzdsc adds one at once,
// an expired batch only asked); the cart's gift rows are copied into the
// sale with their mark.
#include "masterdata/class_tree_picker.h"

class TF_Spxs_Add2 : public ClassTreePicker {
    Q_OBJECT
public:
    explicit TF_Spxs_Add2(QWidget *parent = nullptr);
    void FormActivate() override;

protected:
    qint64 addToCart(const QString &gSn) override;
    bool admitStock(const QString &gSn) override { return true; }
    QString goodsSql(bool byPartner, bool byWarehouse, bool byClass, Params &ps) override;
    bool warehouseBound() const override { return false; }
    void editNewLine(const QString &gSn) override;
    void editCartLine(qint64 id, const QString &gSn) override;
};
