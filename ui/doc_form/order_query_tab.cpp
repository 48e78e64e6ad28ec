/*
 * Queries the audited orders of one kind over a date period. Page 0 of the stack shows the order
 * list with the current order's lines below it, and page 1 a flat list of every line in the
 * period. search builds its statement from the kind's table and column names plus the warehouse,
 * the key text and the void filter; showOrderLines reloads the lower grid. m_lines chooses which
 * dataset currentNo, exportView and the actions read. m_holding keeps reset and the warehouse
 * combo from starting searches. Un-checking, voiding and previewing go through m_hooks, and
 * applyRights reads the un-check hook, so it only enables that button once the hook is set.
 */
#include "ui/doc_form/order_query_tab.h"
#include "base/clock.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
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

#include <QButtonGroup>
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
// Wraps the key for a contains match; search has already passed the key through sqlSafe.
QString like(const QString &s) { return QLatin1Char('%') + s + QLatin1Char('%'); }

// "%_" a line column of the kind, "#_" a header column, "@date" the
// header's date, "@partner" the partner's name; "ysl" the delivered
// quantity, "dsl" the remainder, "dj" the discounted price.
const LineColumn kOrders[] = {
    {"gl_djh", "单据号", 120, LineVis::Always, LineFmt::Text, nullptr, false},
    {"@date", "开单日期", 120, LineVis::Always, LineFmt::Text, nullptr, false},
    {"@partner", "@名称", 150, LineVis::Always, LineFmt::Text, nullptr, false},
    {"ck_name", "仓库名称", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"#_yfje", "应收金额", 90, LineVis::Jj, LineFmt::Amount, nullptr, true},
    {"#_sfje", "实收金额", 90, LineVis::Jj, LineFmt::Amount, nullptr, true},
    {"#_qk", "作废", 45, LineVis::Always, LineFmt::Text, nullptr, false},
    {"#_checker", "审核人", 70, LineVis::Always, LineFmt::Text, nullptr, false},
    {"#_chkrq", "审核日期", 85, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gl_djh2", "原始单号", 100, LineVis::Always, LineFmt::Text, nullptr, false},
    {"a_name", "操作员", 70, LineVis::Always, LineFmt::Text, nullptr, false},
    {"u_name", "经办人", 70, LineVis::Always, LineFmt::Text, nullptr, false},
    {"#_note", "备注", 150, LineVis::Always, LineFmt::Text, nullptr, false},
};
// The lines under the selected order; "dj", "ysl" and "dsl" are the aliases computed in
// showOrderLines.
const LineColumn kOrderLines[] = {
    {"gl_djh", "单据号", 120, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_sn", "商品编号", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_name", "商品名称", 150, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gg_name", "规格型号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"color_name", "注册证号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"dw_name", "单位", 50, LineVis::Always, LineFmt::Text, nullptr, false},
    {"%_dj", "单价", 70, LineVis::Jj, LineFmt::Amount, nullptr, false},
    {"%_dzl", "折扣", 55, LineVis::Discount, LineFmt::Rate, nullptr, false},
    {"dj", "折后价", 70, LineVis::Discount, LineFmt::Amount, nullptr, false},
    {"ysl", "销售数量", 70, LineVis::Always, LineFmt::Qty, nullptr, true},
    {"%_sl", "订单数量", 70, LineVis::Always, LineFmt::Qty, nullptr, true},
    {"dsl", "剩余数量", 70, LineVis::Always, LineFmt::Qty, nullptr, true},
    {"%_je", "金额", 80, LineVis::Tax, LineFmt::Amount, nullptr, true},
    {"%_tax", "税率", 55, LineVis::Tax, LineFmt::Rate, nullptr, false},
    {"%_taxdj", "含税单价", 75, LineVis::Tax, LineFmt::Amount, nullptr, false},
    {"%_taxje", "税金", 70, LineVis::Tax, LineFmt::Amount, nullptr, true},
    {"%_zje", "总金额", 85, LineVis::Jj, LineFmt::Amount, nullptr, true},
    {"t_ph", "产品批号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_scrq", "生产日期", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_yxq", "有效期至", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_mjph", "灭菌批号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"a_name", "操作员", 70, LineVis::Always, LineFmt::Text, nullptr, false},
    {"%_bz", "备注", 100, LineVis::Always, LineFmt::Text, nullptr, false},
};
// Every line of the period for the second view; applyVisibility keeps its "dj" column hidden even
// when discounts show.
const LineColumn kAllLines[] = {
    {"@date", "开单日期", 120, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gl_djh", "单据号", 120, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_sn", "商品编号", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_name", "商品名称", 150, LineVis::Always, LineFmt::Text, nullptr, false},
    {"%_dj", "单价", 70, LineVis::Jj, LineFmt::Amount, nullptr, false},
    {"%_dzl", "折扣", 55, LineVis::Discount, LineFmt::Rate, nullptr, false},
    {"%_tax", "税率", 55, LineVis::Tax, LineFmt::Rate, nullptr, false},
    {"%_taxdj", "含税单价", 75, LineVis::Tax, LineFmt::Amount, nullptr, false},
    {"%_je", "金额", 80, LineVis::Tax, LineFmt::Amount, nullptr, true},
    {"%_taxje", "税额", 70, LineVis::Tax, LineFmt::Amount, nullptr, true},
    {"ysl", "销售数量", 70, LineVis::Always, LineFmt::Qty, nullptr, true},
    {"%_sl", "订单数量", 70, LineVis::Always, LineFmt::Qty, nullptr, true},
    {"dsl", "剩余数量", 70, LineVis::Always, LineFmt::Qty, nullptr, true},
    {"%_zje", "总金额", 85, LineVis::Jj, LineFmt::Amount, nullptr, true},
    {"#_qk", "作废", 45, LineVis::Always, LineFmt::Text, nullptr, false},
    {"dw_name", "单位", 50, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gg_name", "规格型号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_ph", "产品批号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_scrq", "生产日期", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_yxq", "有效期至", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_mjph", "灭菌批号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"@partner", "@名称", 150, LineVis::Always, LineFmt::Text, nullptr, false},
    {"ck_name", "仓库名称", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"u_name", "经办人", 70, LineVis::Always, LineFmt::Text, nullptr, false},
    {"#_checker", "审核人", 70, LineVis::Always, LineFmt::Text, nullptr, false},
    {"#_chkrq", "审核日期", 85, LineVis::Always, LineFmt::Text, nullptr, false},
    {"%_bz", "备注", 100, LineVis::Always, LineFmt::Text, nullptr, false},
};

// Builds a kind's columns from a table on the first call and keeps them in a map keyed by the
// kind's address. Later calls return the same vector, and the reference stays valid because map
// entries are never moved.
template <int N>
const std::vector<LineColumn> &columnsOf(const DocKind &k, const LineColumn (&cols)[N])
{
    static std::map<const DocKind *, std::vector<LineColumn>> cache;
    auto it = cache.find(&k);
    if (it == cache.end()) it = cache.emplace(&k, kindColumns(k, cols, N, [](const QString &) { return true; })).first;
    return it->second;
}

// The discounted price of a line of the kind as an expression on `a`.
QString discounted(const DocKind &k)
{
    // When the kind has no discount column, the expression is the price alone; otherwise it is the
    // price times the discount, as in "a.<dj>*a.<dzl>".
    const QString dzl = lineColumnIf(k, "dzl");
    return QStringLiteral("a.") + lineColumn(k, "dj") + (dzl.isEmpty() ? QString() : QStringLiteral("*a.") + dzl);
}
} // namespace

DocOrderQueryTab::DocOrderQueryTab(const DocKind &kind, QWidget *parent) : QWidget(parent), m_kind(&kind)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询时间："), this));
    // Choosing a preset period runs the query at once.
    const PeriodControls period =
        addPeriodControls(this, top, "tdate31", "tdate32", "btnDate", QStringLiteral("▼"), [this] { search(); });
    tdate31 = period.from;
    tdate32 = period.to;
    btnDate = period.presets;
    btnDate->menu()->setObjectName(QStringLiteral("PopupMenu_Date"));
    lCk3 = labelNamed(this, "lCk3", QStringLiteral("收货仓库："));
    top->addWidget(lCk3);
    comCk3 = keyedCombo(this, "comCk3");
    top->addWidget(comCk3);
    // The partner word appears in the caption only when the kind has a partner table.
    top->addWidget(new QLabel(partnerTable(kind).isEmpty() ? QStringLiteral("单号/备注：")
                                                          : QStringLiteral("单号/备注/") + partnerTable(kind).word +
                                                                QStringLiteral("信息："),
                              this));
    tKey3 = lineEdit(this, "tKey3");
    dropTypedChars(tKey3);
    top->addWidget(tKey3);
    rbDjb = new QRadioButton(QStringLiteral("单据表"), this);
    rbDjb->setObjectName(QStringLiteral("rbDjb"));
    rbMxb = new QRadioButton(QStringLiteral("明细表"), this);
    rbMxb->setObjectName(QStringLiteral("rbMxb"));
    rbDjb->setChecked(true);
    // The group keeps the two choices exclusive; only the button that becomes checked runs
    // showView.
    auto *group = new QButtonGroup(this);
    group->addButton(rbDjb);
    group->addButton(rbMxb);
    top->addWidget(rbDjb);
    top->addWidget(rbMxb);
    btnSearch3 = addButton(this, top, "btnSearch3", QStringLiteral("查询(F2)"));
    chkQk = new QCheckBox(QStringLiteral("显示作废单据"), this);
    chkQk->setObjectName(QStringLiteral("chkQk"));
    top->addWidget(chkQk);
    top->addStretch();
    lay->addLayout(top);

    const LineVisibility vis = kindLineVisibility(kind);
    views = new QStackedWidget(this);
    views->setObjectName(QStringLiteral("queryViews"));
    auto *docPage = new QWidget;
    auto *dl = new QVBoxLayout(docPage);
    dl->setContentsMargins(0, 0, 0, 0);
    cxGrid31View = new DataGrid(docPage);
    cxGrid31View->setObjectName(QStringLiteral("cxGrid31View"));
    cxGrid31View->setDataset(&qCgd);
    setupListGrid(cxGrid31View, columnsOf(kind, kOrders), vis);
    dl->addWidget(cxGrid31View, 2);
    auto *msg = new QHBoxLayout;
    msg->addWidget(new QLabel(QStringLiteral("单据的详细信息："), docPage));
    LMsg = labelNamed(docPage, "LMsg", QString());
    msg->addWidget(LMsg);
    msg->addStretch();
    dl->addLayout(msg);
    cxGrid32View = new DataGrid(docPage);
    cxGrid32View->setObjectName(QStringLiteral("cxGrid32View"));
    cxGrid32View->setDataset(&qCgsp);
    setupListGrid(cxGrid32View, columnsOf(kind, kOrderLines), vis);
    dl->addWidget(cxGrid32View, 1);
    views->addWidget(docPage);
    cxGrid33View = new DataGrid;
    cxGrid33View->setObjectName(QStringLiteral("cxGrid33View"));
    cxGrid33View->setDataset(&qCgsp2);
    setupListGrid(cxGrid33View, columnsOf(kind, kAllLines), vis);
    views->addWidget(cxGrid33View);
    lay->addWidget(views, 1);
    // Purchase orders are payable, sales orders receivable.
    if (kind.partnerKind == PartnerKind::Supplier) {
        // kOrders carries the sales captions, so a supplier kind renames both header amounts.
        for (const char *c : {"yfje", "sfje"})
            if (GridColumn *g = cxGrid31View->column(headerColumn(kind, c)))
                g->caption = QString::fromLatin1(c) == QLatin1String("yfje") ? QStringLiteral("应付金额") : QStringLiteral("实付金额");
    }
    // The void flag shows as a check box in the two grids that list headers' columns; the
    // order-lines grid has no such column.
    for (DataGrid *g : {cxGrid31View, cxGrid33View})
        if (GridColumn *c = g->column(headerColumn(kind, "qk"))) c->check = true;
    for (DataGrid *g : {cxGrid31View, cxGrid32View, cxGrid33View}) g->columnsChanged();

    auto *buttons = new QHBoxLayout;
    btn_Chakan3 = addButton(this, buttons, "btn_Chakan3", QStringLiteral("查看单据"));
    btn_Export3 = addButton(this, buttons, "btn_Export3", QStringLiteral("导出"));
    btn_UnChk = addButton(this, buttons, "btn_UnChk", QStringLiteral("取消审核"));
    btn_Exit3 = addButton(this, buttons, "btn_Exit3", QStringLiteral("退出"));
    buttons->addStretch();
    lay->addLayout(buttons);

    connect(btnSearch3, &QPushButton::clicked, this, &DocOrderQueryTab::search);
    connect(chkQk, &QCheckBox::clicked, this, &DocOrderQueryTab::search); // void orders shown or hidden at once
    connect(tKey3, &QLineEdit::returnPressed, this, &DocOrderQueryTab::search);
    connect(rbDjb, &QRadioButton::toggled, this, [this](bool on) {
        if (on) showView(false);
    });
    connect(rbMxb, &QRadioButton::toggled, this, [this](bool on) {
        if (on) showView(true);
    });
    connect(comCk3, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_holding) search();
    });
    connect(cxGrid31View, &DataGrid::currentRowChanged, this, &DocOrderQueryTab::showOrderLines);
    // A double-click on either list previews the current number, which currentNo takes from the
    // view in use.
    for (DataGrid *g : {cxGrid31View, cxGrid33View}) connect(g, &DataGrid::rowDoubleClicked, this, [this](int) { preview(); });
    connect(btn_Chakan3, &QPushButton::clicked, this, &DocOrderQueryTab::preview);
    connect(btn_Export3, &QPushButton::clicked, this, &DocOrderQueryTab::exportView);
    connect(btn_UnChk, &QPushButton::clicked, this, &DocOrderQueryTab::unCheckSelected);
    connect(btn_Exit3, &QPushButton::clicked, this, &DocOrderQueryTab::exitRequested);
    btnRVoid = cxGrid31View->popupMenu()->addAction(QStringLiteral("单据作废(&Z)"));
    btnRVoid->setObjectName(QStringLiteral("btnRVoid"));
    connect(btnRVoid, &QAction::triggered, this, &DocOrderQueryTab::toggleVoid);
    // The action's text follows the current order's void flag; the action is disabled when no
    // order is listed.
    connect(cxGrid31View, &DataGrid::popupAboutToShow, this, [this] {
        const bool isVoid = !qCgd.isEmpty() && qCgd.currentRow() >= 0 && qCgd.flag(headerColumn(*m_kind, "qk"));
        btnRVoid->setText(isVoid ? QStringLiteral("取消作废(&Z)") : QStringLiteral("单据作废(&Z)"));
        btnRVoid->setEnabled(!qCgd.isEmpty());
    });
}

