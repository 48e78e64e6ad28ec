#pragma once
// The return line picker ("退回商品添加"): the kit's picker over the open
// lines of audited requisitions of the return's warehouse and department; a
// quick add takes what is still out at the cost × factor, a single add and
// cart changes go through the return line dialog TF_Bmth_Sele; "整单退回"
// takes every open line of the focused requisition into the entry document.
#include "masterdata/class_tree_picker.h"

class TF_Bmth_Add : public ClassTreePicker {
    Q_OBJECT
public:
    explicit TF_Bmth_Add(QWidget *parent = nullptr);

    // The department of the lists (set before pick()).
    QString deSn;
    // The entry document (整单退回 fills it whatever the target).
    QString entryNo, entryDate;
    // The number the whole requisition went under ("" none).
    QString wholeNo;
    void btnZdrkClick();

    QPushButton *btnZdrk;

protected:
    qint64 addToCart(const QString &gSn) override;
    QString goodsSql(bool byPartner, bool byWarehouse, bool byClass, Params &ps) override;
    void editNewLine(const QString &gSn) override;
    void editCartLine(qint64 id, const QString &gSn) override;
    QString copyRefusal() const override;
};
