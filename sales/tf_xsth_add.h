#pragma once
// The sales return's product picker ("增加商品(销售退货)"): the kit's picker
// over the goods the return may take (with cs_xt only those the customer
// bought from the warehouse), the class tree tab; a single add through the
// return's line editor (the cart grid's edits priced as its rows), a bulk
// add of any number of rows with quantity 1 at the customer's price and the
// first-expiring batch in stock; no stock answer (a return adds stock).
#include "masterdata/class_tree_picker.h"

class TF_Xsth_Add : public ClassTreePicker {
    Q_OBJECT
public:
    explicit TF_Xsth_Add(QWidget *parent = nullptr);
    // A cart row's price, quantity, tax or discount typed in the grid is
    // spread and priced as the line editor's.
    QString cartChange(qint64 id, const QString &field, const QString &typed) override;

protected:
    qint64 addToCart(const QString &gSn) override;
    int bulkLimit() const override { return 0; }
    QString goodsSql(bool byPartner, bool byWarehouse, bool byClass, Params &ps) override;
    bool warehouseBound() const override { return false; }
    void editNewLine(const QString &gSn) override;
    void editCartLine(qint64 id, const QString &gSn) override;

private:
    void edit(LineEditMode mode, qint64 id, const QString &gSn);
};