void DocOrderQueryTab::setCaptions(const QString &delivered, const QString &warehouse)
{
    for (DataGrid *g : {cxGrid32View, cxGrid33View})
        if (GridColumn *c = g->column(QStringLiteral("ysl"))) {
            c->caption = delivered;
            g->columnsChanged();
        }
    lCk3->setText(warehouse);
}

void DocOrderQueryTab::applyRights()
{
    // Enabled only when an un-check hook is set and the operator holds the kind's cancel right in
    // its module.
    btn_UnChk->setEnabled(bool(m_hooks.unCheck) && hasRight(L(m_kind->module), m_kind->cancelRight));
}

void DocOrderQueryTab::applyVisibility()
{
    const LineVisibility vis = kindLineVisibility(*m_kind);
    applyLineVisibility(cxGrid31View, columnsOf(*m_kind, kOrders), vis);
    applyLineVisibility(cxGrid32View, columnsOf(*m_kind, kOrderLines), vis);
    applyLineVisibility(cxGrid33View, columnsOf(*m_kind, kAllLines), vis);
    // These settings override what applyLineVisibility just set.
    cxGrid31View->setColumnVisible(QStringLiteral("gl_djh2"), isTrue(csYsdh));
    // The query grids show discounts by the setting alone.
    const bool jhzk = isTrue(csJhzk);
    for (DataGrid *g : {cxGrid32View, cxGrid33View}) {
        g->setColumnVisible(lineColumn(*m_kind, "dzl"), jhzk);
        // The discounted-price column is shown only in the order-lines grid, and only when
        // discounts are shown.
        g->setColumnVisible(QStringLiteral("dj"), jhzk && g == cxGrid32View);
    }
}

