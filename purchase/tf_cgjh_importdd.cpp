/*
 * Builds the dialog that imports audited purchase orders into the receipt. An OrderImportSpec
 * gives DocOrderImportForm the column layouts and the dataset and widget names, and the
 * constructor adds the filter row, the search wiring and the SQL rules. The rule lambdas read the
 * filter widgets on every search, so those widgets must exist before setRules. Imports go through
 * porder with the target captured by value. imported() turns the form's finished result into the
 * number, header and whole flag the receipt needs.
 */
#include "purchase/tf_cgjh_importdd.h"
#include "base/clock.h"
#include "purchase/order_query_tab.h"
#include "ui/keyed_combo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Format of the period bounds handed to the order SQL builders.
const QString kDate = QStringLiteral("yyyy-MM-dd");
using V = LineVis;
using F = LineFmt;

// Orders list columns; only the order amount depends on V::Jj, while every other column is always
// shown.
const std::vector<LineColumn> kOrderCols = {
    {"ghs_name", "供货商名称", 150, V::Always, F::Text, nullptr, false},
    {"gl_djh", "单据号", 110, V::Always, F::Text, nullptr, false},
    {"j_jhrq", "开单日期", 110, V::Always, F::Text, nullptr, false},
    {"ck_name", "入库仓库", 90, V::Always, F::Text, nullptr, false},
    {"j_yfje", "订单金额", 90, V::Jj, F::Amount, nullptr, true},
    {"j_qk", "已导入", 50, V::Always, F::Text, nullptr, false},
    {"j_checker", "审核人", 70, V::Always, F::Text, nullptr, false},
    {"j_chkrq", "审核时间", 90, V::Always, F::Text, nullptr, false},
    {"u_name", "经办人", 70, V::Always, F::Text, nullptr, false},
    {"a_name", "操作员", 70, V::Always, F::Text, nullptr, false},
    {"j_note", "备注", 140, V::Always, F::Text, nullptr, false},
    {"gl_djh2", "原始单号", 100, V::Always, F::Text, nullptr, false},
};

// Columns of the chosen order's lines; price and total follow V::Jj and the discount follows
// V::Discount.
const std::vector<LineColumn> kOrderLineCols = {
    {"g_sn", "商品编号", 80, V::Always, F::Text, nullptr, false},
    {"g_name", "商品名称", 150, V::Always, F::Text, nullptr, false},
    {"dw_name", "单位", 50, V::Always, F::Text, nullptr, false},
    {"gg_name", "产品规格", 90, V::Always, F::Text, nullptr, false},
    {"jh_dj", "单价", 80, V::Jj, F::Amount, nullptr, false},
    {"jh_dzl", "折扣", 60, V::Discount, F::Rate, nullptr, false},
    {"jh_rksl", "采购数量", 80, V::Always, F::Qty, nullptr, true},
    {"jh_sl", "订单数量", 80, V::Always, F::Qty, nullptr, true},
    {"dsl", "剩余数量", 80, V::Always, F::Qty, nullptr, true},
    {"jh_zje", "总金额", 90, V::Jj, F::Amount, nullptr, true},
};

// Columns of the detail view, where each row is one order line carrying its order number, date,
// supplier and warehouse, for picking lines across orders.
const std::vector<LineColumn> kDetailCols = {
    {"gl_djh", "单据号", 110, V::Always, F::Text, nullptr, false},
    {"j_jhrq", "日期", 110, V::Always, F::Text, nullptr, false},
    {"g_sn", "商品编号", 80, V::Always, F::Text, nullptr, false},
    {"g_name", "商品名称", 150, V::Always, F::Text, nullptr, false},
    {"dw_name", "单位", 50, V::Always, F::Text, nullptr, false},
    {"gg_name", "产品规格", 90, V::Always, F::Text, nullptr, false},
    {"jh_rksl", "采购数量", 80, V::Always, F::Qty, nullptr, true},
    {"jh_sl", "订单数量", 80, V::Always, F::Qty, nullptr, true},
    {"dsl", "剩余数量", 80, V::Always, F::Qty, nullptr, true},
    {"jh_dj", "单价", 80, V::Jj, F::Amount, nullptr, false},
    {"jh_dzl", "折扣", 60, V::Discount, F::Rate, nullptr, false},
    {"jh_zje", "总金额", 90, V::Jj, F::Amount, nullptr, true},
    {"ghs_name", "供货商", 150, V::Always, F::Text, nullptr, false},
    {"ck_name", "仓库", 90, V::Always, F::Text, nullptr, false},
};

