#pragma once
// The split's result picker ("增加商品(拆分商品)"): the kit's picker over
// every enabled product but the split's source, most purchased first, its
// cart in the operator's jxc_tempspxf; a quick pick takes the cost in the
// split's warehouse and the source's coefficient as quantity, a single add
// and cart changes go through the result line dialog. The bundle's
// component picker (tf_cfkb_add2.h) is this picker over one warehouse's stock.
#include "masterdata/class_tree_picker.h"

// What the split or bundle picker works for besides the kit's target.
struct SplitPick {
    QString leftOut;        // the source or bundle product, never listed
    double coefficient = 0; // the split's coefficient (0 counts as 1 in a quick pick)
};

class TF_Cfkb_Add : public ClassTreePicker {
    Q_OBJECT
public:
    TF_Cfkb_Add(const SplitPick &pick, QWidget *parent = nullptr);

protected:
    TF_Cfkb_Add(const DocKind &kind, const PickerStyle &style, const SplitPick &pick, QWidget *parent);
    qint64 addToCart(const QString &gSn) override;
    QString goodsSql(bool byPartner, bool byWarehouse, bool byClass, Params &ps) override;
    void editNewLine(const QString &gSn) override;
    void editCartLine(qint64 id, const QString &gSn) override;
    int bulkLimit() const override { return 0; }

    SplitPick m_pick;
};
