/*
 * POS sales journal query form with two independent pages. One lists bills, filtered by its own
 * period, the handler and the cashier. The other lists bill lines, filtered by its own period and
 * a free key. Each page's search hook calls btnSearch1Click or btnSearch2Click, which get bound
 * SQL from pos::journalBillsSql or pos::journalLinesSql and open Q_Poslsz or Q_Poslsz2. Viewing a
 * document and printing act on whichever page is current. Entering the lines page re-reads it;
 * returning to the bills page does not.
 */
#include "pos/tf_posxs_lsz.h"
#include "books/combos.h"
#include "books/login_state.h"
#include "pos/bill_reports.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "ui/query_form/stored_preview.h"
#include "ui/widget_kit.h"

#include <QHBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {
using F = ColFormat;
using S = ColFooter;
using R = ColRight;

// Columns of the bill page; pos_xsrq carries the count footer "记录数：" and the payment columns a Sum
// footer.
const QueryColumn kBillCols[] = {
    {"id", "id", 40, F::Text, S::None, nullptr, R::Always, true},
    {"pos_xsrq", "销售日期", 130, F::Text, S::Count, "记录数："},
    {"gl_djh", "单据号", 110},
    {"hy_sn", "hy_sn", 40, F::Text, S::None, nullptr, R::Always, true},
    {"hy_bh", "会员卡号", 90},
    {"pos_yfje", "pos_yfje", 40, F::Text, S::None, nullptr, R::Always, true},
    {"hy_name", "会员名称", 90},
    {"pos_sfje", "总金额", 90, F::Amount, S::Sum},
    {"u_sn", "u_sn", 40, F::Text, S::None, nullptr, R::Always, true},
    {"pos_zffs", "pos_zffs", 40, F::Text, S::None, nullptr, R::Always, true},
    {"pos_xj", "现金", 80, F::Amount, S::Sum},
    {"pos_czk", "储值卡", 80, F::Amount, S::Sum},
    {"pos_yhk", "银行卡", 80, F::Amount, S::Sum},
    {"pos_djq", "代金券", 80, F::Amount, S::Sum},
    {"pos_yhje", "pos_yhje", 40, F::Text, S::None, nullptr, R::Always, true},
    {"pos_mlje", "抹零金额", 80, F::Amount, S::Sum},
    {"pos_wxje", "微信", 80, F::Amount, S::Sum},
    {"pos_zfbje", "支付宝", 80, F::Amount, S::Sum},
    {"pos_yhzkje", "优惠金额", 80, F::Amount, S::Sum},
    {"pos_bcjf", "pos_bcjf", 40, F::Text, S::None, nullptr, R::Always, true},
    {"pos_zlje", "找零金额", 80, F::Amount, S::Sum},
    {"pos_zjf", "pos_zjf", 40, F::Text, S::None, nullptr, R::Always, true},
    {"a_name", "收银员", 70},
    {"u_name", "经办人", 70},
    {"pos_note", "备注", 120},
};

// Columns of the lines page; price, discount and total need R::SalesPrice.
const QueryColumn kLineCols[] = {
    {"id", "id", 40, F::Text, S::None, nullptr, R::Always, true},
    {"pos_xsrq", "销售时间", 130, F::Text, S::Count, "记录数："},
    {"gl_djh", "单据号", 110},
    {"hy_bh", "会员编号", 90},
    {"hy_name", "会员名称", 90},
    {"g_sn", "商品编号", 90},
    {"g_name", "商品名称", 160},
    {"pos_dj", "单价", 80, F::Amount, S::None, nullptr, R::SalesPrice},
    {"pos_dzl", "打折率", 60, F::Text, S::None, nullptr, R::SalesPrice},
    {"pos_sl", "数量", 70, F::Quantity, S::Sum},
    {"pos_zje", "总金额", 90, F::Amount, S::Sum, nullptr, R::SalesPrice},
    {"a_name", "a_name", 40, F::Text, S::None, nullptr, R::Always, true},
    {"dw_name", "单位", 50},
    {"gg_name", "规格型号", 90},
    {"color_name", "color_name", 40, F::Text, S::None, nullptr, R::Always, true},
    {"g_xlh", "g_xlh", 40, F::Text, S::None, nullptr, R::Always, true},
    {"pos_lsj", "pos_lsj", 40, F::Text, S::None, nullptr, R::Always, true},
    {"pos_zsl", "pos_zsl", 40, F::Text, S::None, nullptr, R::Always, true},
    {"g_sptm", "g_sptm", 40, F::Text, S::None, nullptr, R::Always, true},
    {"pos_zhje", "pos_zhje", 40, F::Text, S::None, nullptr, R::Always, true},
    {"t_ph", "t_ph", 40, F::Text, S::None, nullptr, R::Always, true},
    {"t_yxq", "t_yxq", 40, F::Text, S::None, nullptr, R::Always, true},
    {"pos_cbj", "pos_cbj", 40, F::Text, S::None, nullptr, R::Always, true},
    {"pos_zcb", "pos_zcb", 40, F::Text, S::None, nullptr, R::Always, true},
    {"hy_sn", "hy_sn", 40, F::Text, S::None, nullptr, R::Always, true},
};

QString allOr(const KeyedCombo *c, bool byKey)
{
    // No selection or the "-1" key yields an empty string, which the SQL builders receive as no
    // filter.
    if (c->currentIndex() < 0 || c->currentKey() == QLatin1String("-1")) return QString();
    // byKey picks the stored key or the shown text; handlers are passed by key and cashiers by
    // their name.
    return byKey ? c->currentKey() : c->currentText();
}
} // namespace

