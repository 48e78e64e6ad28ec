/*
 * Adapts ClassTreePicker to transfers. goodsSql lists the products stocked in the source
 * warehouse, and admitStock decides on products with less than one unit in stock. addToCart
 * quick-adds a line through stockdocs::addTransferCartRow with the quantity in tsl. Single adds
 * and cart changes open TF_Kcdb_Sele in the matching mode.
 */
#include "stock/tf_kcdb_add.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "masterdata/class_tree.h"
#include "stock/stock_docs.h"
#include "stock/tf_kcdb_sele.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QTabWidget>
#include <QTreeWidgetItemIterator>

namespace {
const PickerStyle kStyle{"F_Kcdb_Add", "增加商品(库存调拨)", cart::Rounding::TwoStep, false, "DB", false};
} // namespace

TF_Kcdb_Add::TF_Kcdb_Add(QWidget *parent) : ClassTreePicker(*docKind(QStringLiteral("DB")), kStyle, parent)
{
    // Only the source warehouse's products are offered.
    chkGhs->hide();
    chkCk->hide();
}

void TF_Kcdb_Add::FormActivate()
{
    // The refusal memory is reset on each activation, so it lasts one opening of the picker.
    m_lowStockRefused = false;
    DocGoodsPicker::FormActivate();
    // The quick-add quantity defaults to 1 after the base activation has run.
    tsl->setValue(1);
}

QString TF_Kcdb_Add::goodsSql(bool, bool, bool byClass, Params &ps)
{
    ps = {target().ckSn};
    // Disabled products (g_jy not 0) and the product '00000000' are excluded. Rows are ordered by
    // g_sn descending when filtered by class, otherwise by the stock row's id.
    return QStringLiteral("select a.*,b.kc_sl,b.ck_sn,b.kc_cbj from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and a.g_jy=0 and "
                          "a.g_sn<>'00000000' and b.ck_sn=? %1order by %2")
        .arg(byClass ? QStringLiteral("and a.gc_sn=? ") : QString(), byClass ? QStringLiteral("a.g_sn desc") : QStringLiteral("b.id"));
}

bool TF_Kcdb_Add::admitStock(const QString &gSn)
{
    const double stock =
        queryScalar(QStringLiteral("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?"), {gSn, target().ckSn}).toDouble();
    // The threshold is one unit, so a stock of 0.5 counts as short.
    if (stock >= 1) return true;
    // Once refused, further products short of stock are left out without a word.
    if (m_lowStockRefused) return false;
    // When csKc is off, shortage is always refused. When it is on, the operator is asked;
    // declining also silences later shortages.
    if (!isTrue(csKc)) {
        Msg::info(QStringLiteral("调拨数量不能大于库存数量，重新输入！"));
        m_lowStockRefused = true;
        return false;
    }
    if (Msg::yesNo(QStringLiteral("调拨数量不能大于库存数量，调拨后将产生负库存，继续调拨吗?"))) return true;
    m_lowStockRefused = true;
    return false;
}

qint64 TF_Kcdb_Add::addToCart(const QString &gSn)
{
    return stockdocs::addTransferCartRow(gSn, target().ckSn, target().date, tsl->value(), target().docNo);
}

void TF_Kcdb_Add::editNewLine(const QString &gSn)
{
    TF_Kcdb_Sele dlg({stockdocs::TransferLineMode::CartAdd, 0, gSn, target().ckSn, target().date}, this);
    dlg.showModal();
}

void TF_Kcdb_Add::editCartLine(qint64 id, const QString &gSn)
{
    TF_Kcdb_Sele dlg({stockdocs::TransferLineMode::CartModi, id, gSn, target().ckSn, target().date}, this);
    dlg.showModal();
}

