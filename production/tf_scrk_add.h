#pragma once
// The production goods picker ("添加商品"), kept by the form of each kind:
// the kit's picker over every enabled product, most purchased first (a
// receipt), or over the products audited production receipts brought into
// the warehouse that has a stock row there, with that stock (a return). A
// quick or bulk add (up to 300) takes 1 at the price by cs_cgdj, a return
// the batch holding at least 1 that expires first; a single add and cart
// changes go through the line dialog TF_Scrk_Sele. The copy carries the
// kind's sign (sc_flag) under the refitted number, or under the chosen
// pending document's own number.
#include "masterdata/class_tree_picker.h"

class TF_Scrk_Add : public ClassTreePicker {
    Q_OBJECT
public:
    explicit TF_Scrk_Add(const DocKind &kind, QWidget *parent = nullptr);

protected:
    qint64 addToCart(const QString &gSn) override;
    QString goodsSql(bool byPartner, bool byWarehouse, bool byClass, Params &ps) override;
    void editNewLine(const QString &gSn) override;
    void editCartLine(qint64 id, const QString &gSn) override;
};
