/*
 * Turns fixed column tables into grid columns for each document kind. The tables cover entry
 * lines, the picker's carts, pending and stored document lists, the ledger and a summary. Field
 * names starting with "%_" or "#_" stand for the kind's own line or header column, and "@date" and
 * "@partner" for its date and partner columns. kindColumns replaces these names, drops columns the
 * kind lacks and rewords captions. The entry, pending, document and ledger lists are worked out
 * once per kind and cached, so the references returned stay valid. setupLineGrid and setupListGrid
 * build a DataGrid from such a list under a LineVisibility, and bindLineEdits routes in-place
 * edits through a callback that writes and then reloads.
 */
#include "ui/doc_form/doc_lines.h"
#include "books/doc_kinds.h"
#include "books/doc_margin.h"
#include "books/doc_rules.h"
#include "books/formats.h"
#include "books/login_state.h"
#include "ui/data_grid.h"
#include "ui/msg_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTimer>

#include <list>
#include <map>
#include <optional>

// Maps each visibility class to its flag, and Always to true. A value outside the listed
// enumerators falls through the switch and is shown.
bool LineVisibility::shows(LineVis v) const
{
    switch (v) {
    case LineVis::Always: return true;
    case LineVis::Jj: return jj;
    case LineVis::Sj: return sj;
    case LineVis::Tax: return tax;
    case LineVis::Discount: return discount;
    case LineVis::Shelf: return shelf;
    case LineVis::Acceptance: return acceptance;
    case LineVis::Cost: return cost;
    case LineVis::Order: return order;
    case LineVis::Original: return original;
    case LineVis::SalePrice: return salePrice;
    }
    return true;
}

// Discount shows only when cs_jhzk is true and purchase prices are shown. Shelf and acceptance
// follow the system parameters. Order, cost, original and sale-price are left as LineVisibility
// sets them.
LineVisibility purchaseLineVisibility(const QString &priceKind)
{
    LineVisibility v;
    v.jj = showJj;
    v.sj = showSj;
    v.tax = priceVisible(csHs, priceKind);
    v.discount = isTrue(csJhzk) && showJj;
    v.shelf = sysParams.shelves;
    v.acceptance = sysParams.purchaseOrders;
    return v;
}

// Both the unit-price class (Jj) and the sales-price class follow showSj, so a sales grid's prices
// depend on the sales-price right alone. Acceptance and order columns both follow the sales-orders
// parameter.
LineVisibility salesLineVisibility(const QString &priceKind)
{
    LineVisibility v;
    v.jj = showSj;
    v.sj = showSj;
    v.tax = priceVisible(csHs, priceKind);
    v.discount = isTrue(csJhzk) && showSj;
    v.shelf = sysParams.shelves;
    v.acceptance = sysParams.salesOrders;
    v.order = sysParams.salesOrders;
    v.cost = showCbj;
    return v;
}

// Number formats are read once, before the loop. Columns are added in array order, with the field
// read as Latin-1 and the caption as UTF-8. columnsChanged runs once at the end, so the grid
// rebuilds a single time.
void setupLineGrid(DataGrid *grid, const LineColumn *cols, int n, const LineVisibility &vis)
{
    NumberFormat je, jeFoot, sl, slFoot;
    setJeColumnFormat(je);
    setJeFooterFormat(jeFoot);
    setSlColumnFormat(sl);
    setSlFooterFormat(slFoot);
    for (int i = 0; i < n; ++i) {
        const LineColumn &c = cols[i];
        GridColumn &g = grid->addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width);
        if (c.fmt == LineFmt::Amount) applyColumnFormat(g, je);
        if (c.fmt == LineFmt::Qty) applyColumnFormat(g, sl);
        if (c.fmt == LineFmt::Rate) g.displayFormat = QStringLiteral("0.####");
        // Any column with an edit key gets the numeric editor; the key itself is used by
        // bindLineEdits.
        if (c.edit) g.editor = GridColumn::Editor::Number;
        // A footer column sums its values, formatted like its cells for quantities and amounts.
        // Rate columns get a sum with no footer format.
        if (c.footer) {
            g.footer = GridColumn::Summary::Sum;
            if (c.fmt == LineFmt::Qty) applyFooterFormat(g, slFoot);
            if (c.fmt == LineFmt::Amount) applyFooterFormat(g, jeFoot);
        }
        g.visible = vis.shows(c.vis);
    }
    grid->columnsChanged();
}

