/*
 * Builds the return line picker on the class-tree picker. goodsSql lists the open lines of audited
 * requisitions for the target's warehouse and the department deSn, and each row carries its
 * requisition line id as lyid, which the style's batch key keeps as the cart's ghs_sn. A quick add
 * hands that id to deptdocs::addReturnCartRow. A single add or a cart edit opens TF_Bmth_Sele on
 * the same requisition line. The whole-requisition button copies the focused requisition into
 * entryNo and closes the picker, leaving wholeNo for the caller.
 */
#include "production/tf_bmth_add.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "masterdata/class_tree.h"
#include "production/dept_docs.h"
#include "production/tf_bmth_sele.h"
#include "ui/data_grid.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidgetItemIterator>

namespace {
PickerStyle returnPickerStyle()
{
    PickerStyle s{"F_Bmth_Add", "退回商品添加", cart::Rounding::TwoStep, false, "LT", false};
    // The requisition line of the row being added: the list's lyid, kept in
    // the cart's ghs_sn and in the return line's id2.
    s.batchKey = {"lyid", "ghs_sn", "id2"};
    s.duplicateQuestion = false;
    return s;
}
} // namespace

TF_Bmth_Add::TF_Bmth_Add(QWidget *parent) : ClassTreePicker(deptdocs::returnKind(), returnPickerStyle(), parent)
{
    // Both filter boxes are hidden because goodsSql ignores its byPartner and byWarehouse flags.
    chkGhs->hide();
    chkCk->hide();
    // The lists show requisition lines.
    for (DataGrid *g : {cxGridView, cxGridGoods2View}) {
        // goodsSql fills g_jj with 0 and kc_sl with the line's sysl, so the kit's price and stock
        // columns would mislead here.
        for (const char *f : {"g_jj", "kc_sl"})
            if (GridColumn *c = g->column(QLatin1String(f))) c->visible = false;
        g->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
        g->addColumn(QStringLiteral("ly_sl"), QStringLiteral("领用数"), 60);
        g->addColumn(QStringLiteral("ly_hhsl"), QStringLiteral("退回数"), 60);
        g->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 110);
        g->columnsChanged();
    }
    btnZdrk = new QPushButton(QStringLiteral("整单退回"), this);
    btnZdrk->setObjectName(QStringLiteral("btnZdrk"));
    // Beside "加入所选商品".
    QLayout *left = btnSele->parentWidget()->layout();
    QLayout *row = left;
    for (int i = 0; i < left->count(); ++i)
        if (QLayout *l = left->itemAt(i)->layout(); l && l->indexOf(btnSele) >= 0) row = l;
    row->addWidget(btnZdrk);
    connect(btnZdrk, &QPushButton::clicked, this, &TF_Bmth_Add::btnZdrkClick);
}

QString TF_Bmth_Add::goodsSql(bool, bool, bool byClass, Params &ps)
{
    // Bound in this order: the target's warehouse, then deSn.
    ps = {target().ckSn, deSn};
    // Wraps the open-lines query so the kit finds the columns it expects: lyid repeats the line id
    // for the batch key, kc_sl shows sysl and g_jj is zero.
    return QStringLiteral("select x.*,x.id as lyid,x.sysl as kc_sl,0 as g_jj from (%1) x").arg(deptdocs::openLinesSql(byClass));
}

qint64 TF_Bmth_Add::addToCart(const QString &)
{
    // rowBatch() yields the focused row's lyid, the requisition line being returned; the goods
    // number is not needed.
    return deptdocs::addReturnCartRow(rowBatch().toLongLong(), target().ckSn, target().date);
}

void TF_Bmth_Add::editNewLine(const QString &)
{
    TF_Bmth_Sele dlg({deptdocs::LineMode::CartAdd, 0, rowBatch().toLongLong(), QString(), target().ckSn, target().date}, this);
    dlg.showModal();
}

void TF_Bmth_Add::editCartLine(qint64 id, const QString &)
{
    // The cart row keeps its requisition line id in ghs_sn, so the dialog reads it back from
    // there.
    const qint64 ly = queryScalar(QStringLiteral("select ghs_sn from jxc_tempspxf2 where id=?"), {id}).toLongLong();
    TF_Bmth_Sele dlg({deptdocs::LineMode::CartModi, id, ly, QString(), target().ckSn, target().date}, this);
    dlg.showModal();
}

QString TF_Bmth_Add::copyRefusal() const
{
    // The base picker's refusal wins; only without one is the return-specific check on the target
    // document asked.
    if (const QString r = DocGoodsPicker::copyRefusal(); !r.isEmpty()) return r;
    return deptdocs::returnCartRefusal(target().docNo);
}

void TF_Bmth_Add::btnZdrkClick()
{
    Dataset &list = openGoods();
    // Does nothing on an empty list or when no row is focused.
    if (openList()->rowCount() == 0 || list.currentRow() < 0) return;
    const QString lyNo = list.text(QStringLiteral("gl_djh"));
    wholeNo = deptdocs::copyWholeRequisition(lyNo, entryNo, entryDate, false);
    // The cart is cleared and reopened so lines picked before the whole copy are not added again.
    cart::clear();
    openCart();
    m_asked = true;
    // Closes the picker with wholeNo set.
    accept();
}
