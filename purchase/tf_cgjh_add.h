#pragma once
// The receipt's product picker ("增加商品(采购进货)"): the kit's picker with
// the receipt's rounding (two steps), the acceptance values in the cart, the
// suppliers' audited receipts as the supplier filter, the line editor for a
// single add and for cart changes, the new-product dialog, and the product
// classes as the tree of the second goods tab.
#include "masterdata/class_tree_picker.h"

class TF_Cgjh_Add : public ClassTreePicker {
    Q_OBJECT
public:
    explicit TF_Cgjh_Add(QWidget *parent = nullptr);

protected:
    // The same picker for another kind's lines (the order picker).
    TF_Cgjh_Add(const DocKind &kind, const PickerStyle &style, QWidget *parent);
    void editNewLine(const QString &gSn) override;
    void editCartLine(qint64 id, const QString &gSn) override;
    QString newProduct() override;
    bool canAddProduct() const override;
    // The classes below the root.
    void reloadClasses() override;
};
