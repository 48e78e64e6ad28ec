/*
 * Reports salesmen's sales over a period in three views and their commission in two. The QueryForm
 * pages hold all five grids. An outer tab bar switches between the sales panel and the commission
 * panel, an inner bar picks the sales view, and radio buttons pick the commission summary or
 * detail, each mapped to a page by index. Sales statistics come from filter(), which joins the
 * period, salesman, key box and the choice confirmed in the TF_Ywyxstj_Cx dialog; two views load
 * the lines of their current row into panels below. m_activating holds back the searches that tab
 * changes would start while activate() resets the form.
 */
#include "reports/tf_ywyxstj.h"
#include "base/clock.h"
#include "books/combos.h"
#include "books/commission.h"
#include "books/login_state.h"
#include "ui/data_grid.h"
#include "ui/date_ranges.h"
#include "ui/keyed_combo.h"
#include "ui/query_form/stored_preview.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TF_Ywyxstj *F_Ywyxstj = nullptr;

namespace {
using F = ColFormat;
using S = ColFooter;
using R = ColRight;

// The amount columns need SalesPrice and 毛利 needs BothPrices; the columns captioned with their own
// field names carry keys such as khsn, ck_sn and u_sn.
const QueryColumn kDocCols[] = {
    {"djh", "单据号", 110, F::Text, S::Count, "记录数："},
    {"rq", "开单日期", 130},
    {"fktype", "单据说明", 70},
    {"khname", "客户名称", 150},
    {"uname", "业务员", 70},
    {"ckname", "仓库名称", 80},
    {"yfje", "应付金额", 90, F::Amount, S::Sum, nullptr, R::SalesPrice},
    {"sfje", "实付金额", 90, F::Amount, S::Sum, nullptr, R::SalesPrice},
    {"lr", "毛利", 80, F::Amount, S::Sum, nullptr, R::BothPrices},
    {"dnote", "备注", 140},
    {"aname", "操作员", 70},
    {"khsn", "khsn", 40, F::Text, S::None, nullptr, R::Always, true},
    {"ck_sn", "ck_sn", 40, F::Text, S::None, nullptr, R::Always, true},
    {"wfje", "wfje", 40, F::Text, S::None, nullptr, R::Always, true},
    {"yhje", "yhje", 40, F::Text, S::None, nullptr, R::Always, true},
    {"u_sn", "u_sn", 40, F::Text, S::None, nullptr, R::Always, true},
    {"dsort", "dsort", 40, F::Text, S::None, nullptr, R::Always, true},
};

const QueryColumn kDocLineCols[] = {
    {"g_sn", "商品编号", 90, F::Text, S::Count, "记录数："},
    {"g_name", "商品名称", 160},
    {"dw_name", "单位", 50},
    {"gg_name", "规格型号", 90},
    {"sl", "数量", 70, F::Quantity, S::Sum},
    {"dj", "单价", 80, F::Amount, S::None, nullptr, R::SalesPrice},
    {"zje", "总金额", 90, F::Amount, S::Sum, nullptr, R::SalesPrice},
    {"tax", "税率", 60, F::Amount, S::None, nullptr, R::SalesPrice},
    {"je", "金额", 90, F::Amount, S::Sum, nullptr, R::SalesPrice},
    {"taxdj", "含税单价", 80, F::Amount, S::None, nullptr, R::SalesPrice},
    {"taxje", "税额", 80, F::Amount, S::Sum, nullptr, R::SalesPrice},
    {"cbj", "成本价", 80, F::Amount, S::None, nullptr, R::PurchasePrice},
    {"zcb", "总成本", 90, F::Amount, S::Sum, nullptr, R::PurchasePrice},
};

const QueryColumn kGoodsCols[] = {
    {"g_sn", "商品编号", 90, F::Text, S::Count, "记录数："},
    {"g_name", "商品名称", 160},
    {"dw_name", "单位", 50},
    {"gg_name", "规格型号", 90},
    {"color_name", "颜色", 80},
    {"g_sccs", "g_sccs", 40, F::Text, S::None, nullptr, R::Always, true},
    {"u_name", "业务员", 70},
    {"sl", "销售数量", 80, F::Quantity, S::Sum},
    {"zje", "销售总金额", 90, F::Amount, S::Sum, nullptr, R::SalesPrice},
    {"lr", "毛利", 80, F::Amount, S::Sum, nullptr, R::BothPrices},
    {"je", "金额", 90, F::Amount, S::Sum, nullptr, R::SalesPrice},
    {"taxje", "税额", 80, F::Amount, S::Sum, nullptr, R::SalesPrice},
    {"g_kc", "库存数量", 80, F::Quantity, S::Sum},
    {"g_bz", "备注", 120},
};

const QueryColumn kGoodsLineCols[] = {
    {"gl_djh", "单据号", 110, F::Text, S::Count, "记录数："},
    {"gl_kdrq", "开单日期", 130},
    {"ghs_name", "客户名称", 150},
    {"dw_name", "单位", 50},
    {"gg_name", "规格型号", 90},
    {"color_name", "颜色", 80},
    {"gl_dj", "单价", 80, F::Amount, S::None, nullptr, R::SalesPrice},
    {"gl_sl", "数量", 70, F::Quantity, S::Sum},
    {"gl_zje", "总金额", 90, F::Amount, S::Sum, nullptr, R::SalesPrice},
    {"gl_lr", "毛利", 80, F::Amount, S::Sum, nullptr, R::BothPrices},
    {"gl_tax", "税率", 60, F::Amount, S::None, nullptr, R::SalesPrice},
    {"gl_taxdj", "含税单价", 80, F::Amount, S::None, nullptr, R::SalesPrice},
    {"gl_je", "金额", 90, F::Amount, S::Sum, nullptr, R::SalesPrice},
    {"gl_taxje", "税额", 80, F::Amount, S::Sum, nullptr, R::SalesPrice},
    {"gl_cbj", "成本价", 80, F::Amount, S::None, nullptr, R::PurchasePrice},
    {"gl_zcb", "总成本", 90, F::Amount, S::Sum, nullptr, R::PurchasePrice},
};

const QueryColumn kDetailCols[] = {
    {"g_sn", "商品编号", 90, F::Text, S::Count, "记录数："},
    {"g_name", "商品名称", 160},
    {"gl_djh", "单据号", 110},
    {"gl_kdrq", "销售日期", 130},
    {"ghs_name", "客户名称", 150},
    {"u_name", "业务员", 70},
    {"dw_name", "单位", 50},
    {"gg_name", "规格型号", 90},
    {"color_name", "颜色", 80, F::Text, S::None, nullptr, R::Always, true},
    {"gl_dj", "单价", 80, F::Amount, S::None, nullptr, R::SalesPrice},
    {"gl_sl", "数量", 70, F::Quantity, S::Sum},
    {"gl_zje", "总金额", 90, F::Amount, S::Sum, nullptr, R::SalesPrice},
    {"gl_lr", "毛利", 80, F::Amount, S::Sum, nullptr, R::BothPrices},
    {"lrl", "毛利率(%)", 70, F::Rate, S::None, nullptr, R::BothPrices},
    {"gl_tax", "税率", 60, F::Amount, S::None, nullptr, R::SalesPrice},
    {"gl_taxdj", "含税单价", 80, F::Amount, S::None, nullptr, R::SalesPrice},
    {"gl_je", "金额", 90, F::Amount, S::Sum, nullptr, R::SalesPrice},
    {"gl_taxje", "税额", 80, F::Amount, S::Sum, nullptr, R::SalesPrice},
    {"gl_cbj", "成本价", 80, F::Amount, S::None, nullptr, R::PurchasePrice},
    {"gl_zcb", "总成本", 90, F::Amount, S::Sum, nullptr, R::PurchasePrice},
};

// The hz_ fields are reused under other captions: hz_kc holds the sales amount, hz_rksl the gross
// profit, hz_cksl the commission quantity, and so on as captioned.
const QueryColumn kCommissionCols[] = {
    {"g_sn", "业务员编号", 80, F::Text, S::Count, "记录数:"},
    {"hz_txt1", "业务员姓名", 80},
    {"hz_txt2", "统计类别", 150},
    {"hz_flag", "hz_flag", 40, F::Text, S::None, nullptr, R::Always, true},
    {"hz_kc", "销售金额", 90, F::Amount, S::Sum},
    {"hz_kczje", "可提成金额", 90, F::Amount, S::Sum},
    {"hz_rksl", "销售毛利", 90, F::Amount, S::Sum},
    {"hz_rkzje", "可提成毛利", 90, F::Amount, S::Sum},
    {"hz_cksl", "提成数量", 80, F::Quantity, S::Sum},
    {"hz_ckzje", "提成金额", 90, F::Amount, S::Sum},
    {"hz_glkc", "最低提成毛利", 90, F::Amount},
    {"hz_glkczje", "提成比例", 70, F::Rate},
};

const QueryColumn kCommissionDetailCols[] = {
    {"u_sn", "业务员编号", 80, F::Text, S::Count, "记录数："},
    {"u_name", "业务员姓名", 80},
    {"tcfs", "提成方式", 170},
    {"dsort", "dsort", 40, F::Text, S::None, nullptr, R::Always, true},
    {"g_sn", "商品编号", 90},
    {"g_name", "商品名称", 150},
    {"dw_name", "单位", 50},
    {"gg_name", "规格型号", 90},
    {"color_name", "颜色", 80},
    {"gl_djh", "单据号", 110},
    {"gl_kdrq", "开单日期", 130},
    {"ghs_sn", "ghs_sn", 40, F::Text, S::None, nullptr, R::Always, true},
    {"ghs_name", "客户名称", 150},
    {"gl_sl", "销售数量", 80, F::Quantity, S::Sum},
    {"gl_taxdj", "单价", 80, F::Amount, S::None, nullptr, R::Always, true},
    {"gl_zje", "销售金额", 90, F::Amount, S::Sum},
    {"gl_lr", "提成毛利", 90, F::Amount, S::Sum, nullptr, R::PurchasePrice},
    {"gl_cbj", "gl_cbj", 40, F::Text, S::None, nullptr, R::Always, true},
    {"gl_zcb", "gl_zcb", 40, F::Text, S::None, nullptr, R::Always, true},
    {"u_tc", "提成比例", 70, F::Rate},
    {"u_zdlr", "最低提成毛利", 90, F::Amount},
    {"tcje", "提成金额", 90, F::Amount, S::Sum},
};

// The tax columns of the sales grids.
const char *const kTaxFields[] = {"tax", "taxdj", "je", "taxje", "gl_tax", "gl_taxdj", "gl_je", "gl_taxje"};

// Returns the label it adds so a caller can hide it later, as showSalesTab does with lblKey.
QLabel *caption(QWidget *parent, QBoxLayout *row, const QString &text)
{
    auto *l = new QLabel(text, parent);
    row->addWidget(l);
    return l;
}

// A period of two date editors and a preset button in the row; a preset runs `run`.
QueryForm::Period periodRow(QWidget *parent, QBoxLayout *row, const char *fromName, const char *toName, const char *menuName,
                            const std::function<void()> &run)
{
    // The editors start at the first day of the current month and end today.
    caption(parent, row, QStringLiteral("查询日期："));
    const QDate today = sysToday();
    const PeriodControls c = addPeriodControls(parent, row, fromName, toName, menuName, QStringLiteral("..."), run,
                                               QDate(today.year(), today.month(), 1), today);
    // Only the two editors and the preset button go into the Period; the caption label is not
    // kept.
    QueryForm::Period p;
    p.from = c.from;
    p.to = c.to;
    p.presets = c.presets;
    return p;
}

QRadioButton *radio(QWidget *parent, QBoxLayout *row, const char *name, const QString &text)
{
    auto *r = new QRadioButton(text, parent);
    r->setObjectName(QString::fromLatin1(name));
    row->addWidget(r);
    return r;
}

// A panel under a page's grid with a caption, a label and a grid of its own.
QWidget *linesPanel(QueryForm::Page &p, const char *name, const QString &title, const char *labelName, QLabel *&label,
                    DataGrid *&grid, const char *gridName, Dataset &ds, const QueryColumn *cols, int count)
{
    auto *panel = new QWidget(p.widget);
    panel->setObjectName(QString::fromLatin1(name));
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    auto *head = new QHBoxLayout;
    caption(panel, head, title);
    label = labelNamed(panel, labelName);
    head->addWidget(label);
    head->addStretch();
    v->addLayout(head);
    grid = new DataGrid(panel);
    grid->setObjectName(QString::fromLatin1(gridName));
    grid->setDataset(&ds);
    // count is passed because the tables arrive as pointers, not arrays.
    addQueryColumns(grid, cols, count);
    v->addWidget(grid, 1);
    // The panel goes in at position 2 of the page's vertical layout, and resizeEvent sets its
    // height later.
    static_cast<QVBoxLayout *>(p.widget->layout())->insertWidget(2, panel);
    return panel;
}

bool previewable(const QString &djh)
{
    // Only numbers whose first two letters, in either case, are XS, XT or XH pass; an empty number
    // gives an empty prefix and fails.
    const QString prefix = djh.left(2).toUpper();
    return prefix == QLatin1String("XS") || prefix == QLatin1String("XT") || prefix == QLatin1String("XH");
}
} // namespace

