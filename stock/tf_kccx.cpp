/*
 * Builds a three-page stock query window, with one dataset and grid per page. The pages are
 * per-product stock (Q_Kccx1 into cxGrid1), stock of one warehouse at a date (Q_Kccx2 into
 * cxGrid2) and batch rows (Q_Tkc into cxGrid3). Each page has filter widgets, buttons and a search
 * lambda. The lambda turns the filters into a select from the stock_queries helpers and opens the
 * page's dataset with its SQL and parameters. activate refills the three warehouse lists, re-reads
 * the rights that gate buttons and resets most filters, and applyRules shows or hides columns from
 * system settings. The search dialog TF_Kccx_Cx feeds one-off conditions into queryStock, and
 * TF_Kccx_Dphd edits one batch, after which the batch page is queried again.
 */
#include "stock/tf_kccx.h"
#include "base/clock.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "masterdata/class_tree.h"
#include "stock/stock_queries.h"
#include "stock/tf_kccx_cx.h"
#include "stock/tf_kccx_dphd.h"
#include "ui/data_grid.h"
#include "ui/form_registry.h"
#include "ui/grid_layouts.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/query_form/query_args.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>

namespace {
using F = ColFormat;
using S = ColFooter;
using R = ColRight;

// Stock page columns, handed to addPage with Q_Kccx1. Cost and stock-value columns carry
// ColRight::PurchasePrice, and sales-price columns carry ColRight::SalesPrice. Quantity and value
// columns are summed in the footer, and g_name counts rows.
const QueryColumn kStockCols[] = {
    {"id", "id", 40, F::Text, S::None, nullptr, R::Always, true},
    {"g_sn", "商品编号", 90, F::Text, S::Caption, "合计："},
    {"g_name", "商品名称", 160, F::Text, S::Count},
    {"g_jj", "g_jj", 60, F::Text, S::None, nullptr, R::Always, true},
    {"gc_name", "商品类别", 90},
    {"kcsl", "当前库存", 80, F::Quantity, S::Sum},
    {"kczsl", "帐面库存", 80, F::Quantity, S::Sum},
    {"xssl", "销售总数", 80, F::Quantity, S::Sum},
    {"g_scjj", "上次进价", 80, F::Amount, S::None, nullptr, R::PurchasePrice},
    {"cbjj", "平均成本", 80, F::Amount, S::None, nullptr, R::PurchasePrice},
    {"kczje", "库存总值", 90, F::Amount, S::Sum, nullptr, R::PurchasePrice},
    {"g_sj", "预设售价", 80, F::Amount, S::None, nullptr, R::SalesPrice},
    {"g_zdkc", "g_zdkc", 60, F::Text, S::None, nullptr, R::Always, true},
    {"g_tjsp", "g_tjsp", 60, F::Text, S::None, nullptr, R::Always, true},
    {"g_pjjj", "g_pjjj", 60, F::Text, S::None, nullptr, R::Always, true},
    {"xszje", "售价总值", 90, F::Amount, S::Sum, nullptr, R::SalesPrice},
    {"dw_name", "单位", 50},
    {"gg_name", "规格型号", 90},
    {"color_name", "注册证号", 110},
    {"g_sccs", "生产厂商", 120, F::Text, S::None, nullptr, R::Always, false, true},
    {"g_jy", "禁用", 40, F::Check},
    {"g_kc", "g_kc", 60, F::Text, S::None, nullptr, R::Always, true},
    {"g_cbj", "g_cbj", 60, F::Text, S::None, nullptr, R::Always, true},
    {"g_xspl", "g_xspl", 60, F::Text, S::None, nullptr, R::Always, true},
    {"bl", "bl", 60, F::Text, S::None, nullptr, R::Always, true},
    {"g_sptm", "g_sptm", 60, F::Text, S::None, nullptr, R::Always, true},
    {"gc_cid", "gc_cid", 60, F::Text, S::None, nullptr, R::Always, true},
    {"gc_sn", "gc_sn", 60, F::Text, S::None, nullptr, R::Always, true},
    {"dw_name2", "单位2", 50},
    {"fzkc", "单位2库存", 80, F::Quantity, S::Sum},
    {"g_zhxs", "转换系数", 70},
    {"hj_name", "所在货架", 80},
    {"g_bz", "备注", 120},
};

// History page columns. The footer counts records on g_sn under the "记录数：" caption and sums the
// stock quantity and stock value.
const QueryColumn kHistoryCols[] = {
    {"g_sn", "商品编号", 90, F::Text, S::Count, "记录数："},
    {"g_name", "商品名称", 160},
    {"gc_name", "商品类别", 90},
    {"dw_name", "单位", 50},
    {"g_pjjj", "g_pjjj", 60, F::Text, S::None, nullptr, R::Always, true},
    {"kc_sl", "kc_sl", 60, F::Text, S::None, nullptr, R::Always, true},
    {"kc_zsl", "kc_zsl", 60, F::Text, S::None, nullptr, R::Always, true},
    {"ck_sn", "ck_sn", 60, F::Text, S::None, nullptr, R::Always, true},
    {"ck_name", "ck_name", 60, F::Text, S::None, nullptr, R::Always, true},
    {"gg_name", "规格型号", 90},
    {"color_name", "注册证号", 110},
    {"gl_pjjj", "商品均价", 80, F::Amount, S::None, nullptr, R::PurchasePrice},
    {"gl_kc", "库存数量", 80, F::Quantity, S::Sum},
    {"gl_kczje", "库存总值", 90, F::Amount, S::Sum, nullptr, R::PurchasePrice},
};

// Batch page columns. There is no id column here, yet btnDphdClick reads id from Q_Tkc directly,
// so that field must come back from batchStockSelect even though the grid lists no column for it.
const QueryColumn kBatchCols[] = {
    {"gl_djh", "单号", 90, F::Text, S::Count, "记录数：", R::Always, true},
    {"g_sn", "商品编号", 90},
    {"g_name", "商品名称", 160},
    {"dw_name", "单位", 50},
    {"gg_name", "商品规格", 90},
    {"color_name", "注册证号", 110},
    {"gl_kdrq", "入库日期", 90, F::Text, S::None, nullptr, R::Always, true},
    {"t_sl", "数量", 70, F::Quantity, S::Sum},
    {"ck_sn", "ck_sn", 60, F::Text, S::None, nullptr, R::Always, true},
    {"kc_cbj", "单价", 80, F::Amount, S::None, nullptr, R::PurchasePrice},
    {"zje", "金额", 90, F::Amount, S::Sum, nullptr, R::Always, true},
    {"gc_name", "商品类别", 90},
    {"t_ph", "批号", 90},
    {"t_scrq", "生产日期", 80},
    {"t_yxq", "有效期至", 80},
    {"t_mjph", "灭菌批号", 90},
    {"ck_name", "所在仓库", 90},
    {"dnote", "单据类型", 70, F::Text, S::None, nullptr, R::Always, true},
    {"g_sccs", "生产厂商", 120},
    {"g_bz", "备注", 120},
};

// Foreground colour the stock page's row styler gives to rows below their g_zdkc level. The
// tooltip set in activated describes it.
const QColor kLowStock(245, 143, 152);

// Creates a check box owned by parent, so Qt deletes it with the page widget, and names it from
// the Latin-1 text so it can be found by object name.
QCheckBox *checkBox(QWidget *parent, const char *name, const QString &text)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}
} // namespace