// Changes only the visibility of columns already added, matched by field name. cols must therefore
// carry the same field names setupLineGrid got, that is, after kindColumns' substitution.
void applyLineVisibility(DataGrid *grid, const LineColumn *cols, int n, const LineVisibility &vis)
{
    for (int i = 0; i < n; ++i) grid->setColumnVisible(QString::fromLatin1(cols[i].field), vis.shows(cols[i].vis));
}

// keys maps each editable column's field to its edit key. The validator then hands apply the row's
// "id", that key and the typed text.
void bindLineEdits(DataGrid *grid, const LineColumn *cols, int n,
                   std::function<QString(qint64, const QString &, const QString &)> apply, std::function<void(qint64)> after)
{
    QHash<QString, QString> keys;
    for (int i = 0; i < n; ++i)
        if (cols[i].edit) keys.insert(QString::fromLatin1(cols[i].field), QString::fromLatin1(cols[i].edit));
    grid->setEditable(true);
    grid->setCellValidator([grid, keys, apply, after](int row, const GridColumn &col, QVariant &value) {
        const auto it = keys.find(col.field);
        // A column without an edit key takes no edit.
        if (it == keys.end()) return false;
        Dataset *ds = grid->dataset();
        const qint64 id = ds->valueAt(row, ds->fieldIndex(QStringLiteral("id"))).toLongLong();
        // A non-empty result from apply is a refusal: it is shown, and the row is neither changed
        // nor reloaded.
        const QString refusal = apply(id, it.value(), value.toString());
        if (!refusal.isEmpty()) {
            Msg::info(refusal);
            return false;
        }
        // The dataset is reopened once the editor has let go of the cell.
        QTimer::singleShot(0, grid, [after, id] { after(id); });
        // Returns false on success as well as on refusal. The typed value reaches the data only
        // through apply, and the reload in after shows what was written.
        return false;
    });
}

// Commits a cell editor still open inside form, for example before a save reads the lines. Nothing
// happens when the focus is outside form or no item view holds the focused widget.
void commitOpenCellEdit(QWidget *form)
{
    QWidget *w = QApplication::focusWidget();
    if (!w || !form->isAncestorOf(w)) return;
    // The walk starts at the focused widget's parent. The first item view found above an editor
    // takes the focus.
    for (QWidget *p = w->parentWidget(); p && p != form; p = p->parentWidget()) {
        auto *view = qobject_cast<QAbstractItemView *>(p);
        // When the focus is on a view's viewport, no editor is open in that view, so the walk goes
        // on upward.
        if (!view || w == view->viewport()) continue;
        view->setFocus(); // the editor loses the focus: its value is committed
        // Lets the focus change and the commit it causes be processed before the caller goes on.
        QApplication::processEvents();
        return;
    }
}

// The price kind, "cj" or "xs", follows whether the kind carries purchase price rights. Sales
// kinds show discount wherever unit prices show; purchase kinds also need cs_jhzk. Original
// numbers follow cs_ysdh. The sales price needs both showSj and csDbdj equal to "1".
LineVisibility kindLineVisibility(const DocKind &kind)
{
    const bool purchase = kind.priceRight == PriceRight::Purchase;
    LineVisibility v;
    v.jj = kindPricesShown(kind);
    v.sj = showSj;
    v.tax = priceVisible(csHs, purchase ? QStringLiteral("cj") : QStringLiteral("xs"));
    v.discount = (!purchase || isTrue(csJhzk)) && v.jj;
    v.shelf = sysParams.shelves;
    v.acceptance = sysParams.purchaseOrders;
    v.order = sysParams.salesOrders;
    v.original = isTrue(csYsdh);
    v.salePrice = showSj && csDbdj == QLatin1String("1");
    v.cost = showJj;
    return v;
}

