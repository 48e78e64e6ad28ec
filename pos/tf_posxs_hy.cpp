/*
 * Builds the member consumption query form with two pages. The first lists members' till bills,
 * with the lines of the selected bill in a panel below. The second lists the ledger rows of those
 * bills with their margin rate. One shared filter row (period, member level, member search,
 * bill-kind menu) feeds btnSearch1Click, which writes bound SQL for whichever page is current and
 * opens Q_Hyxftj or Q_Hyxftj2. Moving the current bill row reopens Q_Hyxftj1 through
 * showBillLines, and switching tabs searches the newly shown page. activate refills the level
 * combo and resets the filters; FormClose also closes the lines dataset.
 */
#include "pos/tf_posxs_hy.h"
#include "books/card_numbers.h"
#include "base/text_safe.h"
#include "books/bound_sql.h"
#include "books/login_state.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "ui/query_form/stored_preview.h"
#include "ui/date_ranges.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using F = ColFormat;
using S = ColFooter;
using R = ColRight;

// Columns of the bill page: gl_djh carries a count footer headed "单据数：" and the money columns a
// Sum footer; dlx is not a table column but is computed by the page-0 query.
const QueryColumn kBillCols[] = {
    {"id", "id", 40, F::Text, S::None, nullptr, R::Always, true},
    {"gl_djh", "单据号", 110, F::Text, S::Count, "单据数："},
    {"hy_sn", "hy_sn", 40, F::Text, S::None, nullptr, R::Always, true},
    {"pos_xsrq", "单据日期", 130},
    {"dlx", "单据类型", 80},
    {"hy_bh", "会员编号", 90},
    {"hy_name", "会员名称", 90},
    {"hy_mobile", "手机", 100},
    {"hl_name", "会员级别", 70},
    {"kh_sn", "kh_sn", 40, F::Text, S::None, nullptr, R::Always, true},
    {"pos_yfje", "应收金额", 90, F::Amount, S::Sum},
    {"pos_sfje", "实收金额", 90, F::Amount, S::Sum},
    {"pos_mlje", "抹零金额", 80, F::Amount, S::Sum},
    {"pos_note", "pos_note", 40, F::Text, S::None, nullptr, R::Always, true},
    {"pos_xj", "现金", 80, F::Amount, S::Sum},
    {"pos_czk", "储值卡", 80, F::Amount, S::Sum},
    {"pos_yhk", "银行卡", 80, F::Amount, S::Sum},
    {"pos_djq", "代金券", 80, F::Amount, S::Sum},
    {"pos_rjid", "pos_rjid", 40, F::Text, S::None, nullptr, R::Always, true},
    {"pos_wxje", "微信", 80, F::Amount, S::Sum},
    {"pos_zfbje", "支付宝", 80, F::Amount, S::Sum},
    {"pos_zlje", "找零金额", 80, F::Amount, S::Sum},
    {"pos_bcjf", "本次积分", 70, F::Quantity, S::Sum},
    {"a_name", "操作员", 70},
};

// Columns of the lines grid under the bill page; this grid is not a page, so applyRules applies
// the R::SalesPrice rights on price, discount and total to it explicitly.
const QueryColumn kLineCols[] = {
    {"g_sn", "商品编号", 90, F::Text, S::Caption, "商品数："},
    {"g_name", "商品名称", 160, F::Text, S::Count},
    {"gg_name", "规格型号", 90},
    {"dw_name", "单位", 50},
    {"color_name", "注册证号", 90, F::Text, S::None, nullptr, R::Always, true},
    {"pos_dj", "单价", 80, F::Amount, S::None, nullptr, R::SalesPrice},
    {"pos_dzl", "打折率", 60, F::Text, S::None, nullptr, R::SalesPrice},
    {"pos_sl", "数量", 70, F::Quantity, S::Sum},
    {"pos_zje", "总金额", 90, F::Amount, S::Sum, nullptr, R::SalesPrice},
};

