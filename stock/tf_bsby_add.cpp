/*
 * Supplies the damage and overflow specifics of ClassTreePicker: the picker style is chosen from
 * the kind's prefix, goodsSql lists the products, and picks reach the cart in two ways. A quick
 * add writes a cart row straight through stockdocs::addDamageCartRow. A single add and a change to
 * a cart row open TF_Bsby_Sele modally, in CartAdd or CartModi mode, with the same kind, product
 * and the target's warehouse.
 */
#include "stock/tf_bsby_add.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "masterdata/class_tree.h"
#include "stock/stock_docs.h"
#include "stock/tf_bsby_sele.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QTreeWidgetItemIterator>

namespace {
// The two styles differ only in their title and prefix. A kind whose prefix is anything other than
// "BY" gets the damage style.
const PickerStyle kDamage{"F_Bsby_Add", "增加商品(商品报损)", cart::Rounding::TwoStep, false, "BS", false, "jxc_tempspxf"};
const PickerStyle kOverflow{"F_Bsby_Add", "增加商品(商品报溢)", cart::Rounding::TwoStep, false, "BY", false, "jxc_tempspxf"};
} // namespace

TF_Bsby_Add::TF_Bsby_Add(const DocKind &kind, QWidget *parent)
    : ClassTreePicker(kind, QLatin1String(kind.prefix) == QLatin1String("BY") ? kOverflow : kDamage, parent)
{
    // chkGhs and chkCk are hidden here, and goodsSql ignores its first two flags, so the list is
    // always limited to the target's warehouse.
    chkGhs->hide();
    chkCk->hide();
}

// Only products that join a jxc_kcsp row of the target's warehouse are listed. ps binds just the
// warehouse, so the extra ? that byClass adds is not bound by this method.
QString TF_Bsby_Add::goodsSql(bool, bool, bool byClass, Params &ps)
{
    ps = {target().ckSn};
    return QStringLiteral("select a.g_sn,a.g_jm,a.g_name,a.dw_name,a.gg_name,a.g_sptm,a.color_name,a.g_kc,a.g_jj,b.kc_sl "
                          "from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and a.g_jy=0 and a.g_sn<>'00000000' and b.ck_sn=? "
                          "%1order by a.g_sn")
        .arg(byClass ? QStringLiteral("and a.gc_sn=? ") : QString());
}

qint64 TF_Bsby_Add::addToCart(const QString &gSn) { return stockdocs::addDamageCartRow(*m_kind, gSn, target().ckSn, target().docNo); }

void TF_Bsby_Add::editNewLine(const QString &gSn)
{
    TF_Bsby_Sele dlg({m_kind, stockdocs::DamageLineMode::CartAdd, 0, gSn, target().ckSn}, this);
    dlg.showModal();
}

void TF_Bsby_Add::editCartLine(qint64 id, const QString &gSn)
{
    TF_Bsby_Sele dlg({m_kind, stockdocs::DamageLineMode::CartModi, id, gSn, target().ckSn}, this);
    dlg.showModal();
}

