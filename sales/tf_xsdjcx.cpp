/*
 * The sales return query form. spec() configures the shared paired-query base, the constructor
 * adds profit and customer columns to the documents and line grids, and a daily chart page with a
 * goods panel becomes one of the query tab's views. searchChart opens qChart from the current
 * filter and reloads the goods list. setChartValue redraws from qChart whenever the content or
 * style changes, and takeChartGoods reopens qChart for one product. The kind filter and the
 * showing flag live in the file-level g_memory, which every instance shares, so the return form
 * can ask whether a query is already open.
 */
#include "sales/tf_xsdjcx.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "sales/sales_returns.h"
#include "sales/tf_xsth_search.h"
#include "ui/data_grid.h"
#include "ui/doc_form/query_tab.h"
#include "ui/query_form/query_chart.h"
#include "ui/query_form/query_columns.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The kind filter lasts while the program runs; the advanced filter only
// until the next opening.
PairQueryMemory g_memory;

// The format used to pass the query tab's two dates to productChartSql in takeChartGoods.
const QString kDate = QStringLiteral("yyyy-MM-dd");

// What the documents table shows beyond the kit's columns.
const QueryColumn kDocExtra[] = {
    {"ls_yffs", "付费方式", 70},
    {"ls_lr", "毛利", 80, ColFormat::Amount, ColFooter::Sum, nullptr, ColRight::BothPrices},
};
// What the line detail shows beyond the kit's columns.
const QueryColumn kLineExtra[] = {
    {"lr", "毛利", 80, ColFormat::Amount, ColFooter::Sum, nullptr, ColRight::BothPrices},
    {"lrl", "毛利率", 60, ColFormat::Rate, ColFooter::None, nullptr, ColRight::BothPrices},
    {"gl_djh2", "原始单号", 100},
    {"gl_note", "单据备注", 120},
    {"kh_lxr", "客户联系人", 80},
    {"kh_address", "客户地址", 140},
    {"kh_tele", "联系电话", 90},
};
// The chart's goods list.
const QueryColumn kGoodsCols[] = {
    {"g_sn", "商品编号", 90, ColFormat::Text, ColFooter::Count, "记录数："},
    {"g_name", "商品名称", 160},
    {"gc_name", "商品类别", 80},
    {"dw_name", "单位", 50},
    {"gg_name", "规格型号", 80},
    {"color_name", "注册证号", 100},
    {"g_bz", "备注", 100},
};
// The chart's contents: caption and value column.
const struct {
    // The order matches the combo items added in the constructor, so setChartValue uses the combo
    // index to pick the value column. For example, index 1, "销售总金额", draws column xsje.
    const char *caption, *field;
} kContents[] = {{"销售总数量", "xssl"}, {"销售总金额", "xsje"}, {"销售总毛利", "xslr"}};

// A new spec is built for each form, but it always points at the single g_memory, so the kind
// filter and showing flag carry over between openings and between instances.
PairQuerySpec spec()
{
    PairQuerySpec s;
    s.pair = &squery::pair();
    s.memory = &g_memory;
    s.objectName = "F_Xsdjcx";
    s.title = "销售退货查询";
    s.width = 1100;
    s.height = 680;
    s.documentsTitle = QStringLiteral("销售退货单据表");
    s.lists[0] = QStringLiteral("xsdjcxdjb");
    s.lists[1] = QStringLiteral("xsdjcxhzb");
    s.lists[2] = QStringLiteral("xsthmxb");
    s.exportMenus[0] = QStringLiteral("单据表(&Y)");
    s.exportMenus[1] = QStringLiteral("单据的详细信息(&Z)");
    s.exportMenus[2] = QStringLiteral("汇总表(&Y)");
    s.exportMenus[3] = QStringLiteral("单据明细表(&Z)");
    s.filterCaptions[0] = QStringLiteral("所有单据(&W)");
    s.filterCaptions[1] = QStringLiteral("销售单(&X)");
    s.filterCaptions[2] = QStringLiteral("退货单(&Y)");
    s.filterCaptions[3] = QStringLiteral("欠款单据查询(&Z)");
    s.keepType = true;
    s.partnerBox = false;
    s.cancelViewRefusal = QStringLiteral("取消审核操作只能在“单据表”进行。");
    s.module = "xsgl";
    s.cancelRights = {11, 12, 16};
    s.payCaption = QStringLiteral("销售收款");
    s.payPopup = QStringLiteral("单据收款(&Y)");
    s.payWrongView = QStringLiteral("收款只能在“单据表”进行！");
    s.payForm = QStringLiteral("TF_Yskgl_Sk");
    // The receipt is offered only when the csZerocost setting is true and the user holds right 2
    // of "wlzk".
    s.payAllowed = [] { return isTrue(csZerocost) && hasRight(QStringLiteral("wlzk"), 2); };
    s.payRefusal = squery::receiptRefusal;
    s.modiForm = QStringLiteral("TF_ModiDateXs");
    s.wholeRefusal = squery::wholeReturnRefusal;
    // This is the same lookup that TF_Xsth::loadWholeReturn uses, so a sale found here can be
    // loaded there.
    s.wholeFound = [](const QString &no) { return sreturn::wholeSource(no).found; };
    s.wholeFromLines = true;
    s.search = [](QWidget *parent) { return TF_Xsth_Search::ask(parent); };
    return s;
}
} // namespace