void DocOrderQueryTab::reset()
{
    // Clearing and refilling comCk3 and checking rbDjb would otherwise start searches; reset
    // itself runs none.
    m_holding = true;
    const QDate today = sysToday();
    // The period runs from the first day of the current month through today.
    tdate31->setDate(QDate(today.year(), today.month(), 1));
    tdate32->setDate(today);
    tKey3->clear();
    chkQk->setChecked(false);
    comCk3->clear();
    // With the operator's own warehouses, the "所有仓库" entry (key -1) is left out and only
    // warehouses listing him are offered, so index 0 is his first one.
    const bool own = m_hooks.ownWarehouses && m_hooks.ownWarehouses();
    if (!own) comCk3->addKeyed(QStringLiteral("所有仓库"), QStringLiteral("-1"));
    QString sql = QStringLiteral("select ck_name,ck_sn from jxc_ckxx");
    Params ps;
    if (own) {
        sql += QStringLiteral(" where ") + operatorListedIn(QStringLiteral("ck_asn"));
        ps << adminSn;
    }
    const ResultSet rs = openSelect(sql + QStringLiteral(" order by id"), ps);
    for (int r = 0; r < rs.rowCount(); ++r) comCk3->addKeyed(rs.text(r, 0), rs.text(r, 1));
    comCk3->setCurrentIndex(0);
    rbDjb->setChecked(true);
    m_lines = false;
    views->setCurrentIndex(0);
    m_holding = false;
}