// Columns of the ledger page; lrl is computed by the query as margin over total in percent, and
// gl_lr and lrl need R::BothPrices.
const QueryColumn kLedgerCols[] = {
    {"id", "id", 40, F::Text, S::None, nullptr, R::Always, true},
    {"gl_flag", "gl_flag", 40, F::Text, S::None, nullptr, R::Always, true},
    {"gl_djh", "单据号", 110, F::Text, S::Count, "记录数："},
    {"gl_kdrq", "开单日期", 130},
    {"g_sn", "商品编号", 90},
    {"g_name", "商品名称", 150},
    {"gg_name", "规格型号", 90},
    {"dw_name", "单位", 50},
    {"gl_dj", "销售单价", 80, F::Amount, S::None, nullptr, R::SalesPrice},
    {"gl_sl", "销售数量", 70, F::Quantity, S::Sum},
    {"gl_zje", "总金额", 90, F::Amount, S::Sum, nullptr, R::SalesPrice},
    {"gl_lr", "毛利", 80, F::Amount, S::Sum, nullptr, R::BothPrices},
    {"lrl", "毛利率(%)", 70, F::Rate, S::None, nullptr, R::BothPrices},
    {"hy_bh", "会员编号", 90},
    {"hy_name", "会员名称", 90},
    {"hy_mobile", "手机", 100},
    {"hl_name", "会员类别", 70},
    {"u_name", "经办人", 70},
    {"a_name", "操作员", 70},
    {"ck_name", "仓库名称", 80},
};

// The member search on card number, name, short code and mobile (and more columns when given).
QString memberKey(BoundSql &b, const QString &key, const QStringList &more = {})
{
    // Card numbers, names and mobiles are stored in the card number's form.
    const QString k = members::cardKey(key);
    // A key that cardKey reduces to nothing adds no condition, so a blank search box matches every
    // member.
    if (k.isEmpty()) return QString();
    // The key is wrapped as a substring pattern, so "138" becomes "%138%", and the one bound value
    // is written against every searched column.
    const QString v = b.bind(QLatin1Char('%') + k + QLatin1Char('%'));
    QStringList parts;
    // The extra columns are appended after the four member columns, so the ledger page's goods
    // number and name are searched in the same OR group.
    for (const QString &c : QStringList{"h.hy_bh", "h.hy_name", "h.hy_jm", "h.hy_mobile"} + more) parts << c + QStringLiteral(" like ") + v;
    // The leading " and (" lets the result be appended straight after other WHERE conditions; the
    // parentheses keep the OR group from loosening them.
    return QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QStringLiteral(") ");
}
} // namespace

TF_Posxs_Hy::TF_Posxs_Hy(QWidget *parent) : QueryForm(parent)
{
    setObjectName(QStringLiteral("F_Posxs_Hy"));
    setWindowTitle(QStringLiteral("会员消费统计"));
    resize(1150, 680);

    // One filter row over both pages.
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    // Picking a period preset re-runs the search of the page now shown.
    const PeriodControls c =
        addPeriodControls(this, filters, "tdate1", "tdate2", "btnMenu", QStringLiteral("..."), [this] { searchShown(); });
    // The created date edits and presets are copied into period, whose range() and
    // resetToThisMonth() the search and activate rely on.
    period.from = c.from;
    period.to = c.to;
    period.presets = c.presets;
    filters->addWidget(new QLabel(QStringLiteral("会员级别："), this));
    comLb = keyedCombo(this, "comLb");
    filters->addWidget(comLb);
    filters->addWidget(new QLabel(QStringLiteral("会员编号/名称/手机："), this));
    tchkKey = lineEdit(this, "tchkKey");
    dropTypedChars(tchkKey);
    filters->addWidget(tchkKey);
    btnFilter = new QToolButton(this);
    btnFilter->setObjectName(QStringLiteral("btnFilter"));
    btnFilter->setText(QStringLiteral("数据过滤"));
    btnFilter->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(btnFilter);
    // The kind chosen here is matched against the first two characters of gl_djh; the empty string
    // drops that condition.
    menu->addAction(QStringLiteral("所有单据(&X)"), this, [this] { setKind(QString()); });
    menu->addAction(QStringLiteral("商品销售单(&Y)"), this, [this] { setKind(QStringLiteral("XS")); });
    menu->addAction(QStringLiteral("销售退货单(&Z)"), this, [this] { setKind(QStringLiteral("XT")); });
    btnFilter->setMenu(menu);
    filters->addWidget(btnFilter);
    filters->addStretch();
    auto *bar = new QHBoxLayout;
    QPushButton *btnSearch1 = addButton(this, bar, "btnSearch1", QStringLiteral("查询(F2)"));
    btn_ChaKan = addButton(this, bar, "btn_ChaKan", QStringLiteral("查看单据"));
    QPushButton *btn_Export = addButton(this, bar, "btn_Export", QStringLiteral("导出"));
    QPushButton *btn_Exit = addButton(this, bar, "btn_Exit", QStringLiteral("退出"));
    bar->addStretch();
    // Filters and the button bar go above the pages at the top of the form's layout, in that
    // order.
    m_lay->insertLayout(0, filters);
    m_lay->insertLayout(1, bar);
    connect(tchkKey, &QLineEdit::returnPressed, this, [this] { searchShown(); });
    connect(btnSearch1, &QPushButton::clicked, this, [this] { searchShown(); });
    connect(btn_ChaKan, &QPushButton::clicked, this, &TF_Posxs_Hy::btn_ChaKanClick);
    connect(btn_Export, &QPushButton::clicked, this, [this] { exportGrid(currentPage().grid, true); });
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);

    Page &bills = addPage("cxTab1", QStringLiteral("销售单据表"), "cxGrid1View", Q_Hyxftj, kBillCols);
    cxGrid1View = bills.grid;
    // The lines panel is placed inside the bill page at position 2 of its vertical layout;
    // resizeEvent sets its height.
    linesPanel = new QWidget(bills.widget);
    linesPanel->setObjectName(QStringLiteral("RzPanel_Mx"));
    auto *lv = new QVBoxLayout(linesPanel);
    lv->setContentsMargins(0, 0, 0, 0);
    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("单据的详细信息："), linesPanel));
    lMsg = labelNamed(linesPanel, "lMsg");
    head->addWidget(lMsg);
    head->addStretch();
    lv->addLayout(head);
    cxGrid11View = new DataGrid(linesPanel);
    cxGrid11View->setObjectName(QStringLiteral("cxGrid11View"));
    cxGrid11View->setDataset(&Q_Hyxftj1);
    addQueryColumns(cxGrid11View, kLineCols);
    lv->addWidget(cxGrid11View, 1);
    static_cast<QVBoxLayout *>(bills.widget->layout())->insertWidget(2, linesPanel);
    Page &ledger = addPage("cxTab2", QStringLiteral("销售商品汇总"), "cxGrid2View", Q_Hyxftj2, kLedgerCols);
    cxGrid2View = ledger.grid;
    // Both pages route their search to btnSearch1Click, which picks its query by the current page
    // index.
    bills.search = ledger.search = [this] { btnSearch1Click(); };
    // Every change of the current bill row, including the one after reopening, refreshes the lines
    // panel.
    connect(&Q_Hyxftj, &Dataset::currentChanged, this, [this](int) { showBillLines(); });
    connect(cxGrid1View, &DataGrid::rowDoubleClicked, this, [this](int) { btn_ChaKanClick(); });
    // Each tab switch searches the page just shown, so a page reflects the filters in force when
    // it was entered.
    connect(tabs(), &QTabWidget::currentChanged, this, [this](int i) { search(i); });
}

