#include "purchase/order_query_tab.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "ui/data_grid.h"
#include "ui/date_ranges.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/form.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kDate = QStringLiteral("yyyy-MM-dd");
using V = LineVis;
using F = LineFmt;

const LineColumn kHeaderCols[] = {
    {"gl_djh", "单据号", 110, V::Always, F::Text, nullptr, false},
    {"j_jhrq", "开单日期", 110, V::Always, F::Text, nullptr, false},
    {"ghs_name", "供货商", 150, V::Always, F::Text, nullptr, false},
    {"ck_name", "仓库名称", 90, V::Always, F::Text, nullptr, false},
    {"j_yfje", "应付金额", 90, V::Jj, F::Amount, nullptr, true},
    {"j_sfje", "实付金额", 90, V::Jj, F::Amount, nullptr, true},
    {"j_checker", "审核人", 70, V::Always, F::Text, nullptr, false},
    {"j_chkrq", "审核日期", 90, V::Always, F::Text, nullptr, false},
    {"gl_djh2", "原始单号", 100, V::Always, F::Text, nullptr, false},
    {"a_name", "操作员", 70, V::Always, F::Text, nullptr, false},
    {"u_name", "经办人", 70, V::Always, F::Text, nullptr, false},
    {"j_qk", "作废", 50, V::Always, F::Text, nullptr, false},
    {"j_note", "备注", 160, V::Always, F::Text, nullptr, false},
};

const LineColumn kLineCols[] = {
    {"gl_djh", "单据号", 110, V::Always, F::Text, nullptr, false},
    {"g_sn", "商品编号", 80, V::Always, F::Text, nullptr, false},
    {"g_name", "商品名称", 150, V::Always, F::Text, nullptr, false},
    {"gg_name", "规格型号", 90, V::Always, F::Text, nullptr, false},
    {"color_name", "注册证号", 90, V::Always, F::Text, nullptr, false},
    {"dw_name", "单位", 50, V::Always, F::Text, nullptr, false},
    {"jh_dj", "单价", 80, V::Jj, F::Amount, nullptr, false},
    {"jh_dzl", "折扣", 60, V::Discount, F::Rate, nullptr, false},
    {"dj", "折后价", 80, V::Jj, F::Amount, nullptr, false},
    {"jh_rksl", "采购数量", 80, V::Always, F::Qty, nullptr, true},
    {"jh_sl", "订单数量", 80, V::Always, F::Qty, nullptr, true},
    {"dsl", "剩余数量", 80, V::Always, F::Qty, nullptr, true},
    {"jh_je", "金额", 80, V::Tax, F::Amount, nullptr, true},
    {"jh_tax", "税率", 60, V::Tax, F::Rate, nullptr, false},
    {"jh_taxdj", "含税单价", 80, V::Tax, F::Amount, nullptr, false},
    {"jh_taxje", "税金", 80, V::Tax, F::Amount, nullptr, true},
    {"jh_zje", "总金额", 90, V::Jj, F::Amount, nullptr, true},
    {"t_ph", "产品批号", 90, V::Always, F::Text, nullptr, false},
    {"t_scrq", "生产日期", 90, V::Always, F::Text, nullptr, false},
    {"t_yxq", "有效期至", 90, V::Always, F::Text, nullptr, false},
    {"t_mjph", "灭菌批号", 90, V::Always, F::Text, nullptr, false},
    {"a_name", "操作员", 70, V::Always, F::Text, nullptr, false},
    {"jh_bz", "备注", 120, V::Always, F::Text, nullptr, false},
};

