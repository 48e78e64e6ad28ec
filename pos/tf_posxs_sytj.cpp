/*
 * One page with two views chosen by the radio buttons. The detail view fills Q_Nzjs into
 * cxGrid2View. The summary view fills per-cashier sums into Q_Possytj, with the current cashier's
 * bills in Q_Possytj1, shown in a side panel. The period runs to the second by joining each date
 * edit with its time edit, and the cashier filter is empty for all cashiers. View bill, print and
 * export always act on whichever view is showing.
 */
#include "pos/tf_posxs_sytj.h"
#include "base/clock.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/para.h"
#include "pos/takings.h"
#include "printing/pos_print.h"
#include "printing/report.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
using F = ColFormat;
using S = ColFooter;
using R = ColRight;
const QueryColumn kDetail[] = {
    {"pos_xsrq", "销售时间", 140, F::Text, S::Count, "记录数："},
    {"gl_djh", "单据号", 120},
    {"hy_bh", "会员卡号", 90},
    {"hy_name", "会员姓名", 80},
    {"g_sn", "商品编号", 90},
    {"g_name", "商品名称", 160},
    {"dw_name", "单位", 50},
    {"gg_name", "规格型号", 90},
    {"pos_dj", "单价", 80, F::Amount, S::None, nullptr, R::SalesPrice},
    {"pos_cbj", "成本价", 80, F::Amount, S::None, nullptr, R::PurchasePrice},
    {"pos_dzl", "打折率", 60, F::Rate},
    {"pos_sl", "数量", 70, F::Quantity, S::Sum},
    {"pos_zcb", "总成本", 90, F::Amount, S::Sum, nullptr, R::PurchasePrice},
    {"pos_zje", "总金额", 90, F::Amount, S::Sum, nullptr, R::SalesPrice},
    {"lr", "毛利", 90, F::Amount, S::Sum, nullptr, R::PurchasePrice},
    {"a_name", "收银员", 80},
    {"u_name", "导购", 80},
    {"pos_zsl", "pos_zsl", 60, F::Text, S::None, nullptr, R::Always, true},
    {"g_sptm", "g_sptm", 60, F::Text, S::None, nullptr, R::Always, true},
    {"pos_zhje", "pos_zhje", 60, F::Text, S::None, nullptr, R::Always, true},
    {"t_ph", "t_ph", 60, F::Text, S::None, nullptr, R::Always, true},
    {"t_yxq", "t_yxq", 60, F::Text, S::None, nullptr, R::Always, true},
    {"hy_sn", "hy_sn", 60, F::Text, S::None, nullptr, R::Always, true},
};
// Per-cashier sums; moving the current row here reloads the bills grid below.
const QueryColumn kSummary[] = {
    {"sn", "收银员编号", 90, F::Text, S::Count, "记录数："},
    {"a_name", "收银员名称", 100},
    {"yfje", "应收金额", 100, F::Amount, S::Sum},
    {"sfje", "实收金额", 100, F::Amount, S::Sum},
};
const QueryColumn kBills[] = {
    {"gl_djh", "单据号", 120, F::Text, S::Count, "记录数："},
    {"pos_xsrq", "开单日期", 140},
    {"pos_yfje", "应收金额", 80, F::Amount, S::Sum},
    {"pos_sfje", "实收金额", 80, F::Amount, S::Sum},
    {"pos_mlje", "抹零金额", 80, F::Amount, S::Sum},
    {"pos_xj", "现金", 80, F::Amount, S::Sum},
    {"pos_czk", "储值卡", 80, F::Amount, S::Sum},
    {"pos_yhk", "银行卡", 80, F::Amount, S::Sum},
    {"pos_djq", "代金券", 80, F::Amount, S::Sum},
    {"pos_wxje", "微信", 80, F::Amount, S::Sum},
    {"pos_zfbje", "支付宝", 80, F::Amount, S::Sum},
    {"pos_zlje", "找零金额", 80, F::Amount, S::Sum},
    {"pos_note", "备注", 120},
    {"hy_bh", "会员卡号", 90},
};
// Both the combo's first entry and the text cashier() compares against to mean no cashier filter.
const QString kAll = QStringLiteral("所有收银员");