// spec() is evaluated before the base constructor runs, so query and its grids already exist when
// the body adds columns.
TF_Xsdjcx::TF_Xsdjcx(QWidget *parent) : DocPairQueryForm(spec(), parent)
{
    applyFontSize();
    // The documents table: the sales words and the columns of both kinds.
    DataGrid *docGrid = query->cxGrid1View;
    // Each column is renamed only when it exists. column() returns null otherwise, and the if
    // skips that column.
    const std::pair<const char *, const char *> captions[] = {{"yfje", "应收金额"}, {"sfje", "实收金额"}, {"hkje", "回款金额"}};
    for (const auto &c : captions)
        if (GridColumn *col = docGrid->column(QLatin1String(c.first))) col->caption = QString::fromUtf8(c.second);
    addQueryColumns(docGrid, kDocExtra);
    addQueryColumns(query->cxGrid35View, kLineExtra);

    // The daily chart.
    auto *chartPage = new QWidget;
    auto *cl = new QVBoxLayout(chartPage);
    cl->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("统计内容："), chartPage));
    comContent = new QComboBox(chartPage);
    comContent->setObjectName(QStringLiteral("comContent"));
    for (const auto &c : kContents) comContent->addItem(QString::fromUtf8(c.caption));
    row->addWidget(comContent);
    rBar = new QRadioButton(QStringLiteral("以柱形图显示"), chartPage);
    rBar->setObjectName(QStringLiteral("rBar"));
    rLine = new QRadioButton(QStringLiteral("以曲线图显示"), chartPage);
    rLine->setObjectName(QStringLiteral("rLine"));
    rBar->setChecked(true);
    row->addWidget(rBar);
    row->addWidget(rLine);
    row->addWidget(new QLabel(QStringLiteral("商品："), chartPage));
    tTjtKey = lineEdit(chartPage, "tTjtKey");
    dropTypedChars(tTjtKey);
    row->addWidget(tTjtKey);
    btnGoods = new QToolButton(chartPage);
    btnGoods->setObjectName(QStringLiteral("btnGoods"));
    btnGoods->setText(QStringLiteral("..."));
    row->addWidget(btnGoods);
    row->addStretch();
    cl->addLayout(row);
    DBChart_Tjh = new QueryChart(chartPage);
    DBChart_Tjh->setObjectName(QStringLiteral("DBChart_Tjh"));
    cl->addWidget(DBChart_Tjh, 1);
    RzPanel_Goods = new QWidget(chartPage);
    RzPanel_Goods->setObjectName(QStringLiteral("RzPanel_Goods"));
    auto *gl = new QVBoxLayout(RzPanel_Goods);
    cxGrid6View = new DataGrid(RzPanel_Goods);
    cxGrid6View->setObjectName(QStringLiteral("cxGrid6View"));
    cxGrid6View->setDataset(&qGoodsCX);
    addQueryColumns(cxGrid6View, kGoodsCols);
    gl->addWidget(cxGrid6View);
    auto *gb = new QHBoxLayout;
    gb->addStretch();
    btnGoodsOK = addButton(RzPanel_Goods, gb, "btnGoodsOK", QStringLiteral("确定(F5)"));
    btnGoodsExit = addButton(RzPanel_Goods, gb, "btnGoodsExit", QStringLiteral("退出(Esc)"));
    gl->addLayout(gb);
    RzPanel_Goods->hide();
    cl->addWidget(RzPanel_Goods, 1);
    // The chart page becomes a view of the query tab, with searchChart as its callback.
    btnView4 = query->addOwnView("btnView4", QStringLiteral("日销售统计图"), chartPage, [this] { searchChart(); });
    connect(comContent, &QComboBox::currentIndexChanged, this, &TF_Xsdjcx::setChartValue);
    // rLine needs no connection of its own: both radio buttons share chartPage as parent, so
    // auto-exclusivity toggles rBar whenever rLine changes.
    connect(rBar, &QRadioButton::toggled, this, &TF_Xsdjcx::setChartValue);
    // textEdited fires only for user typing, so the setText in takeChartGoods and the clear in
    // searchChart do not reopen the panel. The key is trimmed and upper-cased, so " ab " keeps
    // rows whose g_jm, g_name or g_sn contain "AB". An empty key removes the filter.
    connect(tTjtKey, &QLineEdit::textEdited, this, [this](const QString &key) {
        openGoodsPanel();
        const QString k = key.trimmed().toUpper();
        cxGrid6View->setFilter(k.isEmpty() ? RowFilter() : RowFilter::containsAny({QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn")}, k));
    });
    connect(btnGoods, &QToolButton::clicked, this, &TF_Xsdjcx::openGoodsPanel);
    connect(btnGoodsOK, &QPushButton::clicked, this, &TF_Xsdjcx::takeChartGoods);
    connect(cxGrid6View, &DataGrid::rowDoubleClicked, this, [this](int) { takeChartGoods(); });
    connect(btnGoodsExit, &QPushButton::clicked, RzPanel_Goods, &QWidget::hide);

    // The sort is redone in SQL rather than in the grid: the clicked field and direction are
    // remembered, and the list is reopened in that order. If the grid reports no sort field,
    // nothing happens.
    connect(cxGrid6View->view()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] {
        const QString field = cxGrid6View->sortField();
        if (!field.isEmpty()) sortChartGoods(field, cxGrid6View->rows()->sortFieldOrder() == Qt::DescendingOrder);
    });
}

TF_Xsdjcx::~TF_Xsdjcx() = default;

QString TF_Xsdjcx::type() { return g_memory.type; }

void TF_Xsdjcx::resetType() { g_memory.type.clear(); }

// The blockers keep these resets from firing setChartValue and the base's combo handlers while the
// form is put back to its first entries and bar style.
void TF_Xsdjcx::resetOwn()
{
    const QSignalBlocker b1(comContent), b2(rBar), b3(rLine), b4(comRq), b5(comSort);
    comContent->setCurrentIndex(0);
    rBar->setChecked(true);
    comRq->setCurrentIndex(0);
    comSort->setCurrentIndex(0);
    RzPanel_Goods->hide();
}

// Column rights are applied first, then the settings csKddy, csHt and csYsdh hide the
// payment-method, ht_sn and original-number columns. This second step can hide a column the rights
// left visible.
void TF_Xsdjcx::applyOwnRights()
{
    DataGrid *docGrid = query->cxGrid1View;
    applyColumnRights(docGrid, kDocExtra);
    applyColumnRights(query->cxGrid35View, kLineExtra);
    docGrid->setColumnVisible(QStringLiteral("ls_yffs"), isTrue(csKddy));
    docGrid->setColumnVisible(QStringLiteral("ht_sn"), isTrue(csHt));
    query->cxGrid35View->setColumnVisible(QStringLiteral("gl_djh2"), isTrue(csYsdh));
    // btn_Prin3 stays disabled unless both showJj and showSj are set.
    query->btn_Prin3->setEnabled(showJj && showSj);
}

// The base closes first, then every dataset this form or its query tab opened, so the next opening
// reads everything again.
void TF_Xsdjcx::FormClose()
{
    DocPairQueryForm::FormClose();
    qChart.close();
    qGoodsCX.close();
    query->qGhsDJ.close();
    query->qJhsp2.close();
    query->qGoodsHZ.close();
    query->qGoodsList.close();
}

// While the goods panel is open, F5 takes the current product and Esc hides the panel. The key is
// set to 0 and the method returns, so HvForm's handler never sees it.
void TF_Xsdjcx::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (RzPanel_Goods->isVisible() && (key == Qt::Key_F5 || key == Qt::Key_Escape)) {
        if (key == Qt::Key_F5)
            takeChartGoods();
        else
            RzPanel_Goods->hide();
        key = 0;
        return;
    }
    HvForm::FormKeyDown(key, shift);
}

