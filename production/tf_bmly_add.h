#pragma once
// The requisition goods picker ("领用商品添加"): the kit's picker over the
// active goods stocked in the document's warehouse (above 0 unless cs_kc);
// a quick add takes 1 base unit at the cost with the first-expiring batch,
// a product short of stock is refused or asked once per add; a single add
// and cart changes go through the line editor TF_Bmly_Sele.
#include "masterdata/class_tree_picker.h"

class TF_Bmly_Add : public ClassTreePicker {
    Q_OBJECT
public:
    explicit TF_Bmly_Add(QWidget *parent = nullptr);

protected:
    qint64 addToCart(const QString &gSn) override;
    bool admitStock(const QString &gSn) override;
    void beginAddAction() override { m_short = Short::Ask; }
    QString goodsSql(bool byPartner, bool byWarehouse, bool byClass, Params &ps) override;
    void editNewLine(const QString &gSn) override;
    void editCartLine(qint64 id, const QString &gSn) override;

private:
    enum class Short { Ask, LeaveOut, Add };
    Short m_short = Short::Ask;
};
