/*
 * Turns the result picker into a per-warehouse component picker. It adds a warehouse list to the
 * base layout and joins jxc_kcsp on that warehouse. A quick pick goes to addComponentCartRow with
 * the listed stock, and the edit hooks open TF_Cfkb_Sele2. m_opening keeps the list from reloading
 * while FormActivate fills it, so the base activation loads once, with the first warehouse already
 * chosen.
 */
#include "stock/tf_cfkb_add2.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "stock/split_docs.h"
#include "stock/tf_cfkb_sele2.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace splitdocs;

namespace {
const PickerStyle kComponents{"F_Cfkb_Add2", "增加商品(捆绑商品)", cart::Rounding::TwoStep, false, "KB", false, "jxc_tempspxf"};
} // namespace

TF_Cfkb_Add2::TF_Cfkb_Add2(const SplitPick &pick, QWidget *parent) : TF_Cfkb_Add(bundleKind(), kComponents, pick, parent)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("出库仓库："), this));
    comCk = new KeyedCombo(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    row->addWidget(comCk, 1);
    // The row goes in at index 2 only if the layout holding tkey is a QVBoxLayout; otherwise the
    // list stays off the form.
    if (auto *left = qobject_cast<QVBoxLayout *>(tkey->parentWidget()->layout())) left->insertLayout(2, row);
    connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
        // While FormActivate fills the list, this reload is skipped; afterwards, each choice
        // reloads the goods.
        if (!m_opening) loadGoods();
    });
}

void TF_Cfkb_Add2::FormActivate()
{
    m_opening = true;
    fillWarehouses(*comCk);
    if (comCk->count() > 0) comCk->setCurrentIndex(0);
    m_opening = false;
    // The base activation runs last, so its load already sees the chosen warehouse.
    TF_Cfkb_Add::FormActivate();
}

QString TF_Cfkb_Add2::goodsSql(bool, bool, bool byClass, Params &ps)
{
    // The order matches the placeholders: the warehouse for b.ck_sn, then the excluded product,
    // then any class value.
    ps = {comCk->currentKey(), m_pick.leftOut};
    return QStringLiteral("select a.*,b.kc_cbj,b.kc_sl,b.kc_cbj as g_jj from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn "
                          "and a.g_jy=0 and a.g_sn<>'00000000' and b.ck_sn=? and a.g_sn<>? %1order by a.g_sn")
        .arg(byClass ? QStringLiteral("and a.gc_sn=? ") : QString());
}

qint64 TF_Cfkb_Add2::addToCart(const QString &gSn)
{
    Dataset &goods = openGoods();
    // The stock is the selected row's kc_sl; with no current row it is 0.
    const double stock = goods.currentRow() >= 0 ? goods.numAt(goods.currentRow(), QStringLiteral("kc_sl")) : 0;
    // A non-empty text is a refusal and is only shown. The method returns 0 whatever the outcome.
    const QString refusal = addComponentCartRow(gSn, comCk->currentKey(), target().date, target().docNo, stock);
    if (!refusal.isEmpty()) Msg::info(refusal);
    return 0;
}

void TF_Cfkb_Add2::editNewLine(const QString &gSn)
{
    TF_Cfkb_Sele2 dlg({LineMode::CartAdd, 0, gSn, comCk->currentKey(), target().date}, this);
    dlg.showModal();
}

void TF_Cfkb_Add2::editCartLine(qint64 id, const QString &gSn)
{
    // The row's own warehouse, whatever the list shows now.
    const QString ck = queryScalar(QStringLiteral("select ghs_sn from jxc_tempspxf where id=?"), {id});
    // The date comes from the target, not from the row.
    TF_Cfkb_Sele2 dlg({LineMode::CartModi, id, gSn, ck, target().date}, this);
    dlg.showModal();
}