DataGrid *DocOrderQueryTab::viewGrid() const { return m_lines ? cxGrid33View : cxGrid31View; }

void DocOrderQueryTab::showView(bool lines)
{
    m_lines = lines;
    views->setCurrentIndex(lines ? 1 : 0);
    if (!m_holding) search();
}

void DocOrderQueryTab::search()
{
    const DocKind &k = *m_kind;
    const PartnerTable p = partnerTable(k);
    const QString hdr = L(k.header), lines = L(k.lines), no = L(k.number), status = L(k.status), date = L(k.date);
    const QString qk = headerColumn(k, "qk"), note = headerColumn(k, "note");
    const QString ck = comCk3->currentKey();
    const QString key = sqlSafe(tKey3->text().trimmed());
    // The period is from the start date up to, but not including, the day after the end date, so
    // the last day is fully included with "<".
    Params ps{tdate31->date().toString(kDate), DateRange::dayAfter(tdate32->date().toString(kDate))};
    // The partner table joins as b only for kinds that have one; its condition goes into the where
    // clause.
    const QString partnerFrom = p.isEmpty() ? QString() : QStringLiteral(",%1 b").arg(p.table);
    const QString partnerJoin = p.isEmpty() ? QString() : QStringLiteral(" and f.%1=b.%2").arg(L(k.partner), p.code);
    QString sql;
    if (!m_lines) {
        sql = QStringLiteral("select f.*,c.ck_name,d.u_name%1 from %2 f%3,jxc_ckxx c,jxc_user d where f.ck_sn=c.ck_sn and f.u_sn=d.u_sn%4 "
                             "and f.%5=1 and f.%6>=? and f.%6<?")
                  .arg(p.isEmpty() ? QString() : QStringLiteral(",b.") + p.name, hdr, partnerFrom, partnerJoin, status, date);
    } else {
        // dsl is the ordered quantity minus the received one, with null read as 0: ordered 10 with
        // nothing received gives 10, and with 4 received gives 6.
        const QString sl = lineColumn(k, "sl"), recv = lineColumn(k, k.received);
        // The first arg call fills %1 to %11; the second fills the remaining lowest markers %12 to
        // %15 in order (partnerFrom, number, partnerJoin, status).
        sql = QStringLiteral("select a.*,%1 as dj,a.%2 as ysl,a.%3-ifnull(a.%2,0) as dsl,c.ck_name,d.u_name,f.%4,f.%5,f.%6,f.%7,f.%8,"
                             // The headers of the period first, then their lines.
                             "e.g_name,e.gg_name,e.color_name,e.g_sccs%9 from %11 f cross join %10 a on a.%13=f.%13%12,"
                             "jxc_ckxx c,jxc_user d,jxc_goods e "
                             "where a.%13=f.%13 and a.g_sn=e.g_sn and f.ck_sn=c.ck_sn and f.u_sn=d.u_sn%14 and f.%15=1 "
                             "and f.%4>=? and f.%4<?")
                  .arg(discounted(k), recv, sl, date, L(k.checker), L(k.chkrq), note, qk,
                       p.isEmpty() ? QString() : QStringLiteral(",b.") + p.name, lines, hdr)
                  .arg(partnerFrom, no, partnerJoin, status);
    }
    // Key -1 ("所有仓库") and an empty key add no warehouse filter.
    if (ck != QLatin1String("-1") && !ck.isEmpty()) {
        sql += QStringLiteral(" and f.ck_sn=?");
        ps << ck;
    }
    if (!chkQk->isChecked()) sql += QStringLiteral(" and ifnull(f.%1,0)=0").arg(qk);
    // The key is matched as a contains pattern against the number, the note, the partner's name,
    // short code and code, and in the lines view also the line note, goods name, g_jm, goods
    // number and spec. Each column gets its own parameter with the same pattern.
    if (!key.isEmpty()) {
        QStringList ors{QStringLiteral("f.") + no, QStringLiteral("f.") + note};
        if (!p.isEmpty()) ors << QStringLiteral("b.") + p.name << QStringLiteral("b.") + p.shortCode << QStringLiteral("b.") + p.code;
        if (m_lines)
            ors << QStringLiteral("a.") + lineColumn(k, "bz") << QStringLiteral("e.g_name") << QStringLiteral("e.g_jm")
                << QStringLiteral("a.g_sn") << QStringLiteral("e.gg_name");
        QStringList likes;
        for (const QString &o : ors) {
            likes << o + QStringLiteral(" like ?");
            ps << like(key);
        }
        sql += QStringLiteral(" and (") + likes.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    if (!m_lines) {
        // Newest orders come first. The lower grid is refreshed, and focus moves to the list only
        // while the tab is visible.
        qCgd.open(sql + QStringLiteral(" order by f.id desc"), ps);
        showOrderLines();
        if (isVisible()) cxGrid31View->setFocus();
    } else {
        // Lines are sorted by order number descending, then by line id descending.
        qCgsp2.open(sql + QStringLiteral(" order by a.%1 desc,a.id desc").arg(no), ps);
    }
}

void DocOrderQueryTab::showOrderLines()
{
    qCgsp.close();
    LMsg->clear();
    if (qCgd.isEmpty() || qCgd.currentRow() < 0) return;
    const DocKind &k = *m_kind;
    const PartnerTable p = partnerTable(k);
    // The detail label shows the current order's partner name.
    if (!p.isEmpty()) LMsg->setText(qCgd.text(p.name));
    const QString sl = lineColumn(k, "sl"), recv = lineColumn(k, k.received);
    qCgsp.open(QStringLiteral("select a.*,%1 as dj,a.%2 as ysl,a.%3-ifnull(a.%2,0) as dsl,b.g_name,b.gg_name,b.color_name,b.g_sccs,"
                              "b.g_kc,b.g_bz from %4 a,jxc_goods b where a.g_sn=b.g_sn and a.%5=? order by a.id")
                   .arg(discounted(k), recv, sl, L(k.lines), L(k.number)),
               {qCgd.text(L(k.number))});
}

QString DocOrderQueryTab::currentNo() const
{
    // Reads from the dataset of the view in use, giving empty text when nothing is current.
    const Dataset &d = m_lines ? qCgsp2 : qCgd;
    if (d.isEmpty() || d.currentRow() < 0) return QString();
    return d.text(L(m_kind->number));
}

void DocOrderQueryTab::unCheckSelected()
{
    if (!btn_UnChk->isEnabled() || !m_hooks.unCheck) return;
    if (m_lines) {
        Msg::info(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        return;
    }
    const QString no = currentNo();
    if (no.isEmpty()) return;
    if (!Msg::yesNo(QStringLiteral("您的操作将取消审核当前的单据，确认吗？"))) return;
    // The hook returns empty text on success. Any other text is shown, and the list is not
    // refreshed.
    const QString r = m_hooks.unCheck(no);
    if (!r.isEmpty()) {
        Msg::info(r);
        return;
    }
    search();
}

void DocOrderQueryTab::toggleVoid()
{
    // Voiding works only in the orders view; in the lines view the action does nothing.
    if (m_lines || !m_hooks.setVoid) return;
    const QString no = currentNo();
    if (no.isEmpty()) return;
    const bool isVoid = qCgd.flag(headerColumn(*m_kind, "qk"));
    if (!Msg::yesNo(isVoid ? QStringLiteral("您的操作将取消该单据的作废状态，确认吗？")
                           : QStringLiteral("单据作废后不能继续导入到") +
                                 QString::fromUtf8(m_kind->partnerKind == PartnerKind::Supplier ? "采购进货单" : "商品销售单") +
                                 QStringLiteral("，确认吗？")))
        return;
    // The flag is set to the opposite of its current value. After the reload, the same order is
    // located again by its number so the selection stays on it.
    m_hooks.setVoid(no, !isVoid);
    search();
    qCgd.locate(L(m_kind->number), no);
}

void DocOrderQueryTab::preview()
{
    const QString no = currentNo();
    if (no.isEmpty() || !m_hooks.preview) return;
    m_hooks.preview(no);
}

void DocOrderQueryTab::exportView()
{
    // Exports the grid of the current view, and only when it has rows.
    if (viewGrid()->rowCount() > 0) exportGridAs(viewGrid());
}