const LineColumn kDetailCols[] = {
    {"j_jhrq", "开单日期", 110, V::Always, F::Text, nullptr, false},
    {"gl_djh", "单据号", 110, V::Always, F::Text, nullptr, false},
    {"g_sn", "商品编号", 80, V::Always, F::Text, nullptr, false},
    {"g_name", "商品名称", 150, V::Always, F::Text, nullptr, false},
    {"jh_dj", "单价", 80, V::Jj, F::Amount, nullptr, false},
    {"jh_dzl", "折扣", 60, V::Discount, F::Rate, nullptr, false},
    {"jh_tax", "税率", 60, V::Tax, F::Rate, nullptr, false},
    {"jh_taxdj", "含税单价", 80, V::Tax, F::Amount, nullptr, false},
    {"jh_je", "金额", 80, V::Tax, F::Amount, nullptr, true},
    {"jh_taxje", "税额", 80, V::Tax, F::Amount, nullptr, true},
    {"jh_rksl", "采购数量", 80, V::Always, F::Qty, nullptr, true},
    {"jh_sl", "订单数量", 80, V::Always, F::Qty, nullptr, true},
    {"dsl", "剩余数量", 80, V::Always, F::Qty, nullptr, true},
    {"jh_zje", "总金额", 90, V::Jj, F::Amount, nullptr, true},
    {"j_qk", "作废", 50, V::Always, F::Text, nullptr, false},
    {"dw_name", "单位", 50, V::Always, F::Text, nullptr, false},
    {"gg_name", "规格型号", 90, V::Always, F::Text, nullptr, false},
    {"ghs_name", "供货商名称", 150, V::Always, F::Text, nullptr, false},
    {"ck_name", "仓库名称", 90, V::Always, F::Text, nullptr, false},
    {"t_ph", "产品批号", 90, V::Always, F::Text, nullptr, false},
    {"t_scrq", "生产日期", 90, V::Always, F::Text, nullptr, false},
    {"t_yxq", "有效期至", 90, V::Always, F::Text, nullptr, false},
    {"t_mjph", "灭菌批号", 90, V::Always, F::Text, nullptr, false},
    {"u_name", "经办人", 70, V::Always, F::Text, nullptr, false},
    {"j_checker", "审核人", 70, V::Always, F::Text, nullptr, false},
    {"j_chkrq", "审核日期", 90, V::Always, F::Text, nullptr, false},
    {"j_note", "备注", 160, V::Always, F::Text, nullptr, false},
};

} // namespace

void fillOrderWarehouses(KeyedCombo &list, bool withAll)
{
    list.clear();
    QString sql = QStringLiteral("select ck_name,ck_sn from jxc_ckxx");
    Params ps;
    if (porder::ownWarehousesOnly()) {
        sql += QStringLiteral(" where ") + operatorListedIn();
        ps << adminSn;
    } else if (withAll) {
        list.addKeyed(QStringLiteral("所有仓库"), QStringLiteral("-1"));
    }
    const ResultSet rs = openSelect(sql + QStringLiteral(" order by id"), ps);
    for (int r = 0; r < rs.rowCount(); ++r) list.addKeyed(rs.text(r, 0), rs.text(r, 1));
    if (list.count()) list.setCurrentIndex(0);
}

DataGrid *orderListGrid(QWidget *parent, const char *name, Dataset *data, const LineColumn *cols, int n)
{
    auto *g = new DataGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setDataset(data);
    setupLineGrid(g, cols, n, purchaseLineVisibility(QStringLiteral("cj")));
    GridColumn &first = *g->column(QString::fromLatin1(cols[0].field));
    first.footer = GridColumn::Summary::Count;
    first.footerPrefix = QStringLiteral("记录数：");
    if (GridColumn *qk = g->column(QStringLiteral("j_qk"))) qk->check = true;
    g->columnsChanged();
    return g;
}

OrderFilterRow addOrderFilterRow(QWidget *parent, QHBoxLayout *top, const QString &periodCaption, const QString &keyCaption,
                                 const std::function<void()> &search)
{
    OrderFilterRow f;
    top->addWidget(new QLabel(periodCaption, parent));
    f.tdate31 = dateEdit(parent, "tdate31");
    top->addWidget(f.tdate31);
    top->addWidget(new QLabel(QStringLiteral("至"), parent));
    f.tdate32 = dateEdit(parent, "tdate32");
    top->addWidget(f.tdate32);
    f.btnDate = new QToolButton(parent);
    f.btnDate->setObjectName(QStringLiteral("btnDate3"));
    f.btnDate->setText(QStringLiteral("▼"));
    f.btnDate->setPopupMode(QToolButton::InstantPopup);
    attachDateMenu(f.btnDate, f.tdate31, f.tdate32, search);
    top->addWidget(f.btnDate);
    top->addWidget(new QLabel(QStringLiteral("收货仓库："), parent));
    f.comCk3 = keyedCombo(parent, "comCk3");
    top->addWidget(f.comCk3);
    top->addWidget(new QLabel(keyCaption, parent));
    f.tKey3 = lineEdit(parent, "tKey3");
    dropTypedChars(f.tKey3);
    top->addWidget(f.tKey3);
    f.btnSearch3 = addButton(parent, top, "btnSearch3", QStringLiteral("查询(F2)"));
    return f;
}