void TF_Posxs_Hy::activate()
{
    // The first page is shown before the filters are reset.
    showPage(0);
    comLb->clear();
    // The "-1" key marks the all-levels entry; btnSearch1Click turns it into no level condition.
    comLb->addKeyed(QStringLiteral("所有级别"), QStringLiteral("-1"));
    const ResultSet rs = openSelect(QStringLiteral("select hl_name,hl_sn from jxc_hyfl order by id"));
    for (int r = 0; r < rs.rowCount(); ++r) comLb->addKeyed(rs.text(r, 0), rs.text(r, 1));
    comLb->setCurrentIndex(0);
    tchkKey->clear();
    period.resetToThisMonth();
    lMsg->clear();
}

void TF_Posxs_Hy::applyRules()
{
    // The page grids are set up through addPage; the lines grid is added by hand, so its column
    // rights are applied here.
    applyColumnRights(cxGrid11View, kLineCols);
    // btn_ChaKanClick checks showSj again, so a double-click on a bill cannot bypass the disabled
    // button.
    btn_ChaKan->setEnabled(showSj);
}

void TF_Posxs_Hy::FormClose()
{
    QueryForm::FormClose();
    // Q_Hyxftj1 belongs to no page, so it is closed here after the base close.
    Q_Hyxftj1.close();
}

void TF_Posxs_Hy::resizeEvent(QResizeEvent *e)
{
    QueryForm::resizeEvent(e);
    const int h = e->size().height();
    // Up to 650 pixels the panel is 205 high; above that it takes (h - 260) / 2 - 30, so h = 800
    // gives 270 / 1 ... 540 / 2 - 30 = 240.
    linesPanel->setFixedHeight(h <= 650 ? 205 : (h - 260) / 2 - 30);
}

void TF_Posxs_Hy::setKind(const QString &k)
{
    // The kind persists for later searches until another menu entry replaces it.
    kind = k;
    searchShown();
}

