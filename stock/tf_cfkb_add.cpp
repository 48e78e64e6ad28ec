/*
 * Lists the split's result products through the class-tree picker and sends each choice onward:
 * goodsSql fills the list, addToCart turns a quick pick into a cart row, and the two edit hooks
 * open the result line dialog. The SplitPick copied at construction is shared by every hook,
 * giving the excluded product and the coefficient.
 */
#include "stock/tf_cfkb_add.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "masterdata/class_tree.h"
#include "stock/split_docs.h"
#include "stock/tf_cfkb_sele.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QTabWidget>
#include <QTreeWidgetItemIterator>

using namespace splitdocs;

namespace {
const PickerStyle kResults{"F_Cfkb_Add", "增加商品(拆分商品)", cart::Rounding::TwoStep, false, "CF", false, "jxc_tempspxf"};
} // namespace

TF_Cfkb_Add::TF_Cfkb_Add(const SplitPick &pick, QWidget *parent) : TF_Cfkb_Add(splitKind(), kResults, pick, parent) {}

TF_Cfkb_Add::TF_Cfkb_Add(const DocKind &kind, const PickerStyle &style, const SplitPick &pick, QWidget *parent)
    : ClassTreePicker(kind, style, parent), m_pick(pick)
{
    // goodsSql ignores its partner and warehouse flags, so these base controls are hidden.
    chkGhs->hide();
    chkCk->hide();
    tsl->hide();
}

QString TF_Cfkb_Add::goodsSql(bool, bool, bool byClass, Params &ps)
{
    // Only g_sn<>? is bound here; the optional gc_sn=? comes after it in the text. Rows are
    // enabled (g_jy=0), not coded 00000000, and ordered by g_cgpl descending, then code.
    ps = {m_pick.leftOut};
    return QStringLiteral("select *,g_kc as kc_sl from jxc_goods where g_jy=0 and g_sn<>'00000000' and g_sn<>? %1"
                          "order by g_cgpl desc,g_sn")
        .arg(byClass ? QStringLiteral("and gc_sn=? ") : QString());
}

qint64 TF_Cfkb_Add::addToCart(const QString &gSn)
{
    // Uses the target's warehouse and date, with the coefficient as quantity.
    return addResultCartRow(gSn, target().ckSn, target().date, m_pick.coefficient);
}

void TF_Cfkb_Add::editNewLine(const QString &gSn)
{
    // rowId 0 marks a new line.
    TF_Cfkb_Sele dlg({LineMode::CartAdd, 0, gSn, m_pick.leftOut, m_pick.coefficient}, this);
    dlg.showModal();
}

void TF_Cfkb_Add::editCartLine(qint64 id, const QString &gSn)
{
    TF_Cfkb_Sele dlg({LineMode::CartModi, id, gSn, m_pick.leftOut, m_pick.coefficient}, this);
    dlg.showModal();
}

