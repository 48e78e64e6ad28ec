/*
 * Builds three ranking pages (by product, by cashier, by product class) from one table of page
 * definitions. Each page gets a period with its own preset menu, its own filter, buttons, and a
 * table/chart tab bar over a side chart pane. searchPage runs pos::rankingSql for the page and
 * refills that page's Ranking rows, which feed both the grid and the chart. drawChart plots the
 * chosen figure against the page's label field, and showView switches between grid and chart.
 * While activate runs, m_activating stays set so the combo and tab handlers neither draw nor
 * search.
 */
#include "pos/tf_posxs_ph.h"
#include "base/clock.h"
#include "books/combos.h"
#include "books/login_state.h"
#include "masterdata/class_tree.h"
#include "pos/bill_reports.h"
#include "ui/data_grid.h"
#include "ui/date_ranges.h"
#include "ui/keyed_combo.h"
#include "ui/query_form/query_chart.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using F = ColFormat;
using S = ColFooter;
using R = ColRight;

// The four figure columns shared by every page. The amount column is tied to R::SalesPrice and
// both profit columns to R::BothPrices. The margin rate has no footer because rates cannot be
// summed.
#define RANKING_FIGURES                                                                                                   \
    {"sl", "销售数量", 80, F::Quantity, S::Sum}, {"zje", "总销售额", 100, F::Amount, S::Sum, nullptr, R::SalesPrice},   \
        {"lr", "毛利", 90, F::Amount, S::Sum, nullptr, R::BothPrices}, {"lrl", "毛利率(%)", 80, F::Rate, S::None, nullptr, R::BothPrices}

const QueryColumn kProductCols[] = {{"g_sn", "商品编号", 100, F::Text, S::Count, "记录数："}, {"gname", "商品名称", 180}, RANKING_FIGURES};
const QueryColumn kCashierCols[] = {{"a_sn", "操作员编号", 100, F::Text, S::Count, "记录数："}, {"a_name", "操作员姓名", 120}, RANKING_FIGURES};
const QueryColumn kClassCols[] = {{"gc_sn", "类别编号", 100, F::Text, S::Count, "记录数："}, {"gcname", "类别名称", 160}, RANKING_FIGURES};

// The content choices and the column each plots.
const char *const kContent[] = {"总销售额", "销售数量", "销售毛利", "销售毛利率"};
// Indexed in step with kContent, so the combo's index picks the plotted column: index 2 (销售毛利)
// plots "lr".
const char *const kContentField[] = {"zje", "sl", "lr", "lrl"};
} // namespace

