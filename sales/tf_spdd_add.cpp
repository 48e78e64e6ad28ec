/*
 * Specialises the sales picker for orders. kStyle sets the rounding, the table and the
 * unsaved-cart question, and a single line goes through the order line editor. admitStock decides,
 * per product, whether it is added, and keeps its answer in m_stock until beginAddAction resets
 * it.
 */
#include "sales/tf_spdd_add.h"
#include "base/prompter.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "sales/orders.h"
#include "sales/tf_spdd_sele.h"
#include "ui/msg_box.h"

namespace {
const PickerStyle kStyle{"F_Spdd_Add", "增加商品(销售订单)", cart::Rounding::OneStep, false, "XS", true,
                         "jxc_tempspxf2", {}, true, "所选商品还未保存，是否保存？", false};
}

TF_Spdd_Add::TF_Spdd_Add(QWidget *parent) : TF_Spxs_Add(*docKind(sorder::kPrefix), kStyle, parent) {}

void TF_Spdd_Add::editLine(const LineTarget &t)
{
    TF_Spdd_Sele dlg(t, this);
    dlg.showModal();
}

bool TF_Spdd_Add::admitStock(const QString &gSn)
{
    if (m_stock == Stock::Add) return true;
    const double stock = queryScalar(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?"), {gSn, target().ckSn}).toDouble();
    // A product with at least 1 in the target warehouse is admitted. With 0.5 in stock, for
    // example, the code goes on to the refusal or question.
    if (stock >= 1) return true;
    if (m_stock == Stock::LeaveOut) return false;
    Msg::BoxPrompter ask;
    bool declined = false;
    const QString refusal = sorder::pickStockRefusal(stock, ask, &declined);
    // A refusal, or a declined question, leaves out every later low-stock product of this add
    // action without asking again.
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        m_stock = Stock::LeaveOut;
        return false;
    }
    m_stock = declined ? Stock::LeaveOut : Stock::Add;
    return !declined;
}