QTimeEdit *timeEdit(QWidget *parent, const char *name)
{
    auto *t = new QTimeEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return t;
}
} // namespace

TF_Posxs_Sytj::TF_Posxs_Sytj(QWidget *parent) : QueryForm(parent)
{
    setObjectName(QStringLiteral("F_Posxs_Sytj"));
    setWindowTitle(QStringLiteral("收银员收银统计"));
    resize(1100, 650);
    Page &p = addPage("cxTab1", QStringLiteral("收银员收银统计"), "cxGrid2View", Q_Nzjs, kDetail);
    cxGrid2View = p.grid;
    period = addPeriod(p, "tdate1", "tdate2", "btnMenu", QStringLiteral("查询时间："));
    ttime1 = timeEdit(p.widget, "ttime1");
    ttime2 = timeEdit(p.widget, "ttime2");
    // Each time edit is placed right after its date edit, so the row reads date, time, date, time.
    p.filters->insertWidget(p.filters->indexOf(period.from) + 1, ttime1);
    p.filters->insertWidget(p.filters->indexOf(period.to) + 1, ttime2);
    p.filters->addWidget(new QLabel(QStringLiteral("收银员："), p.widget));
    comAdmin = new KeyedCombo(p.widget);
    comAdmin->setObjectName(QStringLiteral("comAdmin"));
    comAdmin->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    p.filters->addWidget(comAdmin);
    rMxb = new QRadioButton(QStringLiteral("明细表"), p.widget);
    rMxb->setObjectName(QStringLiteral("rMxb"));
    rHzb = new QRadioButton(QStringLiteral("汇总表"), p.widget);
    rHzb->setObjectName(QStringLiteral("rHzb"));
    rMxb->setChecked(true);
    p.filters->addWidget(rMxb);
    p.filters->addWidget(rHzb);
    p.filters->addStretch();
    addPageButton(p, "btnSearch", QStringLiteral("查询(F2)"), [this] { btnSearchClick(); });
    addPageButton(p, "btn_ChaKan", QStringLiteral("查看单据"), [this] { btn_ChaKanClick(); });
    addPageButton(p, "btn_Prin", QStringLiteral("打印"), [this] { btn_PrinClick(); });
    addPageButton(p, "btn_Export", QStringLiteral("导出"), [this] { btn_ExportClick(); });
    addPageButton(p, "btnExit", QStringLiteral("退出"), [this] { reject(); });
    p.search = [this] { btnSearchClick(); };

    // The summary per cashier with the chosen cashier's bills below it.
    summaryPanel = new QWidget;
    summaryPanel->setObjectName(QStringLiteral("summaryPanel"));
    auto *sl = new QVBoxLayout(summaryPanel);
    cxGridView = new DataGrid(summaryPanel);
    cxGridView->setObjectName(QStringLiteral("cxGridView"));
    cxGridView->setDataset(&Q_Possytj);
    addQueryColumns(cxGridView, kSummary);
    sl->addWidget(cxGridView, 1);
    lMsg = new QLabel(summaryPanel);
    lMsg->setObjectName(QStringLiteral("lMsg"));
    sl->addWidget(lMsg);
    cxGrid12View = new DataGrid(summaryPanel);
    cxGrid12View->setObjectName(QStringLiteral("cxGrid12View"));
    cxGrid12View->setDataset(&Q_Possytj1);
    addQueryColumns(cxGrid12View, kBills);
    sl->addWidget(cxGrid12View, 1);
    setSidePane(p, summaryPanel);

    // Any change of summary row reloads that cashier's bills.
    connect(cxGridView, &DataGrid::currentRowChanged, this, [this](int) { setSyyDetail(); });
    connect(cxGrid2View, &DataGrid::rowDoubleClicked, this, [this](int) { btn_ChaKanClick(); });
    connect(cxGrid12View, &DataGrid::rowDoubleClicked, this, [this](int) { btn_ChaKanClick(); });
    // rMxb's toggled fires on every switch between the two radios. Each switch shows the other
    // view and searches it, unless the form is held.
    connect(rMxb, &QRadioButton::toggled, this, [this](bool) {
        showView();
        if (!held()) btnSearchClick();
    });
}