TF_Posxs_Ph::TF_Posxs_Ph(QWidget *parent) : QueryForm(parent)
{
    setObjectName(QStringLiteral("F_Posxs_Ph"));
    setWindowTitle(QStringLiteral("POS 销售排行"));
    resize(1100, 650);
    // One row per page, in the order of ph[] and of pos::RankingBy. It holds the page's widget
    // object names, the field that labels the chart, the chart title and the column set.
    struct PageDef {
        const char *name, *caption, *grid, *from, *to, *menu, *label, *title;
        const QueryColumn *cols;
        int count;
    } defs[] = {
        {"cxTab1", "商品销售排行", "cxGrid1View", "tdate1", "tdate2", "btnMenu1", "gname", "商品销售排行", kProductCols, int(std::size(kProductCols))},
        {"cxTab2", "收银员销售排行", "cxGrid2View", "tdate3", "tdate4", "btnMenu2", "a_name", "收银员销售排行", kCashierCols, int(std::size(kCashierCols))},
        {"cxTab3", "商品类别销售排行", "cxGrid3View", "tdate5", "tdate6", "btnMenu3", "gcname", "商品类别销售排行", kClassCols, int(std::size(kClassCols))},
    };
    for (int i = 0; i < 3; ++i) {
        const PageDef &d = defs[i];
        Ranking &r = ph[i];
        r.labelField = d.label;
        r.title = d.title;
        // The page's grid is bound to r.rows, so every reopen of the dataset refreshes the grid.
        Page &p = addPage(d.name, QString::fromUtf8(d.caption), d.grid, r.rows, d.cols, d.count);
        r.period = addPeriod(p, d.from, d.to, d.menu, QStringLiteral("查询日期："));
        // This window's 最近一月 ends yesterday.
        auto *menu = new QMenu(r.period.presets);
        const char *const captions[] = {"今天(&T)", "昨天(&U)", "前天(&V)", "最近七天(&W)", "最近一月(&X)", "本月(&Y)", "上月(&Z)", "所有时间(&A)"};
        // The captions must stay in DatePreset order, because k is cast straight to DatePreset
        // below.
        for (int k = 0; k < 8; ++k)
            menu->addAction(QString::fromUtf8(captions[k]), this, [this, i, k] {
                // A preset sets both date edits and then searches the page at once. For 最近一月 only
                // the end moves, to the day before today: if today is the 15th, the range ends on
                // the 14th.
                const QDate today = sysToday();
                DateRange range = datePresetRange(DatePreset(k), today);
                if (DatePreset(k) == DatePreset::LastMonth) range.to = today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
                ph[i].period.from->setDate(QDate::fromString(range.from, QStringLiteral("yyyy-MM-dd")));
                ph[i].period.to->setDate(QDate::fromString(range.to, QStringLiteral("yyyy-MM-dd")));
                search(i);
            });
        r.period.presets->setMenu(menu);
        // Page 0 filters by a typed product name, page 1 by a cashier combo, page 2 by a class
        // box.
        if (i == 0) {
            p.filters->addWidget(new QLabel(QStringLiteral("商品名称："), p.widget));
            tKey = lineEdit(p.widget, "tKey"); // Enter runs nothing here
            dropTypedChars(tKey);
            p.filters->addWidget(tKey);
        } else if (i == 1) {
            p.filters->addWidget(new QLabel(QStringLiteral("收银员名称："), p.widget));
            comAdmin = keyedCombo(p.widget, "comAdmin");
            p.filters->addWidget(comAdmin);
        } else {
            tsplb = &addClassBox(p, "tsplb", QStringLiteral("类别名称："));
        }
        p.filters->addStretch();
        p.search = [this, i] { searchPage(i); };
        addPageButton(p, i == 0 ? "btnSearch1" : i == 1 ? "btnSearch2" : "btnSearch3", QStringLiteral("查询(F2)"), [this, i] { search(i); });
        r.print = addPageButton(p, i == 0 ? "btn_Prin1" : i == 1 ? "btn_Prin2" : "btn_Prin3", QStringLiteral("打印"), [this, i] { printPage(i); });
        addPageButton(p, i == 0 ? "btn_Export1" : i == 1 ? "btn_Export2" : "btn_Export3", QStringLiteral("导出"),
                      [this, &p] { exportGrid(p.grid, false); });
        addPageButton(p, i == 0 ? "btn_Exit1" : i == 1 ? "btn_Exit2" : "btn_Exit3", QStringLiteral("退出"), [this] { reject(); });

        // 表格显示 / 图形显示 above the grid and the chart pane.
        r.view = new QTabBar(p.widget);
        // Object names are numbered from 1 (cxView1 to cxView3), while pages are numbered from 0.
        r.view->setObjectName(QStringLiteral("cxView%1").arg(i + 1));
        r.view->addTab(QStringLiteral("表格显示"));
        r.view->addTab(QStringLiteral("图形显示"));
        // Index 1 puts the tab bar second in the page's vertical layout.
        static_cast<QVBoxLayout *>(p.widget->layout())->insertWidget(1, r.view);
        r.chartPane = new QWidget;
        auto *cv = new QVBoxLayout(r.chartPane);
        auto *controls = new QHBoxLayout;
        r.bars = new QRadioButton(QStringLiteral("柱状显示"), r.chartPane);
        r.bars->setObjectName(QStringLiteral("rBar%1").arg(i + 1));
        r.pie = new QRadioButton(QStringLiteral("饼状显示"), r.chartPane);
        r.pie->setObjectName(QStringLiteral("rPie%1").arg(i + 1));
        r.bars->setChecked(true);
        controls->addWidget(r.bars);
        controls->addWidget(r.pie);
        controls->addWidget(new QLabel(QStringLiteral("显示内容："), r.chartPane));
        r.content = new QComboBox(r.chartPane);
        r.content->setObjectName(QStringLiteral("comNr%1").arg(i + 1));
        for (const char *c : kContent) r.content->addItem(QString::fromUtf8(c));
        controls->addWidget(r.content);
        controls->addStretch();
        cv->addLayout(controls);
        r.chart = new QueryChart(r.chartPane);
        r.chart->setObjectName(QStringLiteral("DBChart%1").arg(i + 1));
        r.chart->setTitle(QString::fromUtf8(d.title));
        cv->addWidget(r.chart, 1);
        setSidePane(p, r.chartPane);
        // The chart pane starts hidden and is shown only when the view tab is switched to 图形显示.
        r.chartPane->hide();
        connect(r.view, &QTabBar::currentChanged, this, [this, i] { showView(i); });
        for (QRadioButton *b : {r.bars, r.pie}) connect(b, &QRadioButton::clicked, this, [this, i] { drawChart(i); });
        // A change of content redraws at once, except during activate; there resetPage sets index
        // 0 itself and showView draws once if needed.
        connect(r.content, &QComboBox::currentIndexChanged, this, [this, i] {
            if (!m_activating) drawChart(i);
        });
    }
    setClassSource(queryClassSource(this));
    // Entering the cashier or class page starts it afresh.
    connect(tabs(), &QTabWidget::currentChanged, this, [this](int i) {
        // Page 0 is reset by activate rather than here. The m_activating check stops activate's
        // own page switch from running a reset and search.
        if (i == 0 || m_activating) return;
        {
            // The reset runs inside a Hold scope, and the page is searched once after that scope
            // ends, with the period already set to this month.
            Hold hold(this);
            resetPage(i);
        }
        search(i);
    });
    QLabel *note = new QLabel(QStringLiteral("说明：查询显示的总金额不包括优惠金额"), this);
    note->setObjectName(QStringLiteral("lNote"));
    m_lay->addWidget(note);
}