// ---------------------------------------------------------------- chart

void TF_Xsdjcx::searchChart()
{
    // chartSql fills ps with the parameters of the current filter. The product key is cleared
    // because the chart now shows daily sums, not one product.
    Params ps;
    qChart.open(squery::chartSql(filter(), ps), ps);
    tTjtKey->clear();
    DBChart_Tjh->setTitle(QStringLiteral("日销售统计图"));
    setChartValue();
    // The goods list is reopened in the order last chosen by a header click.
    qGoodsCX.open(squery::chartGoodsSql(m_goodsOrderField, m_goodsDescending));
}

void TF_Xsdjcx::setChartValue()
{
    // The clamp keeps the index within kContents' three entries, including -1 when the combo has
    // no selection. The style and axis title are set even when there is no data.
    const int i = std::clamp(comContent->currentIndex(), 0, 2);
    DBChart_Tjh->setKind(rLine->isChecked() ? QueryChart::Kind::Line : QueryChart::Kind::Bar);
    DBChart_Tjh->setAxisTitle(comContent->currentText());
    // With qChart closed, for example before the first search, the chart is emptied instead of
    // reading a closed dataset.
    if (!qChart.isActive()) {
        DBChart_Tjh->clear();
        return;
    }
    DBChart_Tjh->setPoints(qChart.result(), QStringLiteral("ls_xsrq"), QLatin1String(kContents[i].field));
}

