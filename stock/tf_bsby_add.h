#pragma once
// The damage and overflow product picker ("增加商品(商品报损)" /
// "增加商品(商品报溢)"): the kit's picker over the products with a stock row
// in the document's warehouse, its cart in the operator's jxc_tempspxf; a
// quick pick takes one unit at the warehouse's cost (damage: the batch that
// expires first), a single add and cart changes go through the line editor.
#include "masterdata/class_tree_picker.h"

class TF_Bsby_Add : public ClassTreePicker {
    Q_OBJECT
public:
    TF_Bsby_Add(const DocKind &kind, QWidget *parent = nullptr);

protected:
    qint64 addToCart(const QString &gSn) override;
    QString goodsSql(bool byPartner, bool byWarehouse, bool byClass, Params &ps) override;
    void editNewLine(const QString &gSn) override;
    void editCartLine(qint64 id, const QString &gSn) override;
};
