#pragma once
// The stocktake's batch picker ("盘点商品添加"): the kit's picker with the
// counted warehouse's batches as its list (zero and negative ones too), a
// batch already in the cart refused, a quick add counting the batch's book
// quantity, the count editor for a single add and for cart changes, and
// the copy that skips batches already on the document.
#include "masterdata/class_tree_picker.h"

class TF_Kcpd_Add : public ClassTreePicker {
    Q_OBJECT
public:
    explicit TF_Kcpd_Add(QWidget *parent = nullptr);

protected:
    bool isDuplicate(const QString &gSn) const override;
    QString duplicateRefusal() const override;
    qint64 addToCart(const QString &gSn) override;
    QString goodsSql(bool byPartner, bool byWarehouse, bool byClass, Params &ps) override;
    void editNewLine(const QString &gSn) override;
    void editCartLine(qint64 id, const QString &gSn) override;
    QString copyCart() override;
};