void TF_Posxs_Sytj::activate()
{
    period.resetToThisMonth();
    // By default the period covers whole days, from 00:00:00 to 23:59:59.
    ttime1->setTime(QTime(0, 0, 0));
    ttime2->setTime(QTime(23, 59, 59));
    lMsg->clear();
    fillAdminCombo(*comAdmin, kAll);
    comAdmin->setCurrentIndex(0);
    rMxb->setChecked(true);
    showView();
}

// The 打折率 column shows only when csJhzk is true.
void TF_Posxs_Sytj::applyRules() { cxGrid2View->setColumnVisible(QStringLiteral("pos_dzl"), isTrue(csJhzk)); }

bool TF_Posxs_Sytj::summaryShown() const { return rHzb->isChecked(); }

void TF_Posxs_Sytj::showView()
{
    cxGrid2View->setVisible(!summaryShown());
    summaryPanel->setVisible(summaryShown());
}

QString TF_Posxs_Sytj::from() const
{
    // Gives "yyyy-MM-dd HH:mm:ss", joining the date and time with one space.
    return period.from->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           ttime1->time().toString(QStringLiteral("HH:mm:ss"));
}

QString TF_Posxs_Sytj::to() const
{
    return period.to->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           ttime2->time().toString(QStringLiteral("HH:mm:ss"));
}

// Matching is by display text; the all-cashiers entry gives an empty string, meaning no filter.
QString TF_Posxs_Sytj::cashier() const { return comAdmin->currentText() == kAll ? QString() : comAdmin->currentText(); }

void TF_Posxs_Sytj::btnSearchClick()
{
    if (summaryShown()) {
        const pos::Query q = pos::takingsSummary(from(), to(), cashier());
        Q_Possytj.open(q.sql, q.params);
        // Moving to the first row, then calling setSyyDetail, loads the first cashier's bills
        // straight after the search.
        Q_Possytj.first();
        setSyyDetail();
    } else {
        const pos::Query q = pos::takingsDetail(from(), to(), cashier());
        Q_Nzjs.open(q.sql, q.params);
    }
}

void TF_Posxs_Sytj::setSyyDetail()
{
    // With no rows or no current row, the bills list is closed and the label cleared.
    if (Q_Possytj.recordCount() == 0 || Q_Possytj.recNo() < 0) {
        Q_Possytj1.close();
        lMsg->clear();
        return;
    }
    // Bills are fetched by the cashier's name from a_name, not by the cashier number.
    const QString name = Q_Possytj.text(QStringLiteral("a_name"));
    lMsg->setText(name);
    const pos::Query q = pos::cashierBills(from(), to(), name);
    Q_Possytj1.open(q.sql, q.params);
}

void TF_Posxs_Sytj::btn_ChaKanClick()
{
    // Reads gl_djh from the bills list in summary view, or from the detail lines otherwise;
    // nothing happens without a current row.
    const Dataset &ds = summaryShown() ? Q_Possytj1 : Q_Nzjs;
    if (ds.recordCount() == 0 || ds.recNo() < 0) return;
    try {
        Report rep;
        printPosXsd(rep, ds.text(QStringLiteral("gl_djh")));
    } catch (const ReportError &e) {
        Msg::info(e.message());
    }
}

void TF_Posxs_Sytj::btn_PrinClick()
{
    // In summary view this prints the per-cashier grid, not the bills below it.
    ListPrint lp;
    if (summaryShown()) {
        lp.templateFile = QStringLiteral("possytj1.fr3");
        lp.datasets = {{QStringLiteral("frxDBDataset2"), cxGridView}};
    } else {
        lp.templateFile = QStringLiteral("possytj2.fr3");
        lp.datasets = {{QStringLiteral("frxDBDataset3"), cxGrid2View}};
    }
    printList(lp);
}

void TF_Posxs_Sytj::btn_ExportClick() { exportGrid(summaryShown() ? cxGridView : cxGrid2View, false); }
