/*
 * Sets up the sales-order import form on DocOrderImportForm. A spec gives the base three column
 * sets: the order list, one order's lines, and a flat detail of every line. The constructor adds a
 * filter row with a date range, a customer/number key and a search button. It also adds rules that
 * tie those filters and the sale's target to the simport queries and imports. The select rule
 * reads the filter widgets again on every query. After the form has run, imported() turns the
 * base's done() result into what the sales form takes back.
 */
#include "sales/tf_spxs_importdd.h"
#include "base/clock.h"
#include "ui/date_ranges.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
// The one text format for both the query dates and the all-time comparison, so the dates compare
// as equal strings.
const QString kDate = QStringLiteral("yyyy-MM-dd");
using V = LineVis;
using F = LineFmt;

// Order list columns: the amount column uses V::Sj visibility and every other column uses Always.
const std::vector<LineColumn> kOrderCols = {
    {"gl_djh", "单据号", 110, V::Always, F::Text, nullptr, false},
    {"ls_xsrq", "开单日期", 110, V::Always, F::Text, nullptr, false},
    {"kh_name", "客户名称", 150, V::Always, F::Text, nullptr, false},
    {"ck_name", "仓库名称", 90, V::Always, F::Text, nullptr, false},
    {"ls_yfje", "应收金额", 90, V::Sj, F::Amount, nullptr, true},
    {"ls_qk", "已导入", 50, V::Always, F::Text, nullptr, false},
    {"u_name", "经办人", 70, V::Always, F::Text, nullptr, false},
    {"a_name", "操作员", 70, V::Always, F::Text, nullptr, false},
    {"gl_djh2", "原始单号", 100, V::Always, F::Text, nullptr, false},
    {"ls_note", "备注", 140, V::Always, F::Text, nullptr, false},
};

const std::vector<LineColumn> kOrderLineCols = {
    {"g_sn", "商品编号", 80, V::Always, F::Text, nullptr, false},
    {"g_name", "商品名称", 150, V::Always, F::Text, nullptr, false},
    {"gg_name", "规格型号", 90, V::Always, F::Text, nullptr, false},
    {"dw_name", "单位", 50, V::Always, F::Text, nullptr, false},
    {"ls_dj", "单价", 80, V::Sj, F::Amount, nullptr, false},
    {"ls_dzl", "打折率", 60, V::Discount, F::Rate, nullptr, false},
    {"ls_cksl", "销售数量", 80, V::Always, F::Qty, nullptr, true},
    {"ls_sl", "订单数量", 80, V::Always, F::Qty, nullptr, true},
    {"dsl", "剩余数量", 80, V::Always, F::Qty, nullptr, true},
    {"ls_zje", "总金额", 90, V::Sj, F::Amount, nullptr, true},
};

// The detail view lists lines across all orders, so each row repeats its order's number, date,
// customer and warehouse beside the product.
const std::vector<LineColumn> kDetailCols = {
    {"gl_djh", "单据号", 110, V::Always, F::Text, nullptr, false},
    {"ls_xsrq", "日期", 110, V::Always, F::Text, nullptr, false},
    {"g_sn", "商品编号", 80, V::Always, F::Text, nullptr, false},
    {"g_name", "商品名称", 150, V::Always, F::Text, nullptr, false},
    {"dw_name", "单位", 50, V::Always, F::Text, nullptr, false},
    {"gg_name", "产品规格", 90, V::Always, F::Text, nullptr, false},
    {"ls_cksl", "销售数量", 80, V::Always, F::Qty, nullptr, true},
    {"ls_sl", "订单数量", 80, V::Always, F::Qty, nullptr, true},
    {"dsl", "剩余数量", 80, V::Always, F::Qty, nullptr, true},
    {"ls_dj", "单价", 80, V::Sj, F::Amount, nullptr, false},
    {"ls_dzl", "折扣", 60, V::Discount, F::Rate, nullptr, false},
    {"ls_zje", "总金额", 90, V::Sj, F::Amount, nullptr, true},
    {"kh_name", "客户名称", 150, V::Always, F::Text, nullptr, false},
    {"ck_name", "仓库", 90, V::Always, F::Text, nullptr, false},
};

