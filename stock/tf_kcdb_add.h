#pragma once
// The transfer's product picker ("增加商品(库存调拨)"): the kit's picker on
// the products with a stock row in the source warehouse (their cost and
// stock shown), a quick add at the transfer price with the earliest-
// expiring batch, the low-stock memory of one opening, the transfer line
// editor for a single add and for cart changes.
#include "masterdata/class_tree_picker.h"

class TF_Kcdb_Add : public ClassTreePicker {
    Q_OBJECT
public:
    explicit TF_Kcdb_Add(QWidget *parent = nullptr);
    void FormActivate() override;

protected:
    qint64 addToCart(const QString &gSn) override;
    bool admitStock(const QString &gSn) override;
    QString goodsSql(bool byPartner, bool byWarehouse, bool byClass, Params &ps) override;
    void editNewLine(const QString &gSn) override;
    void editCartLine(qint64 id, const QString &gSn) override;

private:
    bool m_lowStockRefused = false;
};