OrderQueryTab::OrderQueryTab(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    const OrderFilterRow f =
        addOrderFilterRow(this, top, QStringLiteral("日期："), QStringLiteral("单据号/备注/供货商："), [this] { search(); });
    tdate31 = f.tdate31;
    tdate32 = f.tdate32;
    btnDate = f.btnDate;
    comCk3 = f.comCk3;
    tKey3 = f.tKey3;
    btnSearch3 = f.btnSearch3;
    rDjb = new QRadioButton(QStringLiteral("单据表"), this);
    rDjb->setObjectName(QStringLiteral("rDjb"));
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    rMxb->setObjectName(QStringLiteral("rMxb"));
    rDjb->setChecked(true);
    top->addWidget(rDjb);
    top->addWidget(rMxb);
    chkZf = new QCheckBox(QStringLiteral("显示作废单据"), this);
    chkZf->setObjectName(QStringLiteral("chkZf"));
    top->addWidget(chkZf);
    top->addStretch();
    lay->addLayout(top);

    views = new QStackedWidget(this);
    auto *docPage = new QWidget;
    auto *dl = new QVBoxLayout(docPage);
    dl->setContentsMargins(0, 0, 0, 0);
    cxGrid31View = orderListGrid(docPage, "cxGrid31View", &qCgd, kHeaderCols, int(std::size(kHeaderCols)));
    dl->addWidget(cxGrid31View, 2);
    auto *msgRow = new QHBoxLayout;
    msgRow->addWidget(new QLabel(QStringLiteral("单据的详细信息："), docPage));
    LMsg = labelNamed(docPage, "LMsg");
    msgRow->addWidget(LMsg);
    msgRow->addStretch();
    dl->addLayout(msgRow);
    cxGrid32View = orderListGrid(docPage, "cxGrid32View", &qCgsp, kLineCols, int(std::size(kLineCols)));
    dl->addWidget(cxGrid32View, 1);
    views->addWidget(docPage);
    cxGrid33View = orderListGrid(nullptr, "cxGrid33View", &qCgsp2, kDetailCols, int(std::size(kDetailCols)));
    views->addWidget(cxGrid33View);
    lay->addWidget(views, 1);

    auto *buttons = new QHBoxLayout;
    btn_UnChk = addButton(this, buttons, "btn_UnChk", QStringLiteral("取消审核"));
    btn_Chakan3 = addButton(this, buttons, "btn_Chakan3", QStringLiteral("查看单据"));
    btn_Export3 = addButton(this, buttons, "btn_Export3", QStringLiteral("导出"));
    btn_Exit3 = addButton(this, buttons, "btn_Exit3", QStringLiteral("退出"));
    buttons->addStretch();
    lay->addLayout(buttons);

    btnRZf = cxGrid31View->popupMenu()->addAction(QStringLiteral("单据作废(&Z)"));
    btnRZf->setObjectName(QStringLiteral("btnRZf"));
    connect(cxGrid31View, &DataGrid::popupAboutToShow, this, [this] {
        btnRZf->setEnabled(!qCgd.isEmpty());
        btnRZf->setText(!qCgd.isEmpty() && isTrue(qCgd.text(QStringLiteral("j_qk"))) ? QStringLiteral("取消作废(&Z)")
                                                                                       : QStringLiteral("单据作废(&Z)"));
    });
    connect(btnRZf, &QAction::triggered, this, &OrderQueryTab::toggleVoid);
    connect(btnSearch3, &QPushButton::clicked, this, &OrderQueryTab::search);
    connect(tKey3, &QLineEdit::returnPressed, this, &OrderQueryTab::search);
    connect(rDjb, &QRadioButton::clicked, this, [this] { showView(porder::QueryView::Documents); });
    connect(rMxb, &QRadioButton::clicked, this, [this] { showView(porder::QueryView::Lines); });
    connect(chkZf, &QCheckBox::clicked, this, &OrderQueryTab::search);
    connect(comCk3, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_holding) search();
    });
    connect(cxGrid31View, &DataGrid::currentRowChanged, this, &OrderQueryTab::setCgsp);
    connect(cxGrid31View, &DataGrid::rowDoubleClicked, this, &OrderQueryTab::viewSelected);
    connect(cxGrid33View, &DataGrid::rowDoubleClicked, this, &OrderQueryTab::viewSelected);
    connect(btn_UnChk, &QPushButton::clicked, this, &OrderQueryTab::unCheckSelected);
    connect(btn_Chakan3, &QPushButton::clicked, this, &OrderQueryTab::viewSelected);
    connect(btn_Export3, &QPushButton::clicked, this, [this] {
        DataGrid *g = m_view == porder::QueryView::Documents ? cxGrid31View : cxGrid33View;
        if (g->rowCount() > 0) exportGridAs(g);
    });
    connect(btn_Exit3, &QPushButton::clicked, this, &OrderQueryTab::exitRequested);
}