void TF_Xsdjcx::openGoodsPanel()
{
    // The list is opened only on first use. Once active, it keeps its rows, sort and current row.
    if (!qGoodsCX.isActive()) qGoodsCX.open(squery::chartGoodsSql(m_goodsOrderField, m_goodsDescending));
    RzPanel_Goods->show();
}

void TF_Xsdjcx::sortChartGoods(const QString &field, bool descending)
{
    m_goodsOrderField = field;
    m_goodsDescending = descending;
    // The current g_sn is kept so the same product is located again after the reopen. With no
    // current row, the empty string skips the locate.
    const QString gSn = qGoodsCX.isActive() && qGoodsCX.currentRow() >= 0 ? qGoodsCX.text(QStringLiteral("g_sn")) : QString();
    qGoodsCX.open(squery::chartGoodsSql(field, descending));
    if (!gSn.isEmpty()) qGoodsCX.locate(QStringLiteral("g_sn"), gSn);
}

void TF_Xsdjcx::takeChartGoods()
{
    // Without a current row there is no product to chart, so OK, F5 or a double click do nothing.
    if (qGoodsCX.isEmpty() || qGoodsCX.currentRow() < 0) return;
    const QString gSn = qGoodsCX.text(QStringLiteral("g_sn"));
    const QString name = qGoodsCX.text(QStringLiteral("g_name"));
    tTjtKey->setText(name);
    RzPanel_Goods->hide();
    Params ps;
    // The product chart covers the query tab's two dates, formatted with kDate, not the full
    // current filter that searchChart uses.
    qChart.open(squery::productChartSql(gSn, query->tdate1->date().toString(kDate), query->tdate2->date().toString(kDate), ps), ps);
    DBChart_Tjh->setTitle(name);
    setChartValue();
}

// ---------------------------------------------------------------- the return form's picker

std::optional<QString> TF_Xsdjcx::pickWholeReturn(QWidget *parent)
{
    // Each call builds a new modal form on the stack. wholeReturn() is read after showModal
    // returns, and the form is destroyed on return.
    TF_Xsdjcx dlg(parent);
    dlg.showModal();
    return dlg.wholeReturn();
}

// Reads the showing flag kept in g_memory. TF_Xsth::btnZdthClick uses it to refuse a second query.
bool TF_Xsdjcx::isShowing() { return g_memory.showing; }
