#include "production/tf_scrk_add.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "masterdata/class_tree.h"
#include "production/dept_docs.h"
#include "production/tf_scrk_sele.h"
#include "ui/data_grid.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidgetItemIterator>

namespace {
PickerStyle productionPickerStyle()
{
    PickerStyle s{"F_Scrk_Add", "添加商品", cart::Rounding::TwoStep, false, "SC", false};
    s.duplicateQuestion = false;
    return s;
}
} // namespace

TF_Scrk_Add::TF_Scrk_Add(const DocKind &kind, QWidget *parent) : DocGoodsPicker(kind, productionPickerStyle(), parent)
{
    chkGhs->hide();
    chkCk->hide();
    DBTreeView = new ClassTree(ClassTree::Place::ReadOnly);
    DBTreeView->setObjectName(QStringLiteral("DBTreeView"));
    DBTreeView->setMinimumWidth(160);
    DBTreeView->setMaximumWidth(220);
    setClassPanel(DBTreeView);
    connect(DBTreeView, &ClassTree::classChosen, this, [this] {
        if (cxPage->currentIndex() == 1) loadGoods();
    });
    // An empty cart confirms nothing: the picker stays open.
    disconnect(btnOK, &QPushButton::clicked, nullptr, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (cart::count(cartTable()) > 0) btnOKClick();
    });
    for (DataGrid *g : {cxGridView, cxGridGoods2View})
        if (GridColumn *c = g->column(QStringLiteral("g_jj"))) {
            c->visible = false;
            g->columnsChanged();
        }
}

void TF_Scrk_Add::reloadClasses()
{
    DBTreeView->reload();
    DBTreeView->expandAll();
    for (QTreeWidgetItemIterator it(DBTreeView); *it; ++it)
        if ((*it)->childCount() == 0) {
            DBTreeView->setCurrentItem(*it);
            break;
        }
}

QString TF_Scrk_Add::selectedClassSn() const { return DBTreeView->currentItem() ? DBTreeView->selected().sn : QString(); }

QString TF_Scrk_Add::goodsSql(bool, bool, bool byClass, Params &ps)
{
    ps.clear();
    if (deptdocs::isReturn(*m_kind)) ps = {target().ckSn, target().ckSn};
    return deptdocs::productionGoodsSql(*m_kind, byClass);
}

qint64 TF_Scrk_Add::addToCart(const QString &gSn) { return deptdocs::addProductionCartRow(*m_kind, gSn, target().ckSn); }

void TF_Scrk_Add::editNewLine(const QString &gSn)
{
    LineTarget t;
    t.mode = LineEditMode::CartAdd;
    t.gSn = gSn;
    t.docNo = target().docNo;
    t.date = target().date;
    t.ckSn = target().ckSn;
    TF_Scrk_Sele dlg(*m_kind, t, this);
    dlg.showModal();
}

void TF_Scrk_Add::editCartLine(qint64 id, const QString &gSn)
{
    LineTarget t;
    t.mode = LineEditMode::CartModi;
    t.gSn = gSn;
    t.rowId = id;
    t.docNo = target().docNo;
    t.date = target().date;
    t.ckSn = target().ckSn;
    TF_Scrk_Sele dlg(*m_kind, t, this);
    dlg.showModal();
}

QString TF_Scrk_Add::copyRefusal() const { return target().saved ? docs::pendingRefusal(*m_kind, target().docNo) : QString(); }
