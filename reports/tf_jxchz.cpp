/*
 * Shows, per product, the stock carried in, received, issued and left over a period, with quantity
 * and amount bands and a difference band. LedgerQueryForm supplies the page, its filters and the
 * rows dataset. This form adds a period-only check and a cost-view check, and a click on either
 * reruns the search. btnSearch1Click() copies the base filter into a StockSummaryQuery, adds the
 * two checks and opens the result, then shows the difference band only for the cost view when the
 * system parameter asks for it. The difference button hands every row's difference to another form
 * and searches again if that form returns true.
 */
#include "reports/tf_jxchz.h"
#include "books/ledger_reports.h"
#include "books/login_state.h"
#include "books/sys_params.h"
#include "ui/data_grid.h"
#include "ui/form_registry.h"
#include "ui/query_form/query_args.h"
#include "ui/keyed_combo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

// Defined here and declared extern in the header; it stays null until something assigns it.
TF_Jxchz *F_Jxchz = nullptr;

namespace {

// The amount columns carry the PurchasePrice or SalesPrice right and the quantities Always, except
// the difference pair cesl and ceje, which both need PurchasePrice.
const QueryColumn kCols[] = {
    {"g_sn", "商品编号", 90, ColFormat::Text, ColFooter::Caption, "记录数：", ColRight::Always, false, false, "商品信息"},
    {"gc_name", "类别名称", 80, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, false, false, "商品信息"},
    {"g_name", "商品名称", 160, ColFormat::Text, ColFooter::Count, nullptr, ColRight::Always, false, false, "商品信息"},
    {"dw_name", "单位", 50, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, false, false, "商品信息"},
    {"gg_name", "规格型号", 90, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, false, false, "商品信息"},
    {"color_name", "颜色", 80, ColFormat::Text, ColFooter::None, nullptr, ColRight::Always, false, false, "商品信息"},
    {"gl_kc", "数量", 80, ColFormat::Quantity, ColFooter::Sum, nullptr, ColRight::Always, false, false, "上期结存"},
    {"gl_kczje", "金额", 90, ColFormat::Amount, ColFooter::Sum, nullptr, ColRight::PurchasePrice, false, false, "上期结存"},
    {"rksl", "数量", 80, ColFormat::Quantity, ColFooter::Sum, nullptr, ColRight::Always, false, false, "本期入库"},
    {"rkzje", "金额", 90, ColFormat::Amount, ColFooter::Sum, nullptr, ColRight::PurchasePrice, false, false, "本期入库"},
    {"cksl", "数量", 80, ColFormat::Quantity, ColFooter::Sum, nullptr, ColRight::Always, false, false, "本期出库"},
    {"ckzje", "金额", 90, ColFormat::Amount, ColFooter::Sum, nullptr, ColRight::SalesPrice, false, false, "本期出库"},
    {"glkc", "数量", 80, ColFormat::Quantity, ColFooter::Sum, nullptr, ColRight::Always, false, false, "期末存量"},
    {"glkczje", "成本额", 90, ColFormat::Amount, ColFooter::Sum, nullptr, ColRight::PurchasePrice, false, false, "期末存量"},
    {"cesl", "数量", 80, ColFormat::Quantity, ColFooter::Sum, nullptr, ColRight::PurchasePrice, false, false, "差额"},
    {"ceje", "金额", 90, ColFormat::Amount, ColFooter::Sum, nullptr, ColRight::PurchasePrice, false, false, "差额"},
};

} // namespace

