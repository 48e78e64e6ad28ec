/*
 * Adapts the class-tree goods picker to production documents. The constructor hides the partner
 * and warehouse boxes and the g_jj price column, and guards the OK button. goodsSql and addToCart
 * hand their work to the deptdocs functions, passing the target's warehouse and document number. A
 * single add and a cart edit both open TF_Scrk_Sele modally, in the CartAdd or CartModi mode.
 */
#include "production/tf_scrk_add.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "production/dept_docs.h"
#include "production/tf_scrk_sele.h"
#include "ui/data_grid.h"

#include <QCheckBox>
#include <QPushButton>

namespace {
PickerStyle productionPickerStyle()
{
    PickerStyle s{"F_Scrk_Add", "添加商品", cart::Rounding::TwoStep, false, "SC", false};
    s.duplicateQuestion = false;
    return s;
}
} // namespace

TF_Scrk_Add::TF_Scrk_Add(const DocKind &kind, QWidget *parent) : ClassTreePicker(kind, productionPickerStyle(), parent)
{
    chkGhs->hide();
    chkCk->hide();
    // An empty cart confirms nothing: the picker stays open.
    disconnect(btnOK, &QPushButton::clicked, nullptr, nullptr);
    // The kit's own clicked connections are dropped first, so this check is the only thing OK
    // runs.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (cart::count(cartTable()) > 0) btnOKClick();
    });
    // Both goods grids lose the g_jj column, and a grid without that column is skipped.
    // columnsChanged follows each change so the grid applies the new visibility.
    for (DataGrid *g : {cxGridView, cxGridGoods2View})
        if (GridColumn *c = g->column(QStringLiteral("g_jj"))) {
            c->visible = false;
            g->columnsChanged();
        }
}

QString TF_Scrk_Add::goodsSql(bool, bool, bool byClass, Params &ps)
{
    ps.clear();
    // A return binds the target warehouse as both SQL parameters. A receipt passes no parameters,
    // since ps was cleared just before.
    if (deptdocs::isReturn(*m_kind)) ps = {target().ckSn, target().ckSn};
    return deptdocs::productionGoodsSql(*m_kind, byClass);
}

// The new cart row's id comes back from deptdocs, built from the kind, the product, the target
// warehouse and the target number.
qint64 TF_Scrk_Add::addToCart(const QString &gSn) { return deptdocs::addProductionCartRow(*m_kind, gSn, target().ckSn, target().docNo); }

void TF_Scrk_Add::editNewLine(const QString &gSn)
{
    TF_Scrk_Sele dlg(*m_kind, cartLineTarget(LineEditMode::CartAdd, gSn), this);
    dlg.showModal();
}

void TF_Scrk_Add::editCartLine(qint64 id, const QString &gSn)
{
    TF_Scrk_Sele dlg(*m_kind, cartLineTarget(LineEditMode::CartModi, gSn, id), this);
    dlg.showModal();
}