TF_Posxs_Lsz::TF_Posxs_Lsz(QWidget *parent) : QueryForm(parent)
{
    setObjectName(QStringLiteral("F_Posxs_Lsz"));
    setWindowTitle(QStringLiteral("POS销售流水账"));
    resize(1150, 640);

    Page &bills = addPage("cxTab1", QStringLiteral("单据流水表"), "cxGrid1View", Q_Poslsz, kBillCols);
    cxGrid1View = bills.grid;
    period1 = addPeriod(bills, "tdate1", "tdate2", "btnMenu1", QStringLiteral("查询时间："));
    bills.filters->addWidget(new QLabel(QStringLiteral("收银员："), bills.widget));
    comAdmin = keyedCombo(bills.widget, "comAdmin");
    bills.filters->addWidget(comAdmin);
    bills.filters->addWidget(new QLabel(QStringLiteral("经办人："), bills.widget));
    comUser = keyedCombo(bills.widget, "comUser");
    bills.filters->addWidget(comUser);
    bills.filters->addStretch();
    bills.search = [this] { btnSearch1Click(); };
    // Each page's buttons search only that page, by its index.
    addPageButton(bills, "btnSearch1", QStringLiteral("查询(F2)"), [this] { search(0); });
    addPageButton(bills, "btn_ChaKan", QStringLiteral("查看单据"), [this] { btn_ChaKanClick(); });
    addPageButton(bills, "btn_Prin", QStringLiteral("打印"), [this] { btn_PrinClick(); });
    addPageButton(bills, "btn_Export", QStringLiteral("导出"), [this] { exportGrid(cxGrid1View, false); });
    addPageButton(bills, "btn_Exit", QStringLiteral("退出"), [this] { reject(); });

    Page &lines = addPage("cxTab2", QStringLiteral("商品明细表"), "cxGrid2View", Q_Poslsz2, kLineCols);
    cxGrid2View = lines.grid;
    period2 = addPeriod(lines, "tdate3", "tdate4", "btnMenu2", QStringLiteral("查询时间："));
    tkey = addKeyBox(lines, "tkey", QStringLiteral("单据号/会员编号姓名/商品名称编号："));
    lines.filters->addStretch();
    lines.search = [this] { btnSearch2Click(); };
    addPageButton(lines, "btnSearch2", QStringLiteral("查询(F2)"), [this] { search(1); });
    addPageButton(lines, "btn_ChaKan2", QStringLiteral("查看单据"), [this] { btn_ChaKanClick(); });
    btn_Prin2 = addPageButton(lines, "btn_Prin2", QStringLiteral("打印"), [this] { btn_PrinClick(); });
    addPageButton(lines, "btn_Export2", QStringLiteral("导出"), [this] { exportGrid(cxGrid2View, false); });
    addPageButton(lines, "btn_Exit2", QStringLiteral("退出"), [this] { reject(); });

    // A double-click on either grid opens the stored document of that row.
    for (DataGrid *g : {cxGrid1View, cxGrid2View}) connect(g, &DataGrid::rowDoubleClicked, this, [this](int) { btn_ChaKanClick(); });
    // Entering the lines page reads them.
    connect(tabs(), &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) search(1);
    });
}

void TF_Posxs_Lsz::activate()
{
    period1.resetToThisMonth();
    period2.resetToThisMonth();
    tkey->clear();
    showPage(0);
    fillUserCombo(*comUser, QStringLiteral("u_xs"), QStringLiteral("所有经办人"));
    // The first entry is selected when the combo has any, otherwise -1, which allOr turns into no
    // filter.
    comUser->setCurrentIndex(comUser->count() ? 0 : -1);
    fillAdminCombo(*comAdmin, QStringLiteral("所有收银员"));
    comAdmin->setCurrentIndex(comAdmin->count() ? 0 : -1);
}

// Only the lines page's print button is gated; btn_PrinClick checks showSj too.
void TF_Posxs_Lsz::applyRules() { btn_Prin2->setEnabled(showSj); }

void TF_Posxs_Lsz::btnSearch1Click()
{
    const DateRange r = period1.range();
    // The cashier matches exactly: "A" never brings "AB".
    const BoundSql b = pos::journalBillsSql(r.from, r.endExclusive(), allOr(comUser, true), allOr(comAdmin, false));
    Q_Poslsz.open(b.sql, b.params);
}

void TF_Posxs_Lsz::btnSearch2Click()
{
    // Each page keeps its own period, so the two pages can show different ranges.
    const DateRange r = period2.range();
    const BoundSql b = pos::journalLinesSql(r.from, r.endExclusive(), tkey->text());
    Q_Poslsz2.open(b.sql, b.params);
}

void TF_Posxs_Lsz::btn_ChaKanClick()
{
    // Both datasets carry gl_djh, so either page can open the stored document.
    Dataset &ds = currentPageIndex() == 0 ? Q_Poslsz : Q_Poslsz2;
    if (ds.isEmpty() || ds.currentRow() < 0) return;
    previewStoredDocument(ds.text(QStringLiteral("gl_djh")), this);
}

void TF_Posxs_Lsz::btn_PrinClick()
{
    const bool lines = currentPageIndex() == 1;
    // Printing the lines page needs showSj; the bill page prints without it.
    if (lines && !showSj) return;
    ListPrint p;
    // Template, report dataset name, source grid and period all follow the current page, so the
    // printout matches what is on screen.
    p.templateFile = lines ? QStringLiteral("posmxb.fr3") : QStringLiteral("poslsz.fr3");
    p.datasets = {{lines ? QStringLiteral("frxDBDataset4") : QStringLiteral("frxDBDataset3"), lines ? cxGrid2View : cxGrid1View}};
    p.period = lines ? &period2 : &period1;
    printList(p);
}