// Built afresh each time the constructor hands it to the base; the names below are the object
// names the base gives its datasets, label and buttons.
OrderImportSpec spec()
{
    OrderImportSpec s;
    s.objectName = "F_Spxs_ImportDD";
    s.title = "导入销售订单";
    s.orderCols = kOrderCols;
    s.lineCols = kOrderLineCols;
    s.detailCols = kDetailCols;
    // Wrapped in a lambda so the base reads the sales line visibility when it asks for it, not
    // when the spec is built.
    s.visibility = [] { return salesLineVisibility(); };
    s.voidColumn = "ls_qk";
    s.ratesAsStored = true;
    // Dataset names of the order list and the order's lines; the header aliases qCgd and qCgsp2 to
    // the base's qOrders and qOrderLines.
    s.orders = "Q_Cgd";
    s.orderLines = "Q_Cgsp2";
    s.label = "ghsname";
    // The label named ghsname shows the kh_name field.
    s.labelField = "kh_name";
    s.exportButton = "btn_Export";
    s.exitButton = "btn_Exit";
    s.hints = QStringList{QStringLiteral("明细表可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选，点击【确定】按钮或者右键添加")};
    return s;
}
} // namespace

TF_Spxs_ImportDD::TF_Spxs_ImportDD(const simport::SaleTarget &target, QWidget *parent) : DocOrderImportForm(spec(), parent)
{
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询时间："), this));
    tdate1 = dateEdit(this, "tdate1");
    top->addWidget(tdate1);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    tdate2 = dateEdit(this, "tdate2");
    top->addWidget(tdate2);
    btnDate = new QToolButton(this);
    btnDate->setObjectName(QStringLiteral("btnDate"));
    btnDate->setText(QStringLiteral("▼"));
    btnDate->setPopupMode(QToolButton::InstantPopup);
    // The callback runs after a preset is chosen from the ▼ menu.
    attachDateMenu(btnDate, tdate1, tdate2, [this] {
        // 所有时间 starts in 2010 here.
        const DateRange all = datePresetRange(DatePreset::AllTime, sysToday());
        // The range counts as AllTime only when both ends, as yyyy-MM-dd text, equal the preset's
        // from and to for today; only then is the start moved.
        if (tdate1->date().toString(kDate) == all.from && tdate2->date().toString(kDate) == all.to)
            tdate1->setDate(QDate(2010, 1, 1));
        search();
    });
    top->addWidget(btnDate);
    top->addWidget(new QLabel(QStringLiteral("客户/单据号："), this));
    tkey = lineEdit(this, "tkey");
    // The key field is then placed last in the row before the search button.
    dropTypedChars(tkey);
    top->addWidget(tkey);
    btnSearch1 = addButton(this, top, "btnSearch1", QStringLiteral("查询(F2)"));
    setFilterRow(top);
    // Aliases, under the names the form's callers use, for the label and buttons the base built
    // from the spec's names.
    ghsname = orderLabel;
    btn_Export = exportButton;
    btn_Exit = exitButton;
    // The button and Enter in the key field both run the same search.
    connect(btnSearch1, &QPushButton::clicked, this, &TF_Spxs_ImportDD::search);
    connect(tkey, &QLineEdit::returnPressed, this, &TF_Spxs_ImportDD::search);
    OrderImportRules r;
    // Resets to the first of the current month through today and clears the key; on the 17th of a
    // month this gives the 1st to the 17th.
    r.resetFilters = [this] {
        const QDate today = sysToday();
        tdate1->setDate(QDate(today.year(), today.month(), 1));
        tdate2->setDate(today);
        tkey->clear();
    };
    // Builds a fresh Filter from the widgets on each query; chkDr's check becomes the finished
    // flag, and detail picks the flat-lines SQL over the order list.
    r.select = [this](bool detail, Params &ps) {
        orderimport::Filter f;
        f.from = tdate1->date().toString(kDate);
        f.to = tdate2->date().toString(kDate);
        f.key = tkey->text();
        f.finished = chkDr->isChecked();
        return detail ? simport::detailSql(f, ps) : simport::ordersSql(f, ps);
    };
    r.orderLinesSql = simport::orderLinesSql;
    // The target is captured by value, so each lambda holds its own copy of it when the base later
    // runs the import with the order number and the original-quantity flag.
    r.importWhole = [target](const QString &order, bool original) { return simport::importWholeOrder(target, order, original); };
    r.importLines = [target](const QList<qint64> &ids, bool original) { return simport::importOrderLines(target, ids, original); };
    setRules(r);
}

// Empty until the base reports a finished import; otherwise the number the lines went under, the
// order's header read by simport::orderHeader, and whether the whole order was taken.
std::optional<SaleOrderImport> TF_Spxs_ImportDD::imported() const
{
    const auto d = done();
    if (!d) return std::nullopt;
    return SaleOrderImport{d->number, simport::orderHeader(d->order), d->whole};
}
