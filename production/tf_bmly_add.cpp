/*
 * Adapts the class tree picker to requisitions. The goods list is bound to the document's
 * warehouse, a stock check decides whether a product short of stock may be added, and adds and
 * edits go to the requisition cart or through TF_Bmly_Sele. m_short carries one answer across all
 * products of a single add action; beginAddAction resets it to Ask.
 */
#include "production/tf_bmly_add.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "engine/stock_rows.h"
#include "masterdata/class_tree.h"
#include "production/dept_docs.h"
#include "production/tf_bmly_sele.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QTreeWidgetItemIterator>

namespace {
const PickerStyle kStyle{"F_Bmly_Add", "领用商品添加", cart::Rounding::TwoStep, false, "LY", false};
} // namespace

TF_Bmly_Add::TF_Bmly_Add(QWidget *parent) : ClassTreePicker(deptdocs::requisitionKind(), kStyle, parent)
{
    // The partner and warehouse filters are hidden because the list is always bound to the
    // target's warehouse.
    chkGhs->hide();
    chkCk->hide();
}

QString TF_Bmly_Add::goodsSql(bool, bool, bool byClass, Params &ps)
{
    // ps holds only the warehouse value; the value for the class placeholder is not added here.
    ps = {target().ckSn};
    return QStringLiteral("select a.g_sn,a.g_jm,a.g_name,a.dw_name,a.gg_name,a.g_sptm,a.color_name,a.g_kc,a.g_jj,b.kc_sl "
                          "from jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and a.g_jy=0 and a.g_sn<>'00000000' and b.ck_sn=? "
                          "%1%2order by a.g_sn")
        .arg(isTrue(csKc) ? QString() : QStringLiteral("and b.kc_sl>0 "), byClass ? QStringLiteral("and a.gc_sn=? ") : QString());
}

bool TF_Bmly_Add::admitStock(const QString &gSn)
{
    // A stock of at least 1 is admitted at once. Below that, the answer already given in this add
    // action is reused, so the question or notice appears at most once per action.
    if (getKcsl(target().ckSn, gSn).toDouble() >= 1) return true;
    if (m_short == Short::LeaveOut) return false;
    if (m_short == Short::Add) return true;
    // Without cs_kc, negative stock is not allowed: the notice is shown once and every later short
    // product in this action is left out silently.
    if (!isTrue(csKc)) {
        Msg::info(QStringLiteral("领用数量不能大于库存数量，重新输入！"));
        m_short = Short::LeaveOut;
        return false;
    }
    // With cs_kc the operator chooses; for example, "yes" on the first short product admits every
    // later short product in the same action.
    m_short = Msg::yesNo(QStringLiteral("领用数量不能大于库存数量，领用后将产生负库存，继续领用吗?")) ? Short::Add : Short::LeaveOut;
    return m_short == Short::Add;
}

qint64 TF_Bmly_Add::addToCart(const QString &gSn)
{
    return deptdocs::addRequisitionCartRow(gSn, target().ckSn, target().date, target().docNo);
}

void TF_Bmly_Add::editNewLine(const QString &gSn)
{
    TF_Bmly_Sele dlg({deptdocs::LineMode::CartAdd, 0, gSn, target().ckSn, target().date}, this);
    dlg.showModal();
}

void TF_Bmly_Add::editCartLine(qint64 id, const QString &gSn)
{
    TF_Bmly_Sele dlg({deptdocs::LineMode::CartModi, id, gSn, target().ckSn, target().date}, this);
    dlg.showModal();
}

