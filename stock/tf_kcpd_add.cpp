/*
 * Adapts the class-tree picker to the stocktake: the goods list is every stock batch of the
 * counted warehouse joined to its product, and each pick is identified by a batch key (product
 * number, batch number, expiry, production date, sterilisation batch) rather than by the product
 * alone. The duplicate check, the quick add and the count editor all build that key from the open
 * goods row at rowOfAdd. TF_Kcpd_Sele serves as the editor in CartAdd or CartModi mode. The copy
 * settles the document number before stocktake::copyCart runs.
 */
#include "stock/tf_kcpd_add.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_refit.h"
#include "books/doc_rules.h"
#include "books/formats.h"
#include "masterdata/class_tree.h"
#include "stock/stocktake.h"
#include "stock/tf_kcpd_sele.h"
#include "ui/data_grid.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidgetItemIterator>

namespace {
const PickerStyle kStyle{"F_Kcpd_Add", "盘点商品添加", cart::Rounding::TwoStep, false, "PD", false, "jxc_tempspxf"};

// Both grids get the same changes: kc_sl is the book quantity aliased in goodsSql, and the five
// batch fields are appended after the kit's own columns. columnsChanged is called once, after
// every edit.
void addBatchColumns(DataGrid *g)
{
    g->column(QStringLiteral("kc_sl"))->caption = QStringLiteral("库存数量");
    g->column(QStringLiteral("g_jj"))->visible = false;
    g->column(QStringLiteral("color_name"))->visible = false;
    g->addColumn(QStringLiteral("t_ph"), QStringLiteral("生产批号"), 90);
    g->addColumn(QStringLiteral("t_scrq"), QStringLiteral("生产日期"), 80);
    g->addColumn(QStringLiteral("t_yxq"), QStringLiteral("有效期至"), 80);
    g->addColumn(QStringLiteral("t_mjph"), QStringLiteral("灭菌批号"), 90);
    g->addColumn(QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 120);
    g->columnsChanged();
}
} // namespace

// The quantity box is fixed at 1 and hidden, because counts come from the editor or the quick add.
TF_Kcpd_Add::TF_Kcpd_Add(QWidget *parent) : ClassTreePicker(*docKind(QStringLiteral("PD")), kStyle, parent)
{
    chkGhs->hide();
    chkCk->hide();
    tsl->setValue(1);
    tsl->hide();
    btnAdd->hide();
    addBatchColumns(cxGridView);
    addBatchColumns(cxGridGoods2View);
    // The cart (the kit's stocktake table) shows the batch's book quantity
    // beside the count, changed through the editor only.
}

// Every batch of the warehouse whatever its quantity.
QString TF_Kcpd_Add::goodsSql(bool, bool, bool byClass, Params &ps)
{
    // Only the warehouse is placed in ps. With byClass the text gains a class condition with its
    // own placeholder. Rows come ordered by product and then by batch id.
    ps = {target().ckSn};
    return QStringLiteral("select b.id,b.t_sl as kc_sl,b.t_yxq,b.t_ph,b.t_scrq,b.t_mjph,c.g_sn,c.g_name,c.g_jm,c.dw_name,"
                          "c.gg_name,c.g_sptm,c.color_name,c.g_sccs,c.g_tym,c.g_jj from jxc_tkc b,jxc_goods c where b.g_sn=c.g_sn "
                          "and c.g_jy=0 and c.g_sn<>'00000000' and b.ck_sn=? %1order by b.g_sn,b.id")
        .arg(byClass ? QStringLiteral("and c.gc_sn=? ") : QString());
}

namespace {
stocktake::BatchKey batchAt(const Dataset &goods, int row)
{
    // With no row picked (a negative row), a default-constructed key is handed on as it is.
    if (row < 0) return {};
    return {goods.textAt(row, QStringLiteral("g_sn")), goods.textAt(row, QStringLiteral("t_ph")), goods.textAt(row, QStringLiteral("t_yxq")),
            goods.textAt(row, QStringLiteral("t_scrq")), goods.textAt(row, QStringLiteral("t_mjph"))};
}
} // namespace

bool TF_Kcpd_Add::isDuplicate(const QString &) const
{
    // openGoods is reachable only through a non-const this, so the const_cast is needed here.
    auto *self = const_cast<TF_Kcpd_Add *>(this);
    return stocktake::cartHasBatch(batchAt(self->openGoods(), rowOfAdd()));
}

QString TF_Kcpd_Add::duplicateRefusal() const { return QStringLiteral("该商品已加入，不能重复加入！"); }

// The gSn argument is not used; the batch key already carries the product number.
qint64 TF_Kcpd_Add::addToCart(const QString &) { return stocktake::quickAdd(target().ckSn, batchAt(openGoods(), rowOfAdd())); }

void TF_Kcpd_Add::editNewLine(const QString &)
{
    // A fresh modal editor is made for each add. CartAdd passes the batch key with rowId 0.
    TF_Kcpd_Sele dlg({stocktake::CountMode::CartAdd, 0, batchAt(openGoods(), rowOfAdd()), target().ckSn}, this);
    dlg.showModal();
}

void TF_Kcpd_Add::editCartLine(qint64 id, const QString &)
{
    // CartModi passes only the cart row id and an empty key; the editor reads the batch back from
    // jxc_tempspxf.
    TF_Kcpd_Sele dlg({stocktake::CountMode::CartModi, id, {}, target().ckSn}, this);
    dlg.showModal();
}


// Batches already on the document, whoever entered them, stay out.
QString TF_Kcpd_Add::copyCart()
{
    // A saved document keeps its number. An unsaved one has its number refitted to its kind and
    // date first. The number used is returned so that the caller works under the same number that
    // copyCart wrote.
    const QString no = target().saved ? target().docNo : refitDocNo(*m_kind, target().docNo, target().date);
    stocktake::copyCart(no);
    return no;
}