// Puts the page back to this month, the first content, bars and the table view; showView then
// hides the chart pane.
void TF_Posxs_Ph::resetPage(int page)
{
    Ranking &r = ph[page];
    r.period.resetToThisMonth();
    r.content->setCurrentIndex(0);
    r.bars->setChecked(true);
    r.view->setCurrentIndex(0);
    showView(page);
}

void TF_Posxs_Ph::showView(int page)
{
    Ranking &r = ph[page];
    // Tab 1 is 图形显示; any other index shows the grid.
    const bool chart = r.view->currentIndex() == 1;
    this->page(page).grid->setVisible(!chart);
    r.chartPane->setVisible(chart);
    if (chart) drawChart(page);
}

void TF_Posxs_Ph::activate()
{
    m_activating = true;
    fillAdminCombo(*comAdmin, QStringLiteral("所有收银员"));
    // With no entries the index becomes -1, which searchPage treats as no cashier filter.
    comAdmin->setCurrentIndex(comAdmin->count() ? 0 : -1);
    showPage(0);
    resetPage(0);
    tKey->clear();
    m_activating = false;
}

void TF_Posxs_Ph::applyRules()
{
    // Each print button is enabled only when both showJj and showSj hold; printPage repeats the
    // same check.
    for (Ranking &r : ph) r.print->setEnabled(showJj && showSj);
}

void TF_Posxs_Ph::searchPage(int page)
{
    const DateRange range = ph[page].period.range();
    QString filter;
    // Page 0 passes the product name text as typed, and page 2 passes the chosen class's sn.
    if (page == 0) filter = tKey->text();
    // The cashier matches exactly: "A" never brings "AB".
    else if (page == 1) filter = comAdmin->currentIndex() < 0 || comAdmin->currentKey() == QLatin1String("-1") ? QString() : comAdmin->currentText();
    else filter = tsplb->chosen.sn;
    // The page index is cast to RankingBy, so page order must match that enum. The end of the
    // range is passed exclusive.
    const BoundSql b = pos::rankingSql(pos::RankingBy(page), range.from, range.endExclusive(), filter);
    ph[page].rows.open(b.sql, b.params);
    // The chart is redrawn only while the chart view is showing; otherwise it is drawn when
    // showView switches to it.
    if (ph[page].view->currentIndex() == 1) drawChart(page);
}

void TF_Posxs_Ph::drawChart(int page)
{
    Ranking &r = ph[page];
    if (r.rows.isEmpty()) return;
    // qBound keeps the index at least 0, so a combo with no selection (-1) plots the first field.
    const int content = qBound(0, r.content->currentIndex(), 3);
    r.chart->setAxisTitle(r.content->currentText());
    r.chart->setKind(r.pie->isChecked() ? QueryChart::Kind::Pie : QueryChart::Kind::Bar);
    r.chart->setPoints(r.rows.result(), QLatin1String(r.labelField), QLatin1String(kContentField[content]));
}

void TF_Posxs_Ph::printPage(int page)
{
    if (!(showJj && showSj)) return;
    // Indexed by page: page 1 prints posxsph2.fr3 with frxDBDataset2 bound to the cashier grid.
    static const char *const datasets[] = {"frxDBDataset1", "frxDBDataset2", "posxsph3"};
    ListPrint p;
    p.templateFile = QStringLiteral("posxsph%1.fr3").arg(page + 1);
    p.datasets = {{QLatin1String(datasets[page]), this->page(page).grid}};
    p.period = &ph[page].period;
    printList(p);
}