// Pages are added in the order 0, 1, 2. The indices passed to searchOnChange and search, and the
// tab handler's i > 0 test, depend on this order.
TF_Kccx::TF_Kccx(QWidget *parent) : QueryForm(parent)
{
    setObjectName(QStringLiteral("F_Kccx"));
    setWindowTitle(QStringLiteral("当前库存查询"));
    resize(1100, 650);

    // ---------------------------------------------------------------- 库存变动情况
    Page &p1 = addPage("cxTab1", QStringLiteral("库存变动情况"), "cxGrid1", Q_Kccx1, kStockCols, QStringLiteral("kccx"));
    cxGrid1 = p1.grid;
    // Each list gets its AllWarehouses mode here and again in activate. The two calls must use the
    // same mode, or the list changes meaning on the second activation.
    comCk1 = addWarehouseList(p1, "comCk1", AllWarehouses::Always, QStringLiteral("仓库："));
    tsplb1 = &addClassBox(p1, "tsplb1", QStringLiteral("商品类别："));
    tkey1 = addKeyBox(p1, "tkey1", QStringLiteral("商品信息："));
    chkZero = checkBox(p1.widget, "chkZero", QStringLiteral("不显示库存为零的商品"));
    chkJy = checkBox(p1.widget, "chkJy", QStringLiteral("显示禁用商品"));
    p1.filters->addWidget(chkZero);
    p1.filters->addWidget(chkJy);
    p1.filters->addStretch();
    // Toggling either check box reruns page 0's query at once.
    connect(chkZero, &QCheckBox::toggled, this, searchOnChange(0));
    connect(chkJy, &QCheckBox::toggled, this, searchOnChange(0));
    // A plain search passes no dialog conditions. Supplier and quantity conditions from 查找
    // therefore last for one query only and are dropped by the next F2 or filter change.
    p1.search = [this] { queryStock(nullptr); };
    btnCx1 = addPageButton(p1, "btnCx1", QStringLiteral("查询(F2)"), [this] { btnCx1Click(); });
    btn_All = addPageButton(p1, "btn_All", QStringLiteral("全部"), [this] { btn_AllClick(); });
    btn_Cz = addPageButton(p1, "btn_Cz", QStringLiteral("查找"), [this] { btn_CzClick(); });
    btn_Ckmx = addPageButton(p1, "btn_Ckmx", QStringLiteral("查看明细"), [this] { btn_CkmxClick(); });
    btnKchd = addPageButton(p1, "btnKchd", QStringLiteral("库存核对"), [this] { btnKchdClick(); });
    btn_Prin = addPageButton(p1, "btn_Prin", QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Export = addPageButton(p1, "btn_Export", QStringLiteral("导出"), [this] { exportGrid(cxGrid1, true); });
    btn_Exit = addPageButton(p1, "btn_Exit", QStringLiteral("退出"), [this] { reject(); });
    // Marks a row when current stock is below g_zdkc. For example, kcsl 3 against g_zdkc 5 is
    // coloured, but 5 against 5 is not.
    cxGrid1->setRowStyler([](const Dataset &ds, int row) {
        RowStyle s;
        if (ds.numAt(row, QStringLiteral("kcsl")) < ds.numAt(row, QStringLiteral("g_zdkc"))) s.foreground = kLowStock;
        return s;
    });
    // Double-click, the button and the menu action all go through btn_CkmxClick, so its right and
    // current-row checks apply to each of them.
    connect(cxGrid1, &DataGrid::rowDoubleClicked, this, [this](int) { btn_CkmxClick(); });
    QMenu *menu = cxGrid1->popupMenu();
    actDetail = menu->addAction(QStringLiteral("查看该商品变动情况(&X)"), this, &TF_Kccx::btn_CkmxClick);
    actCopyName = menu->addAction(QStringLiteral("复制商品名称(&Y)"), this, [this] { copyField(cxGrid1, QStringLiteral("g_name")); });
    actCopySn = menu->addAction(QStringLiteral("复制商品编号(&Z)"), this, [this] { copyField(cxGrid1, QStringLiteral("g_sn")); });
    actExport = menu->addAction(QStringLiteral("导出为Excel(&E)"), this, [this] { exportGrid(cxGrid1, true); });
    addGridLayoutCommand(cxGrid1, QStringLiteral("kccx"));

    // ---------------------------------------------------------------- 历史库存查询
    Page &p2 = addPage("cxTab2", QStringLiteral("历史库存查询"), "cxGrid2", Q_Kccx2, kHistoryCols);
    cxGrid2 = p2.grid;
    // The history page uses AllWarehouses::Never, so a single warehouse is always chosen for the
    // stock-at-date query.
    comCk2 = addWarehouseList(p2, "comCk2", AllWarehouses::Never, QStringLiteral("仓库："));
    p2.filters->addWidget(new QLabel(QStringLiteral("日期："), p2.widget));
    // Starts at today; activate puts it back to today on each activation.
    tdate = dateEdit(p2.widget, "tdate", sysToday());
    p2.filters->addWidget(tdate);
    tsplb2 = &addClassBox(p2, "tsplb2", QStringLiteral("商品类别："));
    tkey2 = addKeyBox(p2, "tkey2", QStringLiteral("商品信息："));
    p2.filters->addStretch();
    // The page's search runs btnSearch1Click, while the button goes through search(1), the same
    // path the tab switch uses.
    p2.search = [this] { btnSearch1Click(); };
    btnSearch1 = addPageButton(p2, "btnSearch1", QStringLiteral("查询(F2)"), [this] { search(1); });
    btnExport1 = addPageButton(p2, "btnExport1", QStringLiteral("导出"), [this] { exportGrid(cxGrid2, false); });
    btnExit1 = addPageButton(p2, "btnExit1", QStringLiteral("退出"), [this] { reject(); });

    // ---------------------------------------------------------------- 库存批次查询
    Page &p3 = addPage("cxTab3", QStringLiteral("库存批次查询"), "cxGrid3", Q_Tkc, kBatchCols);
    cxGrid3 = p3.grid;
    // The batch page uses AllWarehouses::UnlessBound, as do the search dialog and the stock check
    // list.
    comCk3 = addWarehouseList(p3, "comCk3", AllWarehouses::UnlessBound, QStringLiteral("仓库："));
    tsplb3 = &addClassBox(p3, "tsplb3", QStringLiteral("商品类别："));
    tkey3 = addKeyBox(p3, "tkey3", QStringLiteral("商品信息："));
    chkZero3 = checkBox(p3.widget, "chkZero3", QStringLiteral("显示数量为0的商品"));
    p3.filters->addWidget(chkZero3);
    p3.filters->addStretch();
    // Toggling whether zero-quantity batches are shown requeries page 2.
    connect(chkZero3, &QCheckBox::toggled, this, searchOnChange(2));
    p3.search = [this] { btnSearch3Click(); };
    btnSearch3 = addPageButton(p3, "btnSearch3", QStringLiteral("查询(F2)"), [this] { search(2); });
    btnDele0 = addPageButton(p3, "btnDele0", QStringLiteral("删除库存为0 的数据"), [this] { btnDele0Click(); });
    btnDphd = addPageButton(p3, "btnDphd", QStringLiteral("单品核对"), [this] { btnDphdClick(); });
    btnExport3 = addPageButton(p3, "btnExport3", QStringLiteral("导出"), [this] { exportGrid(cxGrid3, true); });
    btnExit3 = addPageButton(p3, "btnExit3", QStringLiteral("退出"), [this] { reject(); });

    // Switching to the history or batch page runs its query.
    connect(tabs(), &QTabWidget::currentChanged, this, [this](int i) {
        if (i > 0) search(i);
    });
    setClassSource(queryClassSource(this));
}

void TF_Kccx::activate()
{
    // Each activation starts on the first page and rebuilds the warehouse lists with the same
    // modes used in the constructor.
    showPage(0);
    fillWarehouses(*comCk1, AllWarehouses::Always);
    fillWarehouses(*comCk2, AllWarehouses::Never);
    fillWarehouses(*comCk3, AllWarehouses::UnlessBound);
    // Rights are read again on every activation, so the button state follows the current login
    // rather than the one at construction.
    btnKchd->setEnabled(hasRight(QStringLiteral("kcgl"), 12));
    btn_Ckmx->setEnabled(hasRight(QStringLiteral("tjgl"), 1));
    // The context-menu action mirrors the detail button, so a user without the right cannot reach
    // the detail through the menu.
    actDetail->setEnabled(btn_Ckmx->isEnabled());
    // Printing needs both showJj and showSj to be set.
    btn_Prin->setEnabled(showJj && showSj);
    tkey1->clear();
    tkey2->clear();
    tkey3->clear();
    // Only the batch page's check box is reset here; chkZero and chkJy keep their state between
    // activations.
    chkZero3->setChecked(false);
    tdate->setDate(sysToday());
}

void TF_Kccx::applyRules()
{
    // Book stock is shown when either csSprk or csSpck is true.
    cxGrid1->setColumnVisible(QStringLiteral("kczsl"), isTrue(csSprk) || isTrue(csSpck));
    // The second-unit name, its stock and the conversion factor are shown or hidden together.
    for (const char *f : {"dw_name2", "fzkc", "g_zhxs"}) cxGrid1->setColumnVisible(QString::fromLatin1(f), sysParams.auxUnitStock);
    cxGrid1->setColumnVisible(QStringLiteral("hj_name"), sysParams.shelves);
}

void TF_Kccx::activated() { cxGrid1->view()->setToolTip(QStringLiteral("红色代表当前库存小于最低库存")); }

// ---------------------------------------------------------------- 库存变动情况

void TF_Kccx::queryStock(const StockSearch *search)
{
    // Collects page 0's warehouse key, chosen class, key text and both check boxes into a
    // StockFilter. currentStockSelect turns that filter into SQL and parameters for Q_Kccx1.
    StockFilter f;
    f.ckSn = comCk1->currentKey();
    f.classSn = tsplb1->chosen.sn;
    f.key = tkey1->text();
    f.hideZero = chkZero->isChecked();
    f.showDisabled = chkJy->isChecked();
    // With a null search the supplier and quantity fields keep StockFilter's own defaults. With a
    // dialog result they carry its supplier, operator and quantity, where an empty operator means
    // no quantity condition.
    if (search) {
        f.ghsSn = search->ghsSn;
        f.qtyOp = search->qtyOp;
        f.qty = search->qty;
    }
    const StockSelect s = currentStockSelect(f);
    Q_Kccx1.open(s.sql, s.params);
}

void TF_Kccx::btnCx1Click() { search(0); }

void TF_Kccx::btn_AllClick()
{
    {
        Hold hold(this);
        // Index 0 is the first entry the AllWarehouses::Always fill puts in the list.
        comCk1->setCurrentIndex(0);
        resetClasses();
        tkey1->clear();
        btnKchd->setEnabled(hasRight(QStringLiteral("kcgl"), 12));
    }
    search(0);
}

void TF_Kccx::btn_CzClick()
{
    // An empty optional means the dialog was left without confirming, and nothing changes.
    const std::optional<StockSearch> s = TF_Kccx_Cx::ask(this);
    if (!s) return;
    Hold hold(this);
    // The dialog's warehouse key, "-1" for every warehouse, is selected in the page's own list.
    // Unlike btn_AllClick, hold is still in force while queryStock runs.
    comCk1->selectKey(s->ckSn);
    // The dialog's conditions hold for this one query.
    queryStock(&*s);
}

void TF_Kccx::btn_CkmxClick()
{
    // The detail needs the right, at least one row and a current row in Q_Kccx1, because the
    // product number and name are read from that row.
    if (!btn_Ckmx->isEnabled() || cxGrid1->rowCount() == 0 || Q_Kccx1.currentRow() < 0) return;
    // Hands the current row's product number and name to TF_Jxcmx as a ProductArg.
    openForm(QStringLiteral("TF_Jxcmx"), this,
             QVariant::fromValue(ProductArg{Q_Kccx1.text(QStringLiteral("g_sn")), Q_Kccx1.text(QStringLiteral("g_name"))}));
}

void TF_Kccx::btnKchdClick()
{
    // Checked again because the button's enabled state is the only right check on this path.
    if (!btnKchd->isEnabled()) return;
    openForm(QStringLiteral("TF_kccx_Hd"), this);
    search(0); // the tools may have changed the stock
}

void TF_Kccx::btn_PrinClick()
{
    // Rejected unless both price flags allowed the button in activate.
    if (!btn_Prin->isEnabled()) return;
    ListPrint p;
    p.templateFile = QStringLiteral("kccx.fr3");
    // The print template reads the grid through the dataset name frxDBDataset1, and the current
    // warehouse name goes in as ckName.
    p.datasets = {{QStringLiteral("frxDBDataset1"), cxGrid1}};
    p.ckName = comCk1->currentText();
    printList(p);
}

// ---------------------------------------------------------------- 历史库存查询

void TF_Kccx::btnSearch1Click()
{
    // The date is passed as text in the form yyyy-MM-dd, together with the chosen warehouse, class
    // and key.
    const StockSelect s = stockAtDateSelect(comCk2->currentKey(), tdate->date().toString(QStringLiteral("yyyy-MM-dd")),
                                            tsplb2->chosen.sn, tkey2->text());
    Q_Kccx2.open(s.sql, s.params);
}

// ---------------------------------------------------------------- 库存批次查询

void TF_Kccx::btnSearch3Click()
{
    // The check box's state goes in as the last argument, so zero-quantity batches are included
    // only when it is ticked.
    const StockSelect s = batchStockSelect(comCk3->currentKey(), tsplb3->chosen.sn, tkey3->text(), chkZero3->isChecked());
    Q_Tkc.open(s.sql, s.params);
}

void TF_Kccx::btnDele0Click()
{
    // Nothing is asked or deleted while the batch grid is empty.
    if (cxGrid3->rowCount() == 0) return;
    if (!Msg::yesNo(QStringLiteral("您的操作将删除数量等于零的信息，\r\n\r\n并且不可恢复。是否继续？"))) return;
    // deleteEmptyBatches takes none of the page's filters, so the shown warehouse, class or key
    // does not limit what it is given.
    deleteEmptyBatches();
    // Requeries so the deleted rows disappear from the grid.
    search(2);
}

void TF_Kccx::btnDphdClick()
{
    if (cxGrid3->rowCount() == 0 || Q_Tkc.currentRow() < 0) return;
    // The batch row's id goes to the dialog; text that is not a number becomes 0 through
    // toLongLong.
    TF_Kccx_Dphd dlg(Q_Tkc.text(QStringLiteral("id")).toLongLong(), this);
    // The batch page is requeried only when the dialog saved.
    if (dlg.showModal() == QDialog::Accepted) search(2);
}