TF_Ywyxstj::TF_Ywyxstj(QWidget *parent) : QueryForm(parent)
{
    setObjectName(QStringLiteral("F_Ywyxstj"));
    setWindowTitle(QStringLiteral("业务员销售统计"));
    resize(1150, 680);

    // The skeleton's pages are the five views; the two tab bars and the
    // commission page's radio buttons choose among them.
    tabs()->setObjectName(QStringLiteral("cxViews"));
    // Outer bar: index 0 shows cxTab1 and index 1 shows cxTab2, as showOuter decides.
    cxPage = new QTabBar(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxPage->addTab(QStringLiteral("业务员销售明细"));
    cxPage->addTab(QStringLiteral("业务员业绩统计"));

    // ---------------------------------------------------------------- 业务员销售明细
    cxTab1 = new QWidget(this);
    cxTab1->setObjectName(QStringLiteral("cxTab1"));
    auto *v1 = new QVBoxLayout(cxTab1);
    v1->setContentsMargins(0, 0, 0, 0);
    auto *f1 = new QHBoxLayout;
    // A preset picked from the menu runs the sales statistics.
    period1 = periodRow(cxTab1, f1, "tdate1", "tdate2", "btnMenu", [this] { btnSearch1Click(); });
    caption(cxTab1, f1, QStringLiteral("业务员名称："));
    comUser = keyedCombo(cxTab1, "comUser");
    f1->addWidget(comUser);
    lblKey = caption(cxTab1, f1, QStringLiteral("商品相关信息："));
    tkey = lineEdit(cxTab1, "tkey");
    dropTypedChars(tkey);
    f1->addWidget(tkey);
    // Enter in the key box runs the statistics, as the 统计 button does.
    connect(tkey, &QLineEdit::returnPressed, this, [this] { btnSearch1Click(); });
    f1->addStretch();
    v1->addLayout(f1);
    auto *b1 = new QHBoxLayout;
    btnSearch1 = addButton(cxTab1, b1, "btnSearch1", QStringLiteral("统计(F2)"));
    btn_Search1 = addButton(cxTab1, b1, "btn_Search1", QStringLiteral("查询"));
    btn_ChaKan = addButton(cxTab1, b1, "btn_ChaKan", QStringLiteral("查看单据"));
    btn_Prin = addButton(cxTab1, b1, "btn_Prin", QStringLiteral("打印"));
    btn_Export = addButton(cxTab1, b1, "btn_Export", QStringLiteral("导出"));
    btn_Exit = addButton(cxTab1, b1, "btn_Exit", QStringLiteral("退出"));
    b1->addStretch();
    v1->addLayout(b1);
    // The inner bar's index is used directly as the page index for showPage, search and the print
    // tables, so its tab order must match the order of the three addPage calls below.
    cxPage2 = new QTabBar(cxTab1);
    cxPage2->setObjectName(QStringLiteral("cxPage2"));
    cxPage2->addTab(QStringLiteral("销售单据表"));
    cxPage2->addTab(QStringLiteral("销售商品汇总"));
    cxPage2->addTab(QStringLiteral("销售商品明细"));
    v1->addWidget(cxPage2);

    Page &docs = addPage("cxTab21", QStringLiteral("销售单据表"), "cxGrid1", Q_Xstj, kDocCols);
    Page &goods = addPage("cxTab22", QStringLiteral("销售商品汇总"), "cxGrid2", Q_Xstj2, kGoodsCols);
    Page &detail = addPage("cxTab23", QStringLiteral("销售商品明细"), "cxGrid3", Q_Xstj4, kDetailCols);
    cxGrid1 = docs.grid, cxGrid2 = goods.grid, cxGrid3 = detail.grid;
    // The document and goods-summary pages each get a lines panel with its own grid and dataset;
    // the detail page has none.
    RzPanel_Dj = linesPanel(docs, "RzPanel_Dj", QStringLiteral("单据的详细信息："), "lblDj", lblDj, cxGrid11, "cxGrid11", Q_Xstj1,
                            kDocLineCols, int(std::size(kDocLineCols)));
    RzPanel_Sp = linesPanel(goods, "RzPanel_Sp", QStringLiteral("商品销售明细："), "lblSp", lblSp, cxGrid21, "cxGrid21", Q_Xstj3,
                            kGoodsLineCols, int(std::size(kGoodsLineCols)));
    // All three sales pages search through btnSearch1Click, which reads the inner bar rather than
    // the page.
    for (Page *p : {&docs, &goods, &detail}) p->search = [this] { btnSearch1Click(); };

    // ---------------------------------------------------------------- 业务员业绩统计
    cxTab2 = new QWidget(this);
    cxTab2->setObjectName(QStringLiteral("cxTab2"));
    auto *v2 = new QVBoxLayout(cxTab2);
    v2->setContentsMargins(0, 0, 0, 0);
    auto *f2 = new QHBoxLayout;
    // A preset here runs the commission statistics instead.
    period2 = periodRow(cxTab2, f2, "tdate3", "tdate4", "btnMenu1", [this] { btnSearch2Click(); });
    caption(cxTab2, f2, QStringLiteral("业务员名称："));
    comUser1 = keyedCombo(cxTab2, "comUser1");
    f2->addWidget(comUser1);
    comTcfs = new QComboBox(cxTab2);
    comTcfs->setObjectName(QStringLiteral("comTcfs"));
    // The item order matters: btnSearch2Click turns the current index into CommissionKinds.
    comTcfs->addItems({QStringLiteral("全部类别"), QStringLiteral("业务员按销售额提成"), QStringLiteral("业务员按毛利提成"),
                       QStringLiteral("商品按件数提成"), QStringLiteral("商品按销售额提成"), QStringLiteral("商品按毛利提成")});
    f2->addWidget(comTcfs);
    rBg = radio(cxTab2, f2, "rBg", QStringLiteral("汇总表"));
    rLr = radio(cxTab2, f2, "rLr", QStringLiteral("明细表"));
    // The summary view is the default, and showOuter restores it each time the commission panel is
    // shown.
    rBg->setChecked(true);
    chkZp = new QCheckBox(QStringLiteral("赠品不参与提成"), cxTab2);
    chkZp->setObjectName(QStringLiteral("chkZp"));
    f2->addWidget(chkZp);
    f2->addStretch();
    v2->addLayout(f2);
    auto *b2 = new QHBoxLayout;
    btnSearch2 = addButton(cxTab2, b2, "btnSearch2", QStringLiteral("统计(F2)"));
    btn_ChaKan2 = addButton(cxTab2, b2, "btn_ChaKan2", QStringLiteral("查看单据"));
    btn_Prin2 = addButton(cxTab2, b2, "btn_Prin2", QStringLiteral("打印"));
    btn_Export2 = addButton(cxTab2, b2, "btn_Export2", QStringLiteral("导出"));
    btn_Exit2 = addButton(cxTab2, b2, "btn_Exit2", QStringLiteral("退出"));
    b2->addStretch();
    v2->addLayout(b2);

    // These become the fourth and fifth pages, so CommissionSummary and CommissionDetail, which
    // showCommissionView passes to showPage, must equal those indices.
    Page &bg = addPage("RzPanel_Bg", QStringLiteral("汇总表"), "cxGrid4", Q_Xstj5, kCommissionCols);
    Page &lr = addPage("RzPanel_Lr", QStringLiteral("明细表"), "cxGrid41", Q_Ckjth1, kCommissionDetailCols);
    cxGrid4 = bg.grid, cxGrid41 = lr.grid;
    // Both commission pages search through btnSearch2Click, which reads the radio buttons.
    bg.search = lr.search = [this] { btnSearch2Click(); };

    tabs()->tabBar()->hide(); // after the pages: each new page shows it again
    // The outer bar and the two panels go above the page area in this order, and only one panel is
    // visible at a time.
    m_lay->insertWidget(0, cxPage);
    m_lay->insertWidget(1, cxTab1);
    m_lay->insertWidget(2, cxTab2);
    // The commission panel starts hidden, matching outer index 0.
    cxTab2->hide();

    // ---------------------------------------------------------------- wiring
    // Unbound from its caption: F2 runs the shown page's computation (FormKeyDown).
    unbindKey(Qt::Key_F2);
    connect(cxPage, &QTabBar::currentChanged, this, [this](int i) { showOuter(i); });
    connect(cxPage2, &QTabBar::currentChanged, this, [this](int i) {
        showSalesTab(i);
        // When the user switches the sales view, that view's search runs; during activate() the
        // page is only shown.
        if (!m_activating) search(i);
    });
    // Clicking either radio button shows the chosen commission page and searches it.
    for (QRadioButton *r : {rBg, rLr}) connect(r, &QRadioButton::clicked, this, [this] { showCommissionView(); });
    // The gift check reruns the search of whichever page is current.
    connect(chkZp, &QCheckBox::clicked, this, [this] { search(currentPageIndex()); });
    connect(btnSearch1, &QPushButton::clicked, this, [this] { btnSearch1Click(); });
    connect(btn_Search1, &QPushButton::clicked, this, &TF_Ywyxstj::btn_Search1Click);
    connect(btn_ChaKan, &QPushButton::clicked, this, &TF_Ywyxstj::btn_ChaKanClick);
    connect(btn_Prin, &QPushButton::clicked, this, &TF_Ywyxstj::btn_PrinClick);
    connect(btn_Export, &QPushButton::clicked, this, &TF_Ywyxstj::btn_ExportClick);
    connect(btnSearch2, &QPushButton::clicked, this, [this] { btnSearch2Click(); });
    connect(btn_ChaKan2, &QPushButton::clicked, this, &TF_Ywyxstj::btn_ChaKan2Click);
    connect(btn_Prin2, &QPushButton::clicked, this, &TF_Ywyxstj::btn_Prin2Click);
    connect(btn_Export2, &QPushButton::clicked, this, &TF_Ywyxstj::btn_Export2Click);
    for (QPushButton *b : {btn_Exit, btn_Exit2}) connect(b, &QPushButton::clicked, this, &QDialog::reject);
    // A row chosen by click or key (or a list opened) loads its lines.
    connect(&Q_Xstj, &Dataset::currentChanged, this, [this](int) { setYwyDetailList(); });
    connect(&Q_Xstj2, &Dataset::currentChanged, this, [this](int) { setYwyDetailList2(); });
    // A double click on a document row previews it as the view button does.
    connect(cxGrid1, &DataGrid::rowDoubleClicked, this, [this](int) { btn_ChaKanClick(); });
    // A right click exports the grid it was made on.
    actExportLines = cxGrid21->popupMenu()->addAction(QStringLiteral("导出为Excel(&E)"), this, [this] { exportGrid(cxGrid21, false); });
    actExportCommission =
        cxGrid4->popupMenu()->addAction(QStringLiteral("导出为Excel(&E)"), this, [this] { exportGrid(cxGrid4, false); });
}

// ---------------------------------------------------------------- the frame

void TF_Ywyxstj::activate()
{
    // Set first, so the tab changes made below start no searches; activated() clears it.
    m_activating = true;
    // Only the customer from the dialog's choice is forgotten on activation; its warehouse and
    // document type are kept.
    choice.customer.clear();
    choice.customerName.clear();
    lblDj->clear();
    lblSp->clear();
    period1.resetToThisMonth();
    period2.resetToThisMonth();
    fillUserCombo(*comUser, QStringLiteral("u_xs"), QStringLiteral("所有员工"));
    // A salesman name handed in through m_passValue selects that entry when the list holds it;
    // otherwise the first entry, or none when the list is empty.
    const int handed = m_passValue.isEmpty() ? -1 : comUser->indexOfText(m_passValue);
    comUser->setCurrentIndex(handed >= 0 ? handed : (comUser->count() ? 0 : -1));
    cxPage->setCurrentIndex(0);
    // setCurrentIndex emits only on a change, so showOuter and showSalesTab are also called
    // directly to reach the same state either way.
    cxPage2->setCurrentIndex(Documents);
    showOuter(0);
    tkey->clear();
    showSalesTab(Documents);
    // btn_PrinClick checks this same enabled state, so printing needs both price rights.
    btn_Prin->setEnabled(showJj && showSj);
}

void TF_Ywyxstj::applyRules()
{
    // The two lines grids are not page grids, so their column rights are applied here explicitly.
    applyColumnRights(cxGrid11, kDocLineCols);
    applyColumnRights(cxGrid21, kGoodsLineCols);
    // The tax columns: the tax setting, and only for who may see sales prices.
    const bool tax = isTrue(csHs) && showSj;
    for (DataGrid *g : {cxGrid11, cxGrid2, cxGrid21, cxGrid3})
        for (const char *f : kTaxFields)
            if (g->column(QLatin1String(f))) g->setColumnVisible(QLatin1String(f), tax);
}

void TF_Ywyxstj::activated()
{
    m_activating = false;
    // A handed salesman name therefore applies to one activation only.
    m_passValue.clear();
}

void TF_Ywyxstj::FormClose()
{
    QueryForm::FormClose();
    Q_Xstj1.close();
    // The two lines datasets are closed after the base close.
    Q_Xstj3.close();
}

void TF_Ywyxstj::resizeEvent(QResizeEvent *e)
{
    QueryForm::resizeEvent(e);
    const int h = e->size().height();
    // Up to 650 pixels each lines panel is 245 high; above that it takes (h-260)/2-30, so 900
    // gives 290.
    const int panel = h <= 650 ? 245 : (h - 260) / 2 - 30;
    for (QWidget *w : {RzPanel_Dj, RzPanel_Sp}) w->setFixedHeight(panel);
}

void TF_Ywyxstj::showOuter(int index)
{
    const bool sales = index == 0;
    cxTab1->setVisible(sales);
    cxTab2->setVisible(!sales);
    // Back on the sales panel the current view is shown again and, outside activation, its
    // statistics run.
    if (sales) {
        showSalesTab(cxPage2->currentIndex());
        if (!m_activating) btnSearch1Click();
        return;
    }
    // Showing the commission page: the salesmen again, the summary, a computation.
    {
        // The salesman list is refilled and the summary chosen under a Hold, and the one search
        // follows in showCommissionView.
        Hold hold(this);
        fillUserCombo(*comUser1, QStringLiteral("u_xs"), QStringLiteral("所有员工"));
        comUser1->setCurrentIndex(comUser1->count() ? 0 : -1);
        rBg->setChecked(true);
    }
    showCommissionView();
}

void TF_Ywyxstj::showSalesTab(int tab)
{
    // The key box and its caption show only on the goods-detail view, though filter() reads the
    // box for every view.
    tkey->setVisible(tab == GoodsDetail);
    lblKey->setVisible(tab == GoodsDetail);
    // The page change happens under a Hold, and callers decide whether to search.
    Hold hold(this);
    showPage(tab);
}

void TF_Ywyxstj::showCommissionView()
{
    // The detail radio selects the detail page; anything else selects the summary.
    const int view = rLr->isChecked() ? CommissionDetail : CommissionSummary;
    {
        Hold hold(this);
        showPage(view);
    }
    // The search runs after the Hold has ended.
    search(view);
}

// ---------------------------------------------------------------- 业务员销售明细

SalesmanSalesFilter TF_Ywyxstj::filter() const
{
    SalesmanSalesFilter f;
    const DateRange r = period1.range();
    f.from = r.from;
    f.until = r.endExclusive();
    // A key of -1 leaves the salesman out; otherwise the filter matches by the shown name, while
    // the commission query uses the key.
    if (comUser->currentKey() != QLatin1String("-1")) f.salesmanName = comUser->currentText();
    // Customer, warehouse and document type come from the last confirmed dialog choice.
    f.customer = choice.customer;
    f.warehouseName = choice.warehouseName;
    f.docType = choice.docType;
    f.key = tkey->text();
    return f;
}

void TF_Ywyxstj::btnSearch1Click()
{
    const SalesmanSalesFilter f = filter();
    // Any index other than the first two runs the goods-detail statement.
    switch (cxPage2->currentIndex()) {
    case Documents: {
        const BoundSql b = salesmanDocumentsSql(f);
        Q_Xstj.open(b.sql, b.params);
        // Only the document view moves the focus to its grid.
        cxGrid1->view()->setFocus();
        break;
    }
    case GoodsSummary: {
        const BoundSql b = salesmanGoodsSummarySql(f);
        Q_Xstj2.open(b.sql, b.params);
        break;
    }
    default: {
        const BoundSql b = salesmanGoodsDetailSql(f);
        Q_Xstj4.open(b.sql, b.params);
    }
    }
}

void TF_Ywyxstj::setYwyDetailList()
{
    lblDj->clear();
    // With no rows or no current row the lines close, and the label has already been cleared
    // above.
    if (Q_Xstj.isEmpty() || Q_Xstj.currentRow() < 0) {
        Q_Xstj1.close();
        return;
    }
    // The label joins number, salesman and customer with two spaces between each.
    lblDj->setText(Q_Xstj.text(QStringLiteral("djh")) + QStringLiteral("  ") + Q_Xstj.text(QStringLiteral("uname")) +
                   QStringLiteral("  ") + Q_Xstj.text(QStringLiteral("khname")));
    const BoundSql b = salesmanDocumentLinesSql(Q_Xstj.text(QStringLiteral("djh")));
    Q_Xstj1.open(b.sql, b.params);
}

void TF_Ywyxstj::setYwyDetailList2()
{
    lblSp->clear();
    if (Q_Xstj2.isEmpty() || Q_Xstj2.currentRow() < 0) {
        Q_Xstj3.close();
        return;
    }
    lblSp->setText(Q_Xstj2.text(QStringLiteral("g_name")));
    // The goods lines reuse filter(), so they keep the summary's period, salesman and dialog
    // choice, narrowed to the current g_sn.
    const BoundSql b = salesmanGoodsLinesSql(filter(), Q_Xstj2.text(QStringLiteral("g_sn")));
    Q_Xstj3.open(b.sql, b.params);
}

void TF_Ywyxstj::btn_Search1Click()
{
    const int tab = cxPage2->currentIndex();
    // The goods-summary view ignores this button.
    if (tab != Documents && tab != GoodsDetail) return;
    // The dialog's choice replaces the filters only when confirmed.
    const std::optional<SalesmanSalesChoice> c = TF_Ywyxstj_Cx::ask(this);
    if (!c) return;
    // A confirmed choice replaces the whole previous one, then the statistics run again.
    choice = *c;
    btnSearch1Click();
}

void TF_Ywyxstj::btn_ChaKanClick()
{
    QString djh;
    // The goods-summary view takes the number from its lines panel's current row, since the
    // summary rows carry no document number.
    switch (cxPage2->currentIndex()) {
    case Documents:
        if (Q_Xstj.isActive() && Q_Xstj.currentRow() >= 0) djh = Q_Xstj.text(QStringLiteral("djh"));
        break;
    case GoodsSummary:
        if (Q_Xstj3.isActive() && Q_Xstj3.currentRow() >= 0) djh = Q_Xstj3.text(QStringLiteral("gl_djh"));
        break;
    default:
        if (Q_Xstj4.isActive() && Q_Xstj4.currentRow() >= 0) djh = Q_Xstj4.text(QStringLiteral("gl_djh"));
    }
    // An empty number fails previewable, so nothing opens when no row is chosen.
    if (previewable(djh)) previewStoredDocument(djh, this);
}

void TF_Ywyxstj::btn_PrinClick()
{
    // A disabled button does nothing, even when this is called directly.
    if (!btn_Prin->isEnabled()) return;
    // Both tables are indexed by the inner bar's index, 0 to 2.
    static const char *const names[] = {"ywyxsdjb", "ywyxshzb", "ywyxsmxb"};
    static const char *const titles[] = {"销售明细单据表", "商品销售汇总表", "商品销售明细表"};
    const int tab = cxPage2->currentIndex();
    DataGrid *grid = tab == Documents ? cxGrid1 : tab == GoodsSummary ? cxGrid2 : cxGrid3;
    // An empty grid prints nothing.
    if (grid->rowCount() == 0) return;
    // Document rows are sorted by salesman before printing.
    if (tab == Documents) cxGrid1->sortBy(QStringLiteral("uname"));
    const QString name = QLatin1String(names[tab]);
    ListPrint p;
    p.templateFile = name + QStringLiteral(".fr3");
    p.datasets = {{name, grid}};
    p.period = &period1;
    // With the all-employees entry chosen, the title reads 所有员工销售明细单据表.
    p.title = comUser->currentText() + QString::fromUtf8(titles[tab]);
    printList(p);
}

void TF_Ywyxstj::btn_ExportClick()
{
    const int tab = cxPage2->currentIndex();
    exportGrid(tab == Documents ? cxGrid1 : tab == GoodsSummary ? cxGrid2 : cxGrid3, false);
}

// ---------------------------------------------------------------- 业务员业绩统计

void TF_Ywyxstj::btnSearch2Click()
{
    CommissionQuery q;
    const DateRange r = period2.range();
    q.from = r.from;
    q.until = r.endExclusive();
    // The commission query filters by the salesman's key.
    if (comUser1->currentKey() != QLatin1String("-1")) q.salesman = comUser1->currentKey();
    // Clamped to the six items, so an empty selection (-1) becomes 0, all categories.
    q.kinds = CommissionKinds(qBound(0, comTcfs->currentIndex(), 5));
    q.giftsExcluded = chkZp->isChecked();
    // Only the dataset of the chosen view is opened.
    if (rLr->isChecked()) {
        const BoundSql b = commissionDetailSql(q);
        Q_Ckjth1.open(b.sql, b.params);
    } else {
        const BoundSql b = commissionSummarySql(q);
        Q_Xstj5.open(b.sql, b.params);
    }
}

void TF_Ywyxstj::btn_ChaKan2Click()
{
    // To the document list; showing the first page runs its statistics once.
    {
        // Blocked so the inner switch starts no search of its own.
        const QSignalBlocker block(cxPage2);
        cxPage2->setCurrentIndex(Documents);
    }
    // The button sits on the commission panel, where the outer index is 1, so this change emits
    // and reaches showOuter(0).
    cxPage->setCurrentIndex(0);
}

void TF_Ywyxstj::btn_Prin2Click()
{
    const bool detail = rLr->isChecked();
    // The detail view prints ywylrtc with cxGrid41 and the summary prints ywyxstc with cxGrid4,
    // both over period2.
    const QString name = detail ? QStringLiteral("ywylrtc") : QStringLiteral("ywyxstc");
    ListPrint p;
    p.templateFile = name + QStringLiteral(".fr3");
    p.datasets = {{name, detail ? cxGrid41 : cxGrid4}};
    p.period = &period2;
    printList(p);
}

// The export follows the radio button, as printing does.
void TF_Ywyxstj::btn_Export2Click() { exportGrid(rLr->isChecked() ? cxGrid41 : cxGrid4, false); }
