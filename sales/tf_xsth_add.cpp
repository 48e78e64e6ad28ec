/*
 * The sales return's product picker on ClassTreePicker. Each hook forwards to sreturn with the
 * target's warehouse (ckSn), customer (ghsSn), date and number. Single adds and cart rows open
 * TF_Xsth_Sele in the matching mode.
 */
#include "sales/tf_xsth_add.h"
#include "base/refusal.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "sales/sales_returns.h"
#include "sales/tf_xsth_sele.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QTabWidget>

namespace {
const PickerStyle kStyle{"F_Xsth_Add", "增加商品(销售退货)", cart::Rounding::TwoStep, false, "XS", false};
} // namespace

TF_Xsth_Add::TF_Xsth_Add(QWidget *parent) : ClassTreePicker(sreturn::kind(), kStyle, parent)
{
    // The list follows the return's customer and warehouse: no filter choice.
    chkGhs->hide();
    chkCk->hide();
}

QString TF_Xsth_Add::goodsSql(bool, bool, bool byClass, Params &ps)
{
    return sreturn::pickerGoodsSql(target().ckSn, target().ghsSn, byClass, ps);
}

// A refused add shows the refusal and returns 0 instead of a row id.
qint64 TF_Xsth_Add::addToCart(const QString &gSn)
{
    try {
        return sreturn::addCartRow(gSn, target().ckSn, target().ghsSn, target().date, target().docNo);
    } catch (const Refusal &r) {
        Msg::refused(r);
        return 0;
    }
}

// The true first argument marks a cart row, where the pending tab's editLine passes false.
QString TF_Xsth_Add::cartChange(qint64 id, const QString &field, const QString &typed)
{
    return sreturn::editRow(true, id, field, typed, target().ghsSn, target().docNo);
}

void TF_Xsth_Add::edit(LineEditMode mode, qint64 id, const QString &gSn)
{
    TF_Xsth_Sele dlg(cartLineTarget(mode, gSn, id), this);
    dlg.showModal();
}

void TF_Xsth_Add::editNewLine(const QString &gSn) { edit(LineEditMode::CartAdd, 0, gSn); }

void TF_Xsth_Add::editCartLine(qint64 id, const QString &gSn) { edit(LineEditMode::CartModi, id, gSn); }