namespace {
// The kit's tables, in the receipt's order.
const LineColumn kEntryCols[] = {
    {"g_sn", "商品编号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_name", "商品名称", 150, LineVis::Always, LineFmt::Text, nullptr, false},
    {"hj_name", "货架", 60, LineVis::Shelf, LineFmt::Text, nullptr, false},
    {"dw_name", "单位", 50, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gg_name", "产品规格", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_yjlx", "器械类型", 70, LineVis::Always, LineFmt::Text, nullptr, false},
    {"%_dj", "单价", 70, LineVis::Jj, LineFmt::Amount, "dj", false},
    {"%_sj", "售价", 70, LineVis::SalePrice, LineFmt::Amount, nullptr, false},
    {"%_sl", "数量", 60, LineVis::Always, LineFmt::Qty, "sl", true},
    {"%_tax", "税率", 50, LineVis::Tax, LineFmt::Rate, "tax", false},
    {"%_taxdj", "含税单价", 70, LineVis::Tax, LineFmt::Amount, "taxdj", false},
    {"%_dzl", "折扣", 50, LineVis::Discount, LineFmt::Rate, "dzl", false},
    {"dj", "折后价", 70, LineVis::Discount, LineFmt::Amount, nullptr, false},
    {"%_je", "金额", 80, LineVis::Tax, LineFmt::Amount, nullptr, true},
    {"%_taxje", "税额", 70, LineVis::Tax, LineFmt::Amount, nullptr, true},
    {"%_zje", "总金额", 80, LineVis::Jj, LineFmt::Amount, nullptr, true},
    {"color_name", "注册证号", 100, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_ph", "产品批号", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_scrq", "生产日期", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_yxq", "有效期至", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_mjph", "灭菌批号", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_zczh5", "注册人/备案", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_sccs", "生产厂商", 100, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gl_djh2", "订单编号", 100, LineVis::Acceptance, LineFmt::Text, nullptr, false},
    {"%_bz", "备注", 100, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_jhrq", "交货日期", 80, LineVis::Acceptance, LineFmt::Text, nullptr, false},
    {"t_zlzk", "外观质量", 70, LineVis::Acceptance, LineFmt::Text, nullptr, false},
    {"t_ysjl", "验收结论", 70, LineVis::Acceptance, LineFmt::Text, nullptr, false},
    {"t_ysr", "验收员签字", 70, LineVis::Acceptance, LineFmt::Text, nullptr, false},
    {"t_ysrq", "验收日期", 80, LineVis::Acceptance, LineFmt::Text, nullptr, false},
    {"t_ccbg", "出厂检验报告", 90, LineVis::Acceptance, LineFmt::Text, nullptr, false},
};

// The picker's cart of the trade kinds.
const LineColumn kCartCols[] = {
    {"g_name", "商品名称", 160, LineVis::Always, LineFmt::Text, nullptr, false},
    {"dw_name", "单位", 50, LineVis::Always, LineFmt::Text, nullptr, false},
    {"ts_dj", "单价", 70, LineVis::Jj, LineFmt::Amount, "dj", false},
    {"ts_sl", "数量", 60, LineVis::Always, LineFmt::Qty, "sl", true},
    {"ts_taxdj", "含税单价", 70, LineVis::Tax, LineFmt::Amount, "taxdj", false},
    {"ts_dzl", "折扣", 60, LineVis::Discount, LineFmt::Rate, "dzl", false},
    {"g_sj", "折后价", 70, LineVis::Discount, LineFmt::Amount, nullptr, false},
    {"ts_zje", "总金额", 80, LineVis::Jj, LineFmt::Amount, nullptr, true},
    {"t_scrq", "生产日期", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_ph", "生产批号", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_yxq", "有效期至", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"ts_tax", "税率", 50, LineVis::Tax, LineFmt::Rate, "tax", false},
    {"t_mjph", "灭菌批号", 80, LineVis::Always, LineFmt::Text, nullptr, false},
};

// A stocktake's cart: each batch with its book quantity (kept in ts_dj)
// beside the count, changed through the count editor only.
const LineColumn kCountCartCols[] = {
    {"g_sn", "商品编号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_name", "商品名称", 160, LineVis::Always, LineFmt::Text, nullptr, false},
    {"dw_name", "单位", 50, LineVis::Always, LineFmt::Text, nullptr, false},
    {"ts_dj", "库存数量", 70, LineVis::Always, LineFmt::Qty, nullptr, false},
    {"ts_sl", "盘点数量", 70, LineVis::Always, LineFmt::Qty, nullptr, true},
    {"t_ph", "生产批号", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_scrq", "生产日期", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_yxq", "有效期至", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_mjph", "灭菌批号", 80, LineVis::Always, LineFmt::Text, nullptr, false},
};

// The warehouses of a pending or audited header (a transfer's receiving
// one too) and a header of one product (split, bundle): the product, its
// cost and quantity.
const LineColumn kHeaderStockCols[] = {
    {"ck_name", "仓库名称", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"drck", "调入仓库", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_sn", "商品编号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_name", "商品名称", 140, LineVis::Always, LineFmt::Text, nullptr, false},
    {"hcbj", "成本价", 70, LineVis::Jj, LineFmt::Amount, nullptr, false},
    {"hsl", "数量", 60, LineVis::Always, LineFmt::Qty, nullptr, true},
    {"hzje", "总金额", 80, LineVis::Jj, LineFmt::Amount, nullptr, true},
};

// Head of a pending list. "@date" becomes the kind's date column and "@partner" its partner name
// column. The caption "@" becomes the partner word.
const LineColumn kPendingHead[] = {
    {"gl_djh", "单据号", 124, LineVis::Always, LineFmt::Text, nullptr, false},
    {"@date", "开单日期", 138, LineVis::Always, LineFmt::Text, nullptr, false},
    {"@partner", "@", 180, LineVis::Always, LineFmt::Text, nullptr, false},
};

// "#_" fields name header columns by the kind's key and are dropped where the kind has none. wfje
// is decided by pendingColumns.
const LineColumn kPendingTail[] = {
    {"#_yfje", "应付金额", 80, LineVis::Jj, LineFmt::Amount, nullptr, true},
    {"#_sfje", "实付金额", 80, LineVis::Jj, LineFmt::Amount, nullptr, true},
    {"wfje", "欠款金额", 80, LineVis::Jj, LineFmt::Amount, nullptr, true},
    {"#_yhje", "优惠金额", 80, LineVis::Jj, LineFmt::Amount, nullptr, true},
    {"#_kmmc", "结算方式", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gl_djh2", "原始单号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"#_yf", "运费", 60, LineVis::Always, LineFmt::Amount, nullptr, false},
    {"#_bzf", "包装费", 60, LineVis::Always, LineFmt::Amount, nullptr, false},
    {"#_yffs", "付费方式", 70, LineVis::Always, LineFmt::Text, nullptr, false},
    {"ht_sn", "合同编号", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"a_name", "操作员", 70, LineVis::Always, LineFmt::Text, nullptr, false},
    {"u_name", "经办人", 70, LineVis::Always, LineFmt::Text, nullptr, false},
    {"#_note", "备注", 120, LineVis::Always, LineFmt::Text, nullptr, false},
};

// Head of the stored-document list. Its number and date fields are plain names, kept only where
// the known-check allows.
const LineColumn kDocHead[] = {
    {"djh", "单据号", 124, LineVis::Always, LineFmt::Text, nullptr, false},
    {"rq", "开单日期", 130, LineVis::Always, LineFmt::Text, nullptr, false},
    {"@partner", "@名称", 160, LineVis::Always, LineFmt::Text, nullptr, false},
};

// Amounts here are shown or dropped by documentColumns' rules. "#_" fields resolve as in the
// pending tail.
const LineColumn kDocTail[] = {
    {"yfje", "应付金额", 80, LineVis::Jj, LineFmt::Amount, nullptr, true},
    {"sfje", "实付金额", 80, LineVis::Jj, LineFmt::Amount, nullptr, true},
    {"wfje", "欠款金额", 80, LineVis::Jj, LineFmt::Amount, nullptr, true},
    {"hkje", "付款金额", 80, LineVis::Jj, LineFmt::Amount, nullptr, true},
    {"yhje", "优惠金额", 80, LineVis::Jj, LineFmt::Amount, nullptr, true},
    {"ls_lr", "毛利", 80, LineVis::Cost, LineFmt::Amount, nullptr, true},
    {"zje", "总金额", 80, LineVis::Jj, LineFmt::Amount, nullptr, true},
    {"gtype", "单据类型", 70, LineVis::Always, LineFmt::Text, nullptr, false},
    {"#_yf", "运费", 60, LineVis::Always, LineFmt::Amount, nullptr, false},
    {"#_bzf", "包装费", 60, LineVis::Always, LineFmt::Amount, nullptr, false},
    {"ht_sn", "合同编号", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"checker", "审核人", 70, LineVis::Always, LineFmt::Text, nullptr, false},
    {"chkrq", "审核日期", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"u_name", "经办人", 70, LineVis::Always, LineFmt::Text, nullptr, false},
    {"a_name", "操作员", 70, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gl_djh2", "原始单号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"dnote", "备注", 120, LineVis::Always, LineFmt::Text, nullptr, false},
};

// Every field is plain, so kindColumns keeps all of them and only rewords captions. "ghs_name"
// takes the partner word through its "@" caption.
const LineColumn kLedgerCols[] = {
    {"gl_kdrq", "日期", 130, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gl_djh", "单据号", 124, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_sn", "商品编号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_name", "商品名称", 150, LineVis::Always, LineFmt::Text, nullptr, false},
    {"hj_name", "货架", 60, LineVis::Shelf, LineFmt::Text, nullptr, false},
    {"gl_dj", "单价", 70, LineVis::Jj, LineFmt::Amount, nullptr, false},
    {"gl_dzl", "折扣", 50, LineVis::Discount, LineFmt::Rate, nullptr, false},
    {"gl_sl", "数量", 60, LineVis::Always, LineFmt::Qty, nullptr, true},
    {"gl_tax", "税率", 50, LineVis::Tax, LineFmt::Rate, nullptr, false},
    {"gl_taxdj", "含税单价", 70, LineVis::Tax, LineFmt::Amount, nullptr, false},
    {"gl_je", "金额", 80, LineVis::Tax, LineFmt::Amount, nullptr, true},
    {"gl_taxje", "税额", 70, LineVis::Tax, LineFmt::Amount, nullptr, true},
    {"gl_zje", "总金额", 80, LineVis::Jj, LineFmt::Amount, nullptr, true},
    {"dw_name", "单位", 50, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gg_name", "规格型号", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"color_name", "注册证号", 100, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gc_name", "商品类别", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"ck_name", "仓库", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"ghs_name", "@", 120, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_ph", "产品批号", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_scrq", "生产日期", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_yxq", "有效期至", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_mjph", "灭菌批号", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gl_djh2", "订单编号", 100, LineVis::Acceptance, LineFmt::Text, nullptr, false},
    {"u_name", "经办人", 70, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gl_checker", "审核人", 70, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gl_chkrq", "审核日期", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_jhrq", "交货日期", 80, LineVis::Acceptance, LineFmt::Text, nullptr, false},
    {"t_zlzk", "外观质量", 70, LineVis::Acceptance, LineFmt::Text, nullptr, false},
    {"t_ysjl", "验收结论", 70, LineVis::Acceptance, LineFmt::Text, nullptr, false},
    {"t_ysr", "验收员签字", 70, LineVis::Acceptance, LineFmt::Text, nullptr, false},
    {"t_ysrq", "验收日期", 80, LineVis::Acceptance, LineFmt::Text, nullptr, false},
    {"t_ccbg", "出厂检验报告", 90, LineVis::Acceptance, LineFmt::Text, nullptr, false},
};

// Used as given, with no per-kind pass.
const LineColumn kSummaryCols[] = {
    {"g_sn", "商品编号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_name", "商品名称", 150, LineVis::Always, LineFmt::Text, nullptr, false},
    {"dw_name", "单位", 50, LineVis::Always, LineFmt::Text, nullptr, false},
    {"sl", "数量", 60, LineVis::Always, LineFmt::Qty, nullptr, true},
    {"je", "金额", 80, LineVis::Tax, LineFmt::Amount, nullptr, true},
    {"taxje", "税额", 70, LineVis::Tax, LineFmt::Amount, nullptr, true},
    {"zje", "总金额", 80, LineVis::Jj, LineFmt::Amount, nullptr, true},
    {"g_kc", "库存数量", 70, LineVis::Always, LineFmt::Qty, nullptr, false},
    {"gg_name", "规格型号", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"color_name", "注册证号", 100, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_sccs", "生产厂商", 100, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gc_name", "商品类别", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_bz", "备注", 100, LineVis::Always, LineFmt::Text, nullptr, false},
};

// The spelt-out names live as long as the program.
const char *keep(const QString &s)
{
    // The list never moves its elements, so a pointer returned earlier stays valid as more names
    // are stored. Each call stores a new copy, even of a name seen before.
    static std::list<QByteArray> store;
    store.push_back(s.toUtf8());
    return store.back().constData();
}

// Concatenates the arrays in argument order with a comma fold.
template <class... Parts>
std::vector<LineColumn> joined(const Parts &...parts)
{
    std::vector<LineColumn> v;
    (v.insert(v.end(), std::begin(parts), std::end(parts)), ...);
    return v;
}

// Pending head, then the header's warehouse and product columns, then the pending tail, built
// once. Its data pointer serves as the cache key in cached.
const std::vector<LineColumn> &pendingTable()
{
    static const std::vector<LineColumn> cols = joined(kPendingHead, kHeaderStockCols, kPendingTail);
    return cols;
}

const std::vector<LineColumn> &documentTable()
{
    static const std::vector<LineColumn> cols = joined(kDocHead, kHeaderStockCols, kDocTail);
    return cols;
}

// A table's columns for kind k, worked out once per table and kind.
const std::vector<LineColumn> &cached(const LineColumn *cols, int n, const DocKind &k,
                                      const std::function<bool(const QString &)> &known)
{
    // Keyed by the table's address and the kind's address. Tables and kinds must therefore live as
    // long as the program. The known predicate of the first call decides the result; later calls
    // get that result whatever predicate they pass.
    static std::map<std::pair<const LineColumn *, const DocKind *>, std::vector<LineColumn>> cache;
    const auto key = std::make_pair(cols, &k);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, kindColumns(k, cols, n, known)).first;
    return it->second;
}

template <int N>
const std::vector<LineColumn> &cached(const LineColumn (&cols)[N], const DocKind &k, const std::function<bool(const QString &)> &known)
{
    // N comes from the array's type, so the count cannot drift from the table.
    return cached(cols, N, k, known);
}

const std::vector<LineColumn> &cached(const std::vector<LineColumn> &cols, const DocKind &k,
                                      const std::function<bool(const QString &)> &known)
{
    // Keyed by the vector's data pointer, which is stable only for a vector that is never
    // modified, such as the static tables above.
    return cached(cols.data(), int(cols.size()), k, known);
}

// Whether kind k shows a column of kHeaderStockCols (nullopt: another
// column).
std::optional<bool> headerStockShown(const DocKind &k, const QString &f)
{
    // A header that names a product carries g_sn. A split header with g_sn, a cost and a quantity
    // shows all four product columns, while a header without g_sn shows none. ck_name is not
    // answered here and is left to the caller.
    const bool product = tableHasColumn(QString::fromLatin1(k.header), QStringLiteral("g_sn"));
    if (f == QLatin1String("g_sn") || f == QLatin1String("g_name")) return product;
    if (f == QLatin1String("hcbj")) return product && !headerColumnIf(k, "cbj").isEmpty();
    if (f == QLatin1String("hsl")) return product && !headerColumnIf(k, "sl").isEmpty();
    if (f == QLatin1String("hzje")) return product && !headerColumnIf(k, "cbj").isEmpty() && !headerColumnIf(k, "sl").isEmpty();
    if (f == QLatin1String("drck")) return tableHasColumn(QString::fromLatin1(k.header), QStringLiteral("ck_in"));
    return std::nullopt;
}
} // namespace

namespace {
// The amounts a kind's lists name by who pays: a sale and a sales order
// receive (应收金额, 实收金额, 回款金额); a purchase return's pending list
// names what the supplier pays back (应收金额, 实收金额), its query the
// amounts as stored (应付金额, 实付金额). Other kinds keep the kit's words.
const char *amountCaption(const DocKind &k, const char *field, const char *caption)
{
    // "#_yfje" gives pendingList true and f "yfje". Plain names are used as they are.
    const bool pendingList = field[0] == '#';
    const char *f = pendingList ? field + 2 : field;
    // A customer kind receives unless its amounts are negative, so a customer return keeps the
    // kit's words. A supplier kind receives only in the pending list of a negative kind: a
    // purchase return's "#_yfje" reads 应收金额, while its query's "yfje" stays 应付金额.
    const bool receives = k.partnerKind == PartnerKind::Customer ? !k.negativeAmounts
                                                                  : k.partnerKind == PartnerKind::Supplier &&
                                                                        k.negativeAmounts && pendingList;
    if (!receives) return caption;
    if (qstrcmp(f, "yfje") == 0) return "应收金额";
    if (qstrcmp(f, "sfje") == 0) return "实收金额";
    // hkje is reworded only outside pending lists, since the pending table has no such column.
    if (qstrcmp(f, "hkje") == 0 && !pendingList) return "回款金额";
    return caption;
}
} // namespace

// Each column's caption is reworded first, then its field is resolved. A column whose placeholder
// has no counterpart in the kind, or whose plain field known rejects, is left out.
std::vector<LineColumn> kindColumns(const DocKind &k, const LineColumn *cols, int n, const std::function<bool(const QString &)> &known)
{
    const PartnerTable p = partnerTable(k);
    std::vector<LineColumn> out;
    for (int i = 0; i < n; ++i) {
        LineColumn c = cols[i];
        c.caption = amountCaption(k, c.field, c.caption);
        const QString f = QString::fromLatin1(c.field);
        QString name = f;
        bool ok = true;
        if (f.startsWith(QLatin1String("%_"))) {
            // "%_dj" becomes the kind's line column for "dj", and "#_" does the same through the
            // header columns. An empty answer drops the column.
            name = lineColumnIf(k, c.field + 2);
            ok = !name.isEmpty();
        } else if (f.startsWith(QLatin1String("#_"))) {
            name = headerColumnIf(k, c.field + 2);
            ok = !name.isEmpty();
        } else if (f == QLatin1String("@date")) {
            // The date column is always kept, named by the kind's date field.
            name = QString::fromLatin1(k.date);
        } else if (f == QLatin1String("@partner")) {
            name = p.name;
            ok = !p.isEmpty();
        } else {
            ok = known(f);
        }
        if (!ok) continue;
        // Only substituted names need stored text; plain fields keep their static literal.
        if (name != f) c.field = keep(name);
        // The kind's own words: its date ("调拨日期"), and the warehouse
        // goods leave where another receives them.
        if (qstrcmp(c.caption, "开单日期") == 0) c.caption = k.dateCaption;
        // Only a header with a receiving warehouse (ck_in) calls its first warehouse 调出仓库.
        if (qstrcmp(c.caption, "仓库名称") == 0 && tableHasColumn(QString::fromLatin1(k.header), QStringLiteral("ck_in")))
            c.caption = "调出仓库";
        const QString cap = QString::fromUtf8(c.caption);
        // "@" is replaced by the partner word: "@名称" becomes that word plus 名称. Without a partner
        // it falls back to 供货商. This fallback matters only for columns kept without a partner,
        // such as the ledger's ghs_name, because "@partner" itself is dropped then.
        if (cap.startsWith(QLatin1Char('@')))
            c.caption = keep((p.isEmpty() ? QStringLiteral("供货商") : p.word) + cap.mid(1));
        out.push_back(c);
    }
    return out;
}

// Cached by kind address apart from cached(), because the known predicate captures the kind and
// its rules differ from those of the shared tables.
const std::vector<LineColumn> &entryColumns(const DocKind &k)
{
    static std::map<const DocKind *, std::vector<LineColumn>> cache;
    if (const auto it = cache.find(&k); it != cache.end()) return it->second;
    // The grid follows the kind's row: goods coming into the warehouse show
    // where they are shelved, the registrant and the order they were
    // received against; an order (no stock moves, receipts count against its
    // lines) shows what is ordered, without device type and maker.
    const bool incoming = k.stockSign > 0, order = k.stockSign == 0 && *k.received;
    std::vector<LineColumn> cols = kindColumns(k, kEntryCols, int(std::size(kEntryCols)), [&](const QString &f) {
        // Shelf, registrant and order-number columns are kept only for kinds that bring stock in.
        if (f == QLatin1String("hj_name") || f == QLatin1String("g_zczh5") || f == QLatin1String("gl_djh2")) {
            if (!incoming) return false;
        }
        if ((f == QLatin1String("g_yjlx") || f == QLatin1String("g_sccs")) && order) return false;
        // The price after discount, where the kind's lines take a discount.
        if (f == QLatin1String("dj")) return !lineColumnIf(k, "dzl").isEmpty();
        // Other plain fields are kept when they are the product number, one of the line goods
        // fields, or a column of the kind's lines table.
        return f == QLatin1String("g_sn") || docs::lineGoodsFields().contains(f) ||
               tableHasColumn(QString::fromLatin1(k.lines), f);
    });
    const QString qty = lineColumnIf(k, "sl");
    for (LineColumn &c : cols)
        if (order && !qty.isEmpty() && QLatin1String(c.field) == qty) c.caption = "订单数量";
    return cache.emplace(&k, std::move(cols)).first->second;
}

const std::vector<LineColumn> &pendingColumns(const DocKind &k)
{
    return cached(pendingTable(), k, [&k](const QString &f) {
        // Product, cost and receiving-warehouse columns are decided by the header's columns. wfje
        // is kept only where the header keeps an amount due. Warehouse and handler names are
        // always kept, and other plain fields only when the header table has them.
        if (const std::optional<bool> shown = headerStockShown(k, f)) return *shown;
        // What is owed, where the kind's header keeps what is due.
        if (f == QLatin1String("wfje")) return !headerColumnIf(k, "yfje").isEmpty();
        return f == QLatin1String("ck_name") || f == QLatin1String("u_name") ||
               tableHasColumn(QString::fromLatin1(k.header), f);
    });
}

const std::vector<LineColumn> &documentColumns(const DocKind &k)
{
    return cached(documentTable(), k, [&k](const QString &f) {
        // A purchase return is matched by a supplier partner with negative amounts. For it,
        // payments and type are dropped, and the discount is always listed.
        if (const std::optional<bool> shown = headerStockShown(k, f)) return *shown;
        // A purchase return lists what it owes, was paid and owes still with
        // its discount (its header keeps none: 0), not the payments made
        // against it later nor its kind.
        if (k.partnerKind == PartnerKind::Supplier && k.negativeAmounts) {
            if (f == QLatin1String("hkje") || f == QLatin1String("gtype")) return false;
            if (f == QLatin1String("yhje")) return true;
        }
        // A kind's own amounts: what it owes and paid where its header keeps
        // them, else its header's total (a requisition's cost).
        const bool owes = !headerColumnIf(k, "yfje").isEmpty();
        // Where the header keeps yfje, it and the outstanding amount are listed. The total column
        // is listed only for kinds without yfje, for example a requisition's cost.
        if (f == QLatin1String("yfje") || f == QLatin1String("wfje")) return owes;
        for (const char *c : {"sfje", "hkje", "yhje"})
            if (f == QLatin1String(c)) return !headerColumnIf(k, c).isEmpty();
        if (f == QLatin1String("zje")) return !owes && !headerColumnIf(k, "zje").isEmpty();
        if (f == QLatin1String("ls_lr")) return docs::listsMargin(k);
        // Any other plain field is listed, except the original number and the contract number,
        // which need header columns of those names.
        return (f != QLatin1String("gl_djh2") && f != QLatin1String("ht_sn")) || tableHasColumn(QString::fromLatin1(k.header), f);
    });
}

const std::vector<LineColumn> &ledgerColumns(const DocKind &k)
{
    static std::map<const DocKind *, std::vector<LineColumn>> cache;
    if (const auto it = cache.find(&k); it != cache.end()) return it->second;
    // kLedgerCols has no placeholders and every plain field is accepted, so this pass only rewords
    // captions.
    std::vector<LineColumn> cols = kindColumns(k, kLedgerCols, int(std::size(kLedgerCols)), [](const QString &) { return true; });
    // The second number of a ledger row: a return's is the original number
    // typed on it, a sale's the order it checked out against (its acceptance
    // columns with it), a receipt's the purchase order.
    const bool isReturn = k.negativeAmounts && k.partnerKind != PartnerKind::None;
    for (LineColumn &c : cols) {
        // A return's second number is its original number, shown under cs_ysdh. This branch comes
        // first, so it wins over the margin rule below for a return that also lists margin.
        if (qstrcmp(c.field, "gl_djh2") == 0 && isReturn) {
            c.caption = "原始单号";
            c.vis = LineVis::Original;
        } else if (c.vis == LineVis::Acceptance && docs::listsMargin(k)) {
            c.vis = LineVis::Order;
        }
    }
    return cache.emplace(&k, std::move(cols)).first->second;
}

const std::vector<LineColumn> &cartColumns(const DocKind &k)
{
    static const std::vector<LineColumn> trade(std::begin(kCartCols), std::end(kCartCols));
    static const std::vector<LineColumn> count(std::begin(kCountCartCols), std::end(kCountCartCols));
    // Carts are not passed through kindColumns. A stocktake kind gets the count cart and every
    // other kind the trade cart, both shared static lists.
    return k.audit == DocAudit::Stocktake ? count : trade;
}

const std::vector<LineColumn> &summaryColumns()
{
    static const std::vector<LineColumn> cols(std::begin(kSummaryCols), std::end(kSummaryCols));
    return cols;
}

// cols must not be empty, and every field must be one setupLineGrid added, since column() is
// dereferenced without a check.
void setupListGrid(DataGrid *grid, const std::vector<LineColumn> &cols, const LineVisibility &vis)
{
    setupLineGrid(grid, cols, vis);
    // Lists show rates as stored.
    for (const LineColumn &c : cols)
        if (c.fmt == LineFmt::Rate) grid->column(QString::fromLatin1(c.field))->displayFormat.clear();
    GridColumn &first = *grid->column(QString::fromLatin1(cols[0].field));
    // The first column's footer counts rows instead of summing them, after the prefix 记录数：.
    first.footer = GridColumn::Summary::Count;
    first.footerPrefix = QStringLiteral("记录数：");
    // A second rebuild is needed because the formats and footer were changed after setupLineGrid's
    // own rebuild.
    grid->columnsChanged();
}
