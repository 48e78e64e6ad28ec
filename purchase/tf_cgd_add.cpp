/*
 * Adapts the receipt's product picker to purchase orders. The constructor passes the order kind
 * and the order style with one-step rounding, activation hides the batch columns, and both line
 * edits open the order's line editor in place of the receipt's.
 */
#include "purchase/tf_cgd_add.h"
#include "books/doc_rules.h"
#include "purchase/orders.h"
#include "purchase/tf_cgd_sele.h"

#include "ui/data_grid.h"

#include <QDoubleSpinBox>

namespace {
const PickerStyle kStyle{"F_Cgd_Add", "增加商品(采购订单)", cart::Rounding::OneStep, false, "CD", true};
} // namespace

TF_Cgd_Add::TF_Cgd_Add(QWidget *parent) : TF_Cgjh_Add(porder::kind(), kStyle, parent) {}

void TF_Cgd_Add::FormActivate()
{
    TF_Cgjh_Add::FormActivate();
    for (const char *c : {"t_scrq", "t_ph", "t_yxq", "t_mjph"}) cxGrid1View->setColumnVisible(QString::fromLatin1(c), false);
}

void TF_Cgd_Add::editNewLine(const QString &gSn)
{
    LineTarget t = cartLineTarget(LineEditMode::CartAdd, gSn);
    // A new line starts with the quantity typed in the picker's spin box.
    t.qty = tsl->value();
    TF_Cgd_Sele dlg(t, this);
    dlg.showModal();
}

void TF_Cgd_Add::editCartLine(qint64 id, const QString &gSn)
{
    TF_Cgd_Sele dlg(cartLineTarget(LineEditMode::CartModi, gSn, id), this);
    dlg.showModal();
}