OrderImportSpec spec()
{
    OrderImportSpec s;
    s.objectName = "F_Cgjh_ImportDD";
    s.title = "导入采购订单";
    s.orderCols = kOrderCols;
    s.lineCols = kOrderLineCols;
    s.detailCols = kDetailCols;
    // A lambda is used so the purchase line visibility is read each time it is called, not when
    // the spec is built.
    s.visibility = [] { return purchaseLineVisibility(QStringLiteral("cj")); };
    s.voidColumn = "j_qk";
    s.orders = "Q_Cgd3";
    s.orderLines = "Q_Cgsp3";
    s.label = "LMsg";
    s.labelField = "ck_name";
    s.exportButton = "btn_Export3";
    s.exitButton = "btn_Exit3";
    s.hints = QStringList{QStringLiteral("明细表可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选，"),
                          QStringLiteral("点击【确定】按钮或者右键添加     明细表可以查询商品信息")};
    s.closeWithoutChoice = true;
    return s;
}
} // namespace

TF_Cgjh_ImportDD::TF_Cgjh_ImportDD(const porder::ImportTarget &target, QWidget *parent) : DocOrderImportForm(spec(), parent)
{
    auto *top = new QHBoxLayout;
    // addOrderFilterRow builds the date range, warehouse combo, key field and search button; the
    // pointers are copied into this class's public fields.
    const OrderFilterRow f = addOrderFilterRow(this, top, QStringLiteral("查询时间："), QStringLiteral("供货商/单据号："), [this] { search(); });
    tdate31 = f.tdate31;
    tdate32 = f.tdate32;
    btnDate = f.btnDate;
    comCk3 = f.comCk3;
    tKey3 = f.tKey3;
    btnSearch3 = f.btnSearch3;
    setFilterRow(top);
    // The kit owns this label and these buttons; the fields are aliases under the spec's names.
    LMsg = orderLabel;
    btn_Export3 = exportButton;
    btn_Exit3 = exitButton;
    connect(btnSearch3, &QPushButton::clicked, this, &TF_Cgjh_ImportDD::search);
    connect(tKey3, &QLineEdit::returnPressed, this, &TF_Cgjh_ImportDD::search);
    // A warehouse change searches at once, except while m_holding is set.
    connect(comCk3, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_holding) search();
    });
    OrderImportRules r;
    // Resets to all warehouses and to the current month so far: if today is the 17th, the range
    // runs from the 1st to the 17th.
    r.resetFilters = [this] {
        fillOrderWarehouses(*comCk3, true);
        const QDate today = sysToday();
        tdate31->setDate(QDate(today.year(), today.month(), 1));
        tdate32->setDate(today);
        tKey3->clear();
    };
    r.select = [this](bool detail, Params &ps) {
        // An empty warehouse key, meaning no single warehouse is chosen, goes to the SQL as "-1".
        const QString ck = comCk3->currentKey().isEmpty() ? QStringLiteral("-1") : comCk3->currentKey();
        const QString from = tdate31->date().toString(kDate), to = tdate32->date().toString(kDate);
        // detail chooses the line-level query over the order list; both filter by period,
        // warehouse, key text and whether chkDr is checked.
        return detail ? porder::importDetailSql(from, to, ck, tKey3->text(), chkDr->isChecked(), ps)
                      : porder::importOrdersSql(from, to, ck, tKey3->text(), chkDr->isChecked(), ps);
    };
    r.orderLinesSql = porder::importOrderLinesSql;
    // target is copied into each lambda, so the lambdas stay valid after the constructor's
    // argument is gone.
    r.importWhole = [target](const QString &order, bool original) { return porder::importWholeOrder(target, order, original); };
    r.importLines = [target](const QList<qint64> &ids, bool original) { return porder::importOrderLines(target, ids, original); };
    setRules(r);
}

std::optional<OrderImport> TF_Cgjh_ImportDD::imported() const
{
    // done() is empty when no import was made, and the result is then empty too.
    const auto d = done();
    if (!d) return std::nullopt;
    // The header to fill comes from porder::importedHeader for the imported order, next to the
    // number its lines went under.
    return OrderImport{d->number, porder::importedHeader(d->order), d->whole};
}
