#include "sales/tf_xsdjcx.h"
#include "base/text_safe.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "sales/sales_returns.h"
#include "sales/tf_xsth_search.h"
#include "ui/data_grid.h"
#include "ui/doc_form/doc_tabs.h"
#include "ui/doc_form/query_tab.h"
#include "ui/form_registry.h"
#include "ui/msg_box.h"
#include "ui/query_form/query_chart.h"
#include "ui/query_form/query_columns.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The kind filter lasts while the program runs; the advanced filter only
// until the next opening.
QString g_type;
QString g_ckSn, g_operator, g_classSn;
bool g_showing = false;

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
    const char *caption, *field;
} kContents[] = {{"销售总数量", "xssl"}, {"销售总金额", "xsje"}, {"销售总毛利", "xslr"}};
} // namespace

TF_Xsdjcx::TF_Xsdjcx(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Xsdjcx"));
    setWindowTitle(QStringLiteral("销售退货查询"));
    resize(1100, 680);
    applyFontSize();
    auto *lay = new QVBoxLayout(this);
    query = new DocQueryTab(*docKind(QStringLiteral("XS")), this);
    lay->addWidget(query);
    query->setDocumentsTitle(QStringLiteral("销售退货单据表"));
    query->setListTemplates(QStringLiteral("xsdjcxdjb"), QStringLiteral("xsdjcxhzb"), QStringLiteral("xsthmxb"));
    // One search box for customer, number and note.
    if (query->tGhsname3) query->tGhsname3->hide();
    if (query->partnerButton()) query->partnerButton()->hide();
    for (QLabel *l : query->findChildren<QLabel *>())
        if (l->text() == QStringLiteral("客户：")) l->hide();
    query->tKey3->setObjectName(QStringLiteral("tchkKey"));
    comRq = new QComboBox(this);
    comRq->setObjectName(QStringLiteral("comRq"));
    comRq->addItems({QStringLiteral("开单日期"), QStringLiteral("审核日期")});
    comSort = new QComboBox(this);
    comSort->setObjectName(QStringLiteral("comSort"));
    comSort->addItems({QStringLiteral("倒序"), QStringLiteral("顺序")});
    query->addFilterWidget(comRq);
    query->addFilterWidget(comSort);
    connect(comRq, &QComboBox::currentIndexChanged, query, &DocQueryTab::search);
    connect(comSort, &QComboBox::currentIndexChanged, query, &DocQueryTab::search);

    // The documents table: the sales words and the columns of both kinds.
    DataGrid *docGrid = query->cxGrid1View;
    const std::pair<const char *, const char *> captions[] = {{"yfje", "应收金额"}, {"sfje", "实收金额"}, {"hkje", "回款金额"}};
    for (const auto &c : captions)
        if (GridColumn *col = docGrid->column(QLatin1String(c.first))) col->caption = QString::fromUtf8(c.second);
    addQueryColumns(docGrid, kDocExtra);
    addQueryColumns(query->cxGrid35View, kLineExtra);

    btn_GuoLv = query->addFormButton("btn_GuoLv", QStringLiteral("数据过滤"));
    PopupMenu_Filter = new QMenu(btn_GuoLv);
    PopupMenu_Filter->setObjectName(QStringLiteral("PopupMenu_Filter"));
    const struct {
        const char *caption, *type;
    } types[] = {{"所有单据(&W)", ""}, {"销售单(&X)", "xs"}, {"退货单(&Y)", "xt"}, {"欠款单据查询(&Z)", "qk"}};
    for (const auto &t : types) {
        const QString type = QString::fromLatin1(t.type);
        connect(PopupMenu_Filter->addAction(QString::fromUtf8(t.caption)), &QAction::triggered, this, [this, type] { setType(type); });
    }
    btn_GuoLv->setMenu(PopupMenu_Filter);
    btn_ChaZhao = query->addFormButton("btn_ChaZhao", QStringLiteral("高级查询"));
    btn_Lxdy = query->addFormButton("btn_Lxdy", QStringLiteral("连续打印"));
    btn_Zdth = query->addFormButton("btn_Zdth", QStringLiteral("整单退货"));
    btn_Fukuan = query->addFormButton("btn_Fukuan", QStringLiteral("销售收款"));
    btn_Date = query->addFormButton("btn_Date", QStringLiteral("修改"));
    connect(btn_ChaZhao, &QPushButton::clicked, this, &TF_Xsdjcx::btnChaZhaoClick);
    connect(btn_Lxdy, &QPushButton::clicked, this, [this] { query->printListed(QStringLiteral("连续打印只能在“单据表”进行。")); });
    connect(btn_Zdth, &QPushButton::clicked, this, &TF_Xsdjcx::btnZdthClick);
    connect(btn_Fukuan, &QPushButton::clicked, this, &TF_Xsdjcx::btnFukuanClick);
    connect(btn_Date, &QPushButton::clicked, this, &TF_Xsdjcx::btnDateClick);
    connect(query, &DocQueryTab::exitRequested, this, &QDialog::reject);
    // Cancel one and export speak this window's words.
    disconnect(query->btn_UnChk, &QPushButton::clicked, query, nullptr);
    connect(query->btn_UnChk, &QPushButton::clicked, this, &TF_Xsdjcx::btnUnChkClick);
    disconnect(query->btn_Export3, &QPushButton::clicked, query, nullptr);
    connect(query->btn_Export3, &QPushButton::clicked, this, &TF_Xsdjcx::btnExportClick);
    PopupMenu_Export = new QMenu(this);
    PopupMenu_Export->setObjectName(QStringLiteral("PopupMenu_Export"));
    auto *exportMain = PopupMenu_Export->addAction(QString());
    exportMain->setObjectName(QStringLiteral("btnExportMain"));
    auto *exportDetail = PopupMenu_Export->addAction(QString());
    exportDetail->setObjectName(QStringLiteral("btnExportDetail"));
    connect(exportMain, &QAction::triggered, this, [this] {
        DataGrid *g = query->view() == docs::QueryView::Documents ? query->cxGrid1View : query->cxGrid21View;
        if (g->rowCount() > 0) exportGridAs(g);
    });
    connect(exportDetail, &QAction::triggered, this, [this] {
        DataGrid *g = query->view() == docs::QueryView::Documents ? query->cxGrid11View : query->cxGrid22View;
        if (g->rowCount() > 0) exportGridAs(g);
    });

    QMenu *popup = docGrid->popupMenu();
    btnRUnChk = popup->addAction(QStringLiteral("取消审核(&W)"));
    btnRUnChk->setObjectName(QStringLiteral("btnRUnChk2"));
    connect(btnRUnChk, &QAction::triggered, this, &TF_Xsdjcx::btnUnChkClick);
    btnRZdth = popup->addAction(QStringLiteral("整单退货(&X)"));
    btnRZdth->setObjectName(QStringLiteral("btnRZdth"));
    connect(btnRZdth, &QAction::triggered, this, &TF_Xsdjcx::btnZdthClick);
    btnRSk = popup->addAction(QStringLiteral("单据收款(&Y)"));
    btnRSk->setObjectName(QStringLiteral("btnRSk"));
    connect(btnRSk, &QAction::triggered, this, &TF_Xsdjcx::btnFukuanClick);
    // A sale returned whole reads red in its type, an amount received later
    // blue, an open amount red.
    docGrid->setCellStyler([](const Dataset &q, int row, const QString &field) {
        if (field == QLatin1String("gtype"))
            return q.textAt(row, QStringLiteral("ls_th")) == QLatin1String("1") && q.textAt(row, field) == QStringLiteral("商品销售")
                       ? RowStyle::red()
                       : RowStyle();
        if (field == QLatin1String("hkje") || field == QLatin1String("wfje")) {
            if (q.numAt(row, field) == 0) return RowStyle();
            return field == QLatin1String("hkje") ? RowStyle{QColor(Qt::blue), {}, false} : RowStyle::red();
        }
        return RowStyle();
    });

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
    btnView4 = query->addOwnView("btnView4", QStringLiteral("日销售统计图"), chartPage, [this] { searchChart(); });
    connect(comContent, &QComboBox::currentIndexChanged, this, &TF_Xsdjcx::setChartValue);
    connect(rBar, &QRadioButton::toggled, this, &TF_Xsdjcx::setChartValue);
    connect(tTjtKey, &QLineEdit::textEdited, this, [this](const QString &key) {
        openGoodsPanel();
        const QString k = key.trimmed().toUpper();
        cxGrid6View->setFilter(k.isEmpty() ? RowFilter() : RowFilter::containsAny({QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn")}, k));
    });
    connect(btnGoods, &QToolButton::clicked, this, &TF_Xsdjcx::openGoodsPanel);
    connect(btnGoodsOK, &QPushButton::clicked, this, &TF_Xsdjcx::takeChartGoods);
    connect(cxGrid6View, &DataGrid::rowDoubleClicked, this, [this](int) { takeChartGoods(); });
    connect(btnGoodsExit, &QPushButton::clicked, RzPanel_Goods, &QWidget::hide);

    DocTabHooks h;
    h.ownWarehouses = [] { return csCgyh == QLatin1String("1") && roleSn != kAdminRole; };
    h.querySql = [this](docs::QueryView v, const docs::DocFilter &, Params &ps) {
        const squery::Filter f = filter();
        return v == docs::QueryView::Documents ? squery::documentsSql(f, ps)
               : v == docs::QueryView::Summary ? squery::summarySql(f, ps)
                                               : squery::linesSql(f, ps);
    };
    h.productLinesSql = [this](const QString &gSn, const docs::DocFilter &, Params &ps) {
        return squery::productLinesSql(gSn, filter(), ps);
    };
    // Each document prints with its own kind's template (a sale with the
    // print-style choice when set).
    h.printStored = [](const QStringList &numbers) {
        for (const QString &no : numbers)
            if (const DocKind *k = docKindOf(no)) printStoredDocuments(*k, {no});
    };
    query->setHooks(h);
}

TF_Xsdjcx::~TF_Xsdjcx() = default;

QString TF_Xsdjcx::type() { return g_type; }

void TF_Xsdjcx::resetType() { g_type.clear(); }

squery::Filter TF_Xsdjcx::filter() const
{
    const docs::DocFilter d = query->filter();
    squery::Filter f;
    f.type = g_type;
    f.byCheckDate = comRq->currentIndex() == 1;
    f.descending = comSort->currentIndex() == 0;
    f.from = d.from;
    f.toExclusive = d.toExclusive;
    f.key = sqlSafe(d.key);
    f.ownWarehouses = d.ownWarehouses;
    f.ckSn = g_ckSn;
    f.operatorName = g_operator;
    f.classSn = g_classSn;
    return f;
}

void TF_Xsdjcx::FormActivate()
{
    g_showing = true;
    m_whole.reset();
    g_ckSn.clear();
    g_operator.clear();
    g_classSn.clear();
    {
        const QSignalBlocker b1(comContent), b2(rBar), b3(rLine), b4(comRq), b5(comSort);
        comContent->setCurrentIndex(0);
        rBar->setChecked(true);
        comRq->setCurrentIndex(0);
        comSort->setCurrentIndex(0);
    }
    RzPanel_Goods->hide();
    query->reset();
    query->applyRights();
    query->applyVisibility();
    // The query's own rights: cancel one with any of xsgl 11, 12, 16, all with the three.
    const bool r11 = hasRight(QStringLiteral("xsgl"), 11), r12 = hasRight(QStringLiteral("xsgl"), 12),
               r16 = hasRight(QStringLiteral("xsgl"), 16);
    query->btn_UnChk->setEnabled(r11 || r12 || r16);
    query->btn_UnChkAll->setEnabled(r11 && r12 && r16);
    btnRUnChk->setEnabled(query->btn_UnChk->isEnabled());
    btn_Zdth->setEnabled(hasRight(QStringLiteral("xsgl"), 2));
    btnRZdth->setEnabled(btn_Zdth->isEnabled());
    btn_Date->setEnabled(canModiDate && formRegistered(QStringLiteral("TF_ModiDateXs")));
    const bool receipt = isTrue(csZerocost) && hasRight(QStringLiteral("wlzk"), 2);
    btn_Fukuan->setVisible(receipt);
    btn_Fukuan->setEnabled(receipt && formRegistered(QStringLiteral("TF_Yskgl_Sk")));
    btnRSk->setVisible(receipt);
    btnRSk->setEnabled(btn_Fukuan->isEnabled());
    DataGrid *docGrid = query->cxGrid1View;
    applyColumnRights(docGrid, kDocExtra);
    applyColumnRights(query->cxGrid35View, kLineExtra);
    docGrid->setColumnVisible(QStringLiteral("hkje"), receipt && showSj);
    docGrid->setColumnVisible(QStringLiteral("ls_yffs"), isTrue(csKddy));
    docGrid->setColumnVisible(QStringLiteral("ht_sn"), isTrue(csHt));
    query->cxGrid35View->setColumnVisible(QStringLiteral("gl_djh2"), isTrue(csYsdh));
    query->btn_Prin3->setEnabled(showJj && showSj);
    query->activate();
}

void TF_Xsdjcx::FormClose()
{
    g_showing = false;
    qChart.close();
    qGoodsCX.close();
    query->qGhsDJ.close();
    query->qJhsp2.close();
    query->qGoodsHZ.close();
    query->qGoodsList.close();
}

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

void TF_Xsdjcx::setType(const QString &type)
{
    g_type = type;
    query->search();
}

void TF_Xsdjcx::btnChaZhaoClick()
{
    if (query->ownViewShown()) return;
    const auto s = TF_Xsth_Search::ask(this);
    if (!s) return;
    query->tdate1->setDate(s->from);
    query->tdate2->setDate(s->to);
    query->tKey3->setText(s->customer);
    g_ckSn = s->ckSn;
    g_operator = s->operatorName;
    g_classSn = s->classSn;
    query->search();
}

void TF_Xsdjcx::btnUnChkClick()
{
    if (!query->btn_UnChk->isEnabled()) return;
    if (query->ownViewShown() || query->view() != docs::QueryView::Documents) {
        Msg::info(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        return;
    }
    query->unCheckSelected();
}

void TF_Xsdjcx::btnFukuanClick()
{
    if (!btn_Fukuan->isVisible() || !btn_Fukuan->isEnabled()) return;
    if (query->ownViewShown() || query->view() != docs::QueryView::Documents) {
        Msg::info(QStringLiteral("收款只能在“单据表”进行！"));
        return;
    }
    Dataset &q = query->qGhsDJ;
    if (q.isEmpty() || q.currentRow() < 0) return;
    const QString no = q.text(QStringLiteral("djh"));
    if (no.startsWith(QLatin1String("XH"))) return;
    const QString refusal = squery::receiptRefusal(no, q.num(QStringLiteral("yfje")), q.num(QStringLiteral("sfje")),
                                                   q.num(QStringLiteral("yhje")), q.num(QStringLiteral("hkje")));
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    if (openForm(QStringLiteral("TF_Yskgl_Sk"), this, no).isValid()) {
        query->search();
        q.locate(QStringLiteral("djh"), no);
    }
}

void TF_Xsdjcx::btnDateClick()
{
    if (!btn_Date->isEnabled() || query->ownViewShown() || query->view() != docs::QueryView::Documents) return;
    Dataset &q = query->qGhsDJ;
    if (q.isEmpty() || q.currentRow() < 0) return;
    const QVariant no = openForm(QStringLiteral("TF_ModiDateXs"), this, q.text(QStringLiteral("djh")));
    if (no.isValid()) {
        query->search();
        q.locate(QStringLiteral("djh"), no.toString());
    }
}

void TF_Xsdjcx::btnZdthClick()
{
    if (!btn_Zdth->isEnabled()) return;
    if (query->ownViewShown()) {
        Msg::info(QStringLiteral("整单退货不能在统计图界面完成！"));
        return;
    }
    QString no;
    if (query->view() == docs::QueryView::Documents) {
        Dataset &q = query->qGhsDJ;
        if (q.isEmpty() || q.currentRow() < 0) return;
        no = q.text(QStringLiteral("djh"));
    } else {
        Dataset &q = query->qGoodsList;
        if (q.isEmpty() || q.currentRow() < 0) return;
        no = q.text(QStringLiteral("gl_djh"));
    }
    const QString refusal = squery::wholeReturnRefusal(no);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    if (!sreturn::wholeSource(no).found) return;
    m_whole = no;
    accept();
}

void TF_Xsdjcx::btnExportClick()
{
    if (query->ownViewShown()) return;
    if (query->view() == docs::QueryView::Lines) {
        if (query->cxGrid35View->rowCount() > 0) exportGridAs(query->cxGrid35View);
        return;
    }
    const bool documents = query->view() == docs::QueryView::Documents;
    const QList<QAction *> items = PopupMenu_Export->actions();
    items[0]->setText(documents ? QStringLiteral("单据表(&Y)") : QStringLiteral("汇总表(&Y)"));
    items[1]->setText(documents ? QStringLiteral("单据的详细信息(&Z)") : QStringLiteral("单据明细表(&Z)"));
    PopupMenu_Export->popup(query->btn_Export3->mapToGlobal(QPoint(0, query->btn_Export3->height())));
}

// ---------------------------------------------------------------- chart

void TF_Xsdjcx::searchChart()
{
    Params ps;
    qChart.open(squery::chartSql(filter(), ps), ps);
    tTjtKey->clear();
    DBChart_Tjh->setTitle(QStringLiteral("日销售统计图"));
    setChartValue();
    qGoodsCX.open(squery::chartGoodsSql());
}

void TF_Xsdjcx::setChartValue()
{
    const int i = std::clamp(comContent->currentIndex(), 0, 2);
    DBChart_Tjh->setKind(rLine->isChecked() ? QueryChart::Kind::Line : QueryChart::Kind::Bar);
    DBChart_Tjh->setAxisTitle(comContent->currentText());
    if (!qChart.isActive()) {
        DBChart_Tjh->clear();
        return;
    }
    DBChart_Tjh->setPoints(qChart.result(), QStringLiteral("ls_xsrq"), QLatin1String(kContents[i].field));
}

void TF_Xsdjcx::openGoodsPanel()
{
    if (!qGoodsCX.isActive()) qGoodsCX.open(squery::chartGoodsSql());
    RzPanel_Goods->show();
}

void TF_Xsdjcx::takeChartGoods()
{
    if (qGoodsCX.isEmpty() || qGoodsCX.currentRow() < 0) return;
    const QString gSn = qGoodsCX.text(QStringLiteral("g_sn"));
    const QString name = qGoodsCX.text(QStringLiteral("g_name"));
    tTjtKey->setText(name);
    RzPanel_Goods->hide();
    Params ps;
    qChart.open(squery::productChartSql(gSn, query->tdate1->date().toString(kDate), query->tdate2->date().toString(kDate), ps), ps);
    DBChart_Tjh->setTitle(name);
    setChartValue();
}

// ---------------------------------------------------------------- the return form's picker

std::optional<QString> TF_Xsdjcx::pickWholeReturn(QWidget *parent)
{
    TF_Xsdjcx dlg(parent);
    dlg.showModal();
    return dlg.wholeReturn();
}

bool TF_Xsdjcx::isShowing() { return g_showing; }