void TF_Posxs_Hy::btnSearch1Click()
{
    BoundSql b;
    const DateRange r = period.range();
    // The all-levels key "-1" becomes an empty level, which adds no level condition.
    const QString level = comLb->currentKey() == QLatin1String("-1") ? QString() : comLb->currentKey();
    // Members and levels that exist; held bills are no sales.
    const QString common = QStringLiteral(" and ifnull(n.pos_note,'')<>'gd' ") + ownWarehousesCondition(b, QStringLiteral("n.ck_sn")) +
                           (level.isEmpty() ? QString() : QStringLiteral(" and h.hl_sn=") + b.bind(level)) +
                           (kind.isEmpty() ? QString() : QStringLiteral(" and substr(n.gl_djh,1,2)=") + b.bind(kind));
    // The date range is half-open: rows from r.from up to but not including endExclusive(), so the
    // whole last day of the period counts.
    if (currentPageIndex() == 0) {
        // dlx is derived from the bill number: an "XT" prefix reads as a return, anything else as
        // a sale; rows come newest first, with ties broken by id.
        b.sql = QStringLiteral("select n.*,h.hy_bh,h.hy_name,h.hy_zhje,h.hy_mobile,l.hl_name,case when substr(n.gl_djh,1,2)='XT' "
                               "then '销售退货单' else '商品销售单' end as dlx from jxc_posxsd n join jxc_hyxx h on h.hy_sn=n.hy_sn "
                               "join jxc_hyfl l on l.hl_sn=h.hl_sn where n.pos_xsrq>=") +
                b.bind(r.from) + QStringLiteral(" and n.pos_xsrq<") + b.bind(r.endExclusive()) + common +
                memberKey(b, tchkKey->text()) + QStringLiteral(" order by n.pos_xsrq desc,n.id desc");
        // The label is cleared before reopening; the currentChanged signal then refills it for the
        // new current row.
        lMsg->clear();
        Q_Hyxftj.open(b.sql, b.params);
        return;
    }
    // The margin rate is gl_lr * 100 / gl_zje rounded to 2 places, e.g. 25 on 200 gives 12.5; a
    // zero total yields 0 instead of dividing by zero.
    b.sql = QStringLiteral("select x.*,case when x.gl_zje<>0 then round(x.gl_lr*100.0/x.gl_zje,2) else 0 end as lrl,h.hy_bh,h.hy_name,"
                           "h.hy_mobile,l.hl_name from jxc_goodslist x join jxc_posxsd n on n.gl_djh=x.gl_djh join jxc_hyxx h on "
                           "h.hy_sn=n.hy_sn join jxc_hyfl l on l.hl_sn=h.hl_sn where x.gl_kdrq>=") +
            b.bind(r.from) + QStringLiteral(" and x.gl_kdrq<") + b.bind(r.endExclusive()) + common +
            memberKey(b, tchkKey->text(), {QStringLiteral("x.g_sn"), QStringLiteral("x.g_name")}) +
            QStringLiteral(" order by x.gl_kdrq desc,x.id");
    Q_Hyxftj2.open(b.sql, b.params);
}

void TF_Posxs_Hy::showBillLines()
{
    lMsg->clear();
    // With no rows or no current row the lines dataset is closed, so the panel shows nothing
    // stale.
    if (Q_Hyxftj.isEmpty() || Q_Hyxftj.currentRow() < 0) {
        Q_Hyxftj1.close();
        return;
    }
    // The label shows the bill number and its derived type, e.g. a number followed by "销售退货单".
    lMsg->setText(Q_Hyxftj.text(QStringLiteral("gl_djh")) + QStringLiteral("  ") + Q_Hyxftj.text(QStringLiteral("dlx")));
    // The left join keeps lines whose goods row is missing; t_zp is appended to the goods name,
    // with a null t_zp treated as empty.
    Q_Hyxftj1.open(QStringLiteral("select m.*,g.g_name||ifnull(m.t_zp,'') as g_name,g.gg_name,g.color_name from jxc_posxssp m "
                                  "left join jxc_goods g on g.g_sn=m.g_sn where m.gl_djh=? order by m.id"),
                   {Q_Hyxftj.text(QStringLiteral("gl_djh"))});
}

void TF_Posxs_Hy::btn_ChaKanClick()
{
    // Viewing documents needs showSj; without it the call does nothing.
    if (!showSj) return;
    // Both page datasets carry gl_djh, so either page opens the stored document of its current
    // row.
    Dataset &ds = currentPageIndex() == 0 ? Q_Hyxftj : Q_Hyxftj2;
    if (ds.isEmpty() || ds.currentRow() < 0) return;
    previewStoredDocument(ds.text(QStringLiteral("gl_djh")), this);
}
