/*
 * Builds the POS salesman-commission summary as a one-page query form. The constructor lays out
 * the page: the period, the salesman combo, the commission-kind combo and the buttons. activate
 * resets the period to this month and refills the salesman list each time the form comes up.
 * btnSearch2Click turns those filters into a CommissionQuery and opens Q_Xstj5 with the SQL from
 * commissionSummarySql; the page grid shows that dataset, and export writes the grid as it stands.
 */
#include "pos/tf_posxs_tc.h"
#include "books/combos.h"
#include "books/commission.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "ui/widget_kit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {
using F = ColFormat;
using S = ColFooter;
using R = ColRight;

// Field names are the dataset's columns; the first column's footer counts the rows and the amount
// and quantity columns sum, while the rate has no footer because a sum of rates means nothing.
const QueryColumn kCols[] = {
    {"g_sn", "业务员编号", 80, F::Text, S::Count, "记录数:"},
    {"hz_txt1", "业务员姓名", 80},
    {"hz_txt2", "统计类别", 150},
    {"hz_flag", "hz_flag", 40, F::Text, S::None, nullptr, R::Always, true},
    {"hz_kc", "销售金额", 90, F::Amount, S::Sum},
    {"hz_kczje", "可提成金额", 90, F::Amount, S::Sum},
    {"hz_rksl", "销售毛利", 90, F::Amount, S::Sum, nullptr, R::Always, true},
    {"hz_rkzje", "可提成毛利", 90, F::Amount, S::Sum, nullptr, R::Always, true},
    {"hz_cksl", "提成数量", 80, F::Quantity, S::Sum},
    {"hz_glkczje", "提成比例", 80, F::Rate4},
    {"hz_ckzje", "提成金额", 90, F::Amount, S::Sum},
    {"hz_glkc", "最低提成毛利", 90, F::Amount, S::None, nullptr, R::Always, true},
};
} // namespace

TF_Posxs_Tc::TF_Posxs_Tc(QWidget *parent) : QueryForm(parent)
{
    setObjectName(QStringLiteral("F_Posxs_Tc"));
    setWindowTitle(QStringLiteral("POS销售提成"));
    resize(1000, 600);
    Page &p = addPage("cxTab1", windowTitle(), "cxGrid4View", Q_Xstj5, kCols);
    cxGrid4View = p.grid;
    period = addPeriod(p, "tdate3", "tdate4", "btnMenu", QStringLiteral("查询日期："));
    p.filters->addWidget(new QLabel(QStringLiteral("业务员名称："), p.widget));
    comUser1 = keyedCombo(p.widget, "comUser1");
    p.filters->addWidget(comUser1);
    comTcfs = new QComboBox(p.widget);
    comTcfs->setObjectName(QStringLiteral("comTcfs"));
    // The item order is meaningful: btnSearch2Click casts the index straight to CommissionKinds,
    // so inserting or reordering items changes which kind is queried.
    comTcfs->addItems({QStringLiteral("全部类别"), QStringLiteral("业务员按销售额提成"), QStringLiteral("业务员按毛利提成"),
                       QStringLiteral("商品按件数提成"), QStringLiteral("商品按销售额提成"), QStringLiteral("商品按毛利提成")});
    p.filters->addWidget(comTcfs);
    p.filters->addStretch();
    // The button goes through search(0); the query this page actually runs is the p.search hook
    // set at the end of the constructor.
    btnSearch2 = addPageButton(p, "btnSearch2", QStringLiteral("统计(F2)"), [this] { search(0); });
    btn_Export2 = addPageButton(p, "btn_Export2", QStringLiteral("导出"), [this] { btn_Export2Click(); });
    btn_Exit = addPageButton(p, "btn_Exit", QStringLiteral("退出"), [this] { reject(); });
    p.search = [this] { btnSearch2Click(); };
}

void TF_Posxs_Tc::activate()
{
    period.resetToThisMonth();
    fillUserCombo(*comUser1, QStringLiteral("u_xs"), QStringLiteral("所有员工"));
    // Selects the first entry when the list has any, else no selection (-1).
    comUser1->setCurrentIndex(comUser1->count() ? 0 : -1);
}

void TF_Posxs_Tc::btnSearch2Click()
{
    CommissionQuery q;
    const DateRange r = period.range();
    q.from = r.from;
    // The range's end is taken as an exclusive bound, so until itself is not part of the query.
    q.until = r.endExclusive();
    // A key of "-1" leaves salesman unset, which means no salesman filter; any other key limits
    // the summary to that salesman.
    if (comUser1->currentKey() != QLatin1String("-1")) q.salesman = comUser1->currentKey();
    // The clamp keeps the cast in range: with no selection (-1) the query gets kind 0, and no
    // index above 5 can reach the enum.
    q.kinds = CommissionKinds(qBound(0, comTcfs->currentIndex(), 5));
    q.pseudoAndGiftProfit = true; // no gift option here: gifts count like any row
    const BoundSql b = commissionSummarySql(q);
    Q_Xstj5.open(b.sql, b.params);
}

// The grid as it stands, rows or none.
void TF_Posxs_Tc::btn_Export2Click() { exportGridAs(cxGrid4View, false); }
