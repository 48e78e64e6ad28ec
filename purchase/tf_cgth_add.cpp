/*
 * Return product picker: ClassTreePicker with the return's supplier and warehouse as a fixed
 * filter, a stock check that asks at most once per add action, cart rows from preturn, and the
 * return line editor for new and cart lines.
 */
#include "purchase/tf_cgth_add.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "purchase/returns.h"
#include "purchase/tf_cgth_sele.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QTabWidget>

namespace {
const PickerStyle kStyle{"F_Cgth_Add", "增加商品(采购退货)", cart::Rounding::TwoStep, false, "CJ", false};
} // namespace

TF_Cgth_Add::TF_Cgth_Add(QWidget *parent) : ClassTreePicker(preturn::kind(), kStyle, parent)
{
    // The list follows the return's supplier and warehouse: no filter choice.
    chkGhs->hide();
    chkCk->hide();
}

QString TF_Cgth_Add::goodsSql(bool, bool, bool byClass, Params &ps)
{
    return preturn::pickerGoodsSql(target().ckSn, target().ghsSn, byClass, ps);
}

bool TF_Cgth_Add::admitStock(const QString &gSn)
{
    // Stock of 1 or more admits the product at once. Otherwise this add action's first answer is
    // reused: without cs_kc the product is refused, and with it the user is asked whether to go
    // into negative stock.
    if (preturn::stockIn(target().ckSn, gSn) >= 1) return true;
    if (m_stockAnswer == 1) return false;
    if (m_stockAnswer == 2) return true;
    if (!isTrue(csKc)) {
        Msg::info(QStringLiteral("库存数量小于退货数量，不能退货！"));
        m_stockAnswer = 1;
        return false;
    }
    m_stockAnswer = Msg::yesNo(QStringLiteral("库存数量小于退货数量，退货后将产生负库存，继续退货吗?")) ? 2 : 1;
    return m_stockAnswer == 2;
}

qint64 TF_Cgth_Add::addToCart(const QString &gSn) { return preturn::addCartRow(gSn, target().ckSn, target().docNo); }

void TF_Cgth_Add::editNewLine(const QString &gSn)
{
    TF_Cgth_Sele dlg(cartLineTarget(LineEditMode::CartAdd, gSn), this);
    dlg.showModal();
}

void TF_Cgth_Add::editCartLine(qint64 id, const QString &gSn)
{
    TF_Cgth_Sele dlg(cartLineTarget(LineEditMode::CartModi, gSn, id), this);
    dlg.showModal();
}