TF_Jxchz::TF_Jxchz(QWidget *parent)
    : LedgerQueryForm(QStringLiteral("进销存汇总"), QStringLiteral("Q_Jxchz"), "cxGrid2", kCols, std::size(kCols), parent)
{
    setObjectName(QStringLiteral("F_Jxchz"));
    Page &p = page(0);
    chkBq = addCheck("chkBq", QStringLiteral("统计本期"));
    chkCbj = addCheck("chkCbj", QStringLiteral("按成本价统计"));
    p.filters->addStretch();
    // A click on either check reruns page 0's search through the slot that searchOnChange returns.
    connect(chkBq, &QCheckBox::clicked, this, searchOnChange(0));
    connect(chkCbj, &QCheckBox::clicked, this, searchOnChange(0));

    btnSearch1 = addPageButton(p, "btnSearch1", QStringLiteral("查询(F2)"), [this] { search(0); });
    btn_Jgtb = addPageButton(p, "btn_Jgtb", QStringLiteral("差额核对"), [this] { btn_JgtbClick(); });
    btn_Prin = addPageButton(p, "btn_Prin", QStringLiteral("打印"), [this] {
        printPage(QStringLiteral("jxctjhzb.fr3"), QStringLiteral("jxctjhzb"));
    });
    btn_Export = addPageButton(p, "btn_Export", QStringLiteral("导出"), [this, &p] { exportGrid(p.grid, false); });
    btn_Exit = addPageButton(p, "btn_Exit", QStringLiteral("退出"), [this] { reject(); });
    p.search = [this] { btnSearch1Click(); };
}

void TF_Jxchz::activate()
{
    resetFilters();
    // The period-only check starts cleared on every activation.
    chkBq->setChecked(false);
    // Operators who may not see costs always get the price view.
    chkCbj->setVisible(showJj);
    chkCbj->setChecked(showJj);
    // Printing is enabled only for an operator with both showJj and showSj.
    btn_Prin->setEnabled(showJj && showSj);
}

// Applying the rules hides the difference band; only a search in the cost view can bring it back.
void TF_Jxchz::applyRules() { showDifference(false); }

void TF_Jxchz::showDifference(bool on)
{
    DataGrid *grid = page(0).grid;
    grid->setColumnVisible(QStringLiteral("cesl"), on);
    grid->setColumnVisible(QStringLiteral("ceje"), on);
    btn_Jgtb->setVisible(on);
}

void TF_Jxchz::btnSearch1Click()
{
    StockSummaryQuery q;
    // Only the LedgerFilter base of q is assigned from ledgerFilter(), and the flags are set after
    // it, so the copy cannot overwrite them.
    static_cast<LedgerFilter &>(q) = ledgerFilter();
    // costView needs showJj as well as the check, so a check left ticked cannot give cost figures
    // to an operator without that right.
    q.costView = showJj && chkCbj->isChecked();
    q.periodOnly = chkBq->isChecked();
    // The band is hidden before the new rows open and shown afterwards only when both conditions
    // hold, so a price-view result never shows difference columns.
    showDifference(false);
    const BoundSql b = stockSummarySql(q);
    Q_Jxchz.open(b.sql, b.params);
    showDifference(q.costView && sysParams.summaryDifference);
}

void TF_Jxchz::btn_JgtbClick()
{
    // With no rows there is nothing to reconcile, and the other form is not opened.
    if (Q_Jxchz.recordCount() == 0) return;
    CostDifferenceRows hand;
    hand.from = period.range().from;
    const int current = Q_Jxchz.currentRow();
    for (int r = 0; r < Q_Jxchz.recordCount(); ++r) {
        hand.rows.push_back({Q_Jxchz.textAt(r, QStringLiteral("g_sn")), Q_Jxchz.textAt(r, QStringLiteral("g_name")),
                             Q_Jxchz.numAt(r, QStringLiteral("ceje"))});
        // hand.current is set only when the dataset's current row is one of the listed rows; with
        // no current row it keeps its default.
        if (r == current) hand.current = r;
    }
    // A true result from TF_Jxctj_Cehd reruns page 0's search, so the grid shows the figures as
    // they stand after that form's work.
    if (openForm(QStringLiteral("TF_Jxctj_Cehd"), this, QVariant::fromValue(hand)).toBool()) search(0);
}