void OrderQueryTab::reset()
{
    m_holding = true;
    const QDate today = sysToday();
    tdate31->setDate(QDate(today.year(), today.month(), 1));
    tdate32->setDate(today);
    tKey3->clear();
    chkZf->setChecked(false);
    rDjb->setChecked(true);
    m_view = porder::QueryView::Documents;
    views->setCurrentIndex(0);
    fillOrderWarehouses(*comCk3, true);
    btn_UnChk->setEnabled(hasRight(QStringLiteral("cggl"), 20));
    m_holding = false;
}

void OrderQueryTab::applyVisibility()
{
    const LineVisibility vis = purchaseLineVisibility(QStringLiteral("cj"));
    applyLineVisibility(cxGrid31View, kHeaderCols, int(std::size(kHeaderCols)), vis);
    applyLineVisibility(cxGrid32View, kLineCols, int(std::size(kLineCols)), vis);
    applyLineVisibility(cxGrid33View, kDetailCols, int(std::size(kDetailCols)), vis);
    // The lines of one order keep their discounted price with the price right alone.
    cxGrid32View->setColumnVisible(QStringLiteral("dj"), showJj);
    cxGrid31View->setColumnVisible(QStringLiteral("gl_djh2"), isTrue(csYsdh));
}

void OrderQueryTab::search()
{
    if (m_holding) return;
    Params ps;
    const QString sql = porder::querySql(m_view, tdate31->date().toString(kDate), DateRange::dayAfter(tdate32->date().toString(kDate)),
                                         comCk3->currentKey().isEmpty() ? QStringLiteral("-1") : comCk3->currentKey(),
                                         tKey3->text(), chkZf->isChecked(), ps);
    if (m_view == porder::QueryView::Documents) {
        qCgd.open(sql, ps);
        setCgsp();
    } else {
        qCgsp2.open(sql, ps);
    }
}

void OrderQueryTab::showView(porder::QueryView v)
{
    m_view = v;
    rDjb->setChecked(v == porder::QueryView::Documents);
    rMxb->setChecked(v == porder::QueryView::Lines);
    views->setCurrentIndex(v == porder::QueryView::Documents ? 0 : 1);
    search();
}

void OrderQueryTab::setCgsp()
{
    if (qCgd.isEmpty() || qCgd.currentRow() < 0) {
        qCgsp.close();
        LMsg->clear();
        return;
    }
    LMsg->setText(qCgd.text(QStringLiteral("ghs_name")));
    qCgsp.open(porder::orderLinesSql(), {qCgd.text(QStringLiteral("gl_djh"))});
}

QString OrderQueryTab::currentNo() const
{
    const Dataset &d = m_view == porder::QueryView::Documents ? qCgd : qCgsp2;
    if (!d.isActive() || d.isEmpty() || d.currentRow() < 0) return QString();
    return d.text(QStringLiteral("gl_djh"));
}

void OrderQueryTab::unCheckSelected()
{
    if (!btn_UnChk->isEnabled()) return;
    if (m_view == porder::QueryView::Lines) {
        Msg::info(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        return;
    }
    const QString no = currentNo();
    if (no.isEmpty() || !Msg::yesNo(QStringLiteral("您的操作将取消审核当前的单据，确认吗？"))) return;
    const QString refusal = porder::unCheck(no);
    if (!refusal.isEmpty()) Msg::info(refusal);
    search();
}

void OrderQueryTab::toggleVoid()
{
    if (qCgd.isEmpty() || qCgd.currentRow() < 0) return;
    const QString no = qCgd.text(QStringLiteral("gl_djh"));
    const bool isVoid = isTrue(qCgd.text(QStringLiteral("j_qk")));
    if (!Msg::yesNo(isVoid ? QStringLiteral("您的操作将取消该单据的作废状态，确认吗？")
                           : QStringLiteral("单据作废后不能继续导入到采购进货，确认吗？")))
        return;
    porder::setVoid(no, !isVoid);
    search();
    qCgd.locate(QStringLiteral("gl_djh"), no);
}

void OrderQueryTab::viewSelected()
{
    const QString no = currentNo();
    if (!no.isEmpty() && preview) preview(no);
}

void OrderQueryTab::closeData()
{
    for (Dataset *d : {&qCgd, &qCgsp, &qCgsp2}) d->close();
}
