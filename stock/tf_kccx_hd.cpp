/*
 * A one-page query form listing stock rows against the ledger balance, filtered by warehouse and
 * by a key over product, specification and warehouse. It offers two repair tools that open modally
 * on the stack: recalculation (TF_Kccx_Js) and stock synchronisation (TF_Kccx_Tb). After either
 * tool closes, the list is queried again so it shows what is still out of line.
 */
#include "stock/tf_kccx_hd.h"
#include "engine/stock_repair.h"
#include "stock/tf_kccx_js.h"
#include "stock/tf_kccx_tb.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
using F = ColFormat;
using S = ColFooter;
using R = ColRight;

// kc_zsl, the book stock including goods not yet received, is shown only when separateReceiving()
// holds.
const QueryColumn kCheckCols[] = {
    {"g_sn", "商品编号", 90, F::Text, S::Count, "记录数："},
    {"g_name", "商品名称", 160},
    {"dw_name", "单位", 50},
    {"gg_name", "规格型号", 90},
    {"color_name", "注册证号", 110},
    {"g_jm", "g_jm", 60, F::Text, S::None, nullptr, R::Always, true},
    {"g_pjjj", "g_pjjj", 60, F::Text, S::None, nullptr, R::Always, true},
    {"ck_sn", "ck_sn", 60, F::Text, S::None, nullptr, R::Always, true},
    {"ck_name", "所在仓库", 90},
    {"kc_sl", "当前库存", 80, F::Quantity, S::Sum},
    {"kc_zsl", "帐面库存(含未入库)", 110, F::Quantity},
    {"gl_kc", "结存数量", 80, F::Quantity, S::Sum},
    {"gl_kczje", "gl_kczje", 60, F::Text, S::None, nullptr, R::Always, true},
};
} // namespace

TF_kccx_Hd::TF_kccx_Hd(QWidget *parent) : QueryForm(parent)
{
    setObjectName(QStringLiteral("F_kccx_Hd"));
    setWindowTitle(QStringLiteral("库存核对"));
    resize(960, 560);
    Page &p = addPage("cxTab1", QStringLiteral("库存核对"), "cxGrid1", Q_GhsDjFk, kCheckCols);
    cxGrid1 = p.grid;
    comCk = addWarehouseList(p, "comCk", AllWarehouses::UnlessBound, QStringLiteral("当前仓库："));
    tkey = addKeyBox(p, "tkey", QStringLiteral("请输入商品名称或编号或规格注册证号或仓库名称："));
    disconnect(tkey, &QLineEdit::returnPressed, this, nullptr); // the key box has no Enter action
    p.filters->addStretch();
    p.search = [this] { query(); };
    // The button goes through searchShown, while the page's own search calls query.
    btnSearch = addPageButton(p, "btnSearch", QStringLiteral("查询(F2)"), [this] { searchShown(); });
    btnJs = addPageButton(p, "btnJs", QStringLiteral("重新计算"), [this] { btnJsClick(); });
    btnTb = addPageButton(p, "btnTb", QStringLiteral("库存同步"), [this] { btnTbClick(); });
    btnExport = addPageButton(p, "btnExport", QStringLiteral("导出"), [this] { exportGrid(cxGrid1, false); });
    btnExit = addPageButton(p, "btnExit", QStringLiteral("退出"), [this] { reject(); });
    auto *note = new QLabel(QStringLiteral("说明：\n下表中列出的是库存数量与进销存统计表中的结存数量不符的信息。\n"
                                           "出现库存数量不符的信息时，可以通过重新计算功能，重新计算进销存统计表的结存数量。\n"
                                           "重新计算后库存数量仍然不符时，可以使用库存同步功能进行库存调整。"),
                            this);
    note->setObjectName(QStringLiteral("lnote"));
    m_lay->addWidget(note);
}

void TF_kccx_Hd::activate()
{
    fillWarehouses(*comCk, AllWarehouses::UnlessBound);
}

void TF_kccx_Hd::applyRules() { cxGrid1->setColumnVisible(QStringLiteral("kc_zsl"), separateReceiving()); }

void TF_kccx_Hd::query()
{
    // stockCheckSelect takes the current warehouse key and key text. Q_GhsDjFk is opened with its
    // SQL and parameters.
    const RepairSelect s = stockCheckSelect(comCk->currentKey(), tkey->text());
    Q_GhsDjFk.open(s.sql, s.params);
}

void TF_kccx_Hd::btnJsClick()
{
    TF_Kccx_Js js(this);
    js.showModal();
    // Requeries even when the tool was left without running.
    searchShown(); // the list is current again after the tool
}

void TF_kccx_Hd::btnTbClick()
{
    // Synchronisation is not offered while the list is empty.
    if (cxGrid1->rowCount() == 0) return;
    // The select is built again from the current combo and key text. If the filters were changed
    // after the last query, it can differ from the rows on screen.
    TF_Kccx_Tb tb(stockCheckSelect(comCk->currentKey(), tkey->text()), this);
    tb.showModal();
    searchShown();
}
