#pragma once
// The bundle's component picker ("增加商品(捆绑商品)"): the result picker
// over the products with a stock row in the warehouse chosen in its
// 出库仓库 list (reloaded on every change), ordered by code, with the
// warehouse's stock and cost; a quick pick takes one unit of the batch
// that expires first (refused below 1), the component line dialog takes a
// batch of the row's own warehouse. Each cart row keeps its warehouse.
#include "stock/tf_cfkb_add.h"

class KeyedCombo;

class TF_Cfkb_Add2 : public TF_Cfkb_Add {
    Q_OBJECT
public:
    TF_Cfkb_Add2(const SplitPick &pick, QWidget *parent = nullptr);
    void FormActivate() override;

    KeyedCombo *comCk;

protected:
    qint64 addToCart(const QString &gSn) override;
    QString goodsSql(bool byPartner, bool byWarehouse, bool byClass, Params &ps) override;
    void editNewLine(const QString &gSn) override;
    void editCartLine(qint64 id, const QString &gSn) override;

private:
    bool m_opening = false;
};
