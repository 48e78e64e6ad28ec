/*
 * Holds two till query forms. TF_Posxs_Tj sums quantity and amount per product over a period,
 * filtered by a product key. Its detail button or a double-click opens TF_Posxs_Tjmx modally with
 * the current row's product and the period. TF_Posxs_Tjmx lists that product's lines, can be
 * narrowed to one cashier, and previews the stored document of a line. Each form builds its SQL
 * through a pos:: function and opens its own dataset, which its page grid shows.
 */
#include "pos/tf_posxs_tj.h"
#include "books/combos.h"
#include "books/login_state.h"
#include "pos/bill_reports.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "ui/query_form/stored_preview.h"
#include "ui/widget_kit.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
using F = ColFormat;
using S = ColFooter;
using R = ColRight;

// The amount column is shown only to users with the sales-price right.
const QueryColumn kSumCols[] = {
    {"g_sn", "商品编号", 100, F::Text, S::Count, "记录数："},
    {"gname", "商品名称", 200},
    {"sl", "数量", 80, F::Quantity, S::Sum},
    {"zje", "金额", 100, F::Amount, S::Sum, nullptr, R::SalesPrice},
};

// The price, discount rate and line amount depend on the sales-price right; the first column's
// footer counts the lines.
const QueryColumn kLineCols[] = {
    {"pos_xsrq", "开单日期", 130, F::Text, S::Count, "单据数："},
    {"gl_djh", "单据号", 110},
    {"pos_dj", "单价", 80, F::Amount, S::None, nullptr, R::SalesPrice},
    {"dw_name", "单位", 50},
    {"pos_dzl", "打折率", 60, F::Text, S::None, nullptr, R::SalesPrice},
    {"pos_sl", "数量", 70, F::Quantity, S::Sum},
    {"pos_zje", "总金额", 90, F::Amount, S::Sum, nullptr, R::SalesPrice},
    {"g_xlh", "串号", 90, F::Text, S::None, nullptr, R::Always, true},
    {"a_name", "收银员", 70},
    {"g_sn", "g_sn", 40, F::Text, S::None, nullptr, R::Always, true},
    {"id", "id", 40, F::Text, S::None, nullptr, R::Always, true},
    {"pos_zhje", "pos_zhje", 40, F::Text, S::None, nullptr, R::Always, true},
    {"pos_cbj", "pos_cbj", 40, F::Text, S::None, nullptr, R::Always, true},
    {"pos_zcb", "pos_zcb", 40, F::Text, S::None, nullptr, R::Always, true},
    {"pos_lsj", "pos_lsj", 40, F::Text, S::None, nullptr, R::Always, true},
    {"pos_zsl", "pos_zsl", 40, F::Text, S::None, nullptr, R::Always, true},
    {"g_sptm", "g_sptm", 40, F::Text, S::None, nullptr, R::Always, true},
    {"t_ph", "生产批号", 90},
    {"t_scrq", "生产日期", 80},
    {"t_yxq", "有效期至", 80},
};
} // namespace

// ---------------------------------------------------------------- 商品销售统计

TF_Posxs_Tj::TF_Posxs_Tj(QWidget *parent) : QueryForm(parent)
{
    setObjectName(QStringLiteral("F_Posxs_Tj"));
    setWindowTitle(QStringLiteral("POS 商品销售统计"));
    resize(800, 600);
    Page &p = addPage("cxTab1", windowTitle(), "cxGrid1View", Q_Postj, kSumCols);
    cxGrid1View = p.grid;
    period = addPeriod(p, "tdate1", "tdate2", "btnMenu", QStringLiteral("销售日期："));
    tkey = addKeyBox(p, "tkey", QStringLiteral("商品信息："));
    p.filters->addStretch();
    // The page's query is this hook; the search button reaches it through search(0).
    p.search = [this] { btnSearchClick(); };
    addPageButton(p, "btnSearch", QStringLiteral("查询(F2)"), [this] { search(0); });
    addPageButton(p, "btn_Ckmx", QStringLiteral("查看明细"), [this] { btn_CkmxClick(); });
    btn_Prin = addPageButton(p, "btn_Prin", QStringLiteral("打印"), [this] { btn_PrinClick(); });
    addPageButton(p, "btn_Export", QStringLiteral("导出"), [this] { exportGrid(cxGrid1View, false); });
    addPageButton(p, "btn_Exit", QStringLiteral("退出"), [this] { reject(); });
    // A double-click on a row opens the same detail as the button.
    connect(cxGrid1View, &DataGrid::rowDoubleClicked, this, [this](int) { btn_CkmxClick(); });
}

void TF_Posxs_Tj::activate()
{
    // Each activation resets the period to this month and clears the key; no search runs until
    // asked.
    period.resetToThisMonth();
    tkey->clear();
}

// The print button follows showSj, and btn_PrinClick checks the same flag again before printing.
void TF_Posxs_Tj::applyRules() { btn_Prin->setEnabled(showSj); }

void TF_Posxs_Tj::btnSearchClick()
{
    const DateRange r = period.range();
    const BoundSql b = pos::productSalesSql(r.from, r.endExclusive(), tkey->text());
    Q_Postj.open(b.sql, b.params);
}

void TF_Posxs_Tj::btn_CkmxClick()
{
    // Needs a non-empty result with a current row.
    if (Q_Postj.isEmpty() || Q_Postj.currentRow() < 0) return;
    const DateRange r = period.range();
    // The detail gets the row's code and name plus the period's from and to, not the exclusive
    // end; the detail's activate parses these as yyyy-MM-dd.
    TF_Posxs_Tjmx detail({Q_Postj.text(QStringLiteral("g_sn")), Q_Postj.text(QStringLiteral("gname")), r.from, r.to}, this);
    // Modal, and the detail lives only for this call, so each opening builds a fresh form.
    detail.showModal();
}

void TF_Posxs_Tj::btn_PrinClick()
{
    if (!showSj) return;
    ListPrint p;
    p.templateFile = QStringLiteral("postj.fr3");
    // The template postj.fr3 reads its data from this grid under the name frxDBDataset1, and the
    // period goes along for the report.
    p.datasets = {{QStringLiteral("frxDBDataset1"), cxGrid1View}};
    p.period = &period;
    printList(p);
}

// ---------------------------------------------------------------- 商品销售明细

TF_Posxs_Tjmx::TF_Posxs_Tjmx(const PosProductLines &product, QWidget *parent) : QueryForm(parent), m_product(product)
{
    setObjectName(QStringLiteral("F_Posxs_Tjmx"));
    setWindowTitle(QStringLiteral("商品销售明细"));
    resize(1000, 560);
    Page &p = addPage("cxTab1", windowTitle(), "cxGrid1View", Q_Postjmx, kLineCols);
    cxGrid1View = p.grid;
    period = addPeriod(p, "tdate1", "tdate2", "btnMenu", QStringLiteral("查询时间："));
    p.filters->addWidget(new QLabel(QStringLiteral("商品名称："), p.widget));
    // The product name is fixed for the detail's lifetime; only the period and the cashier can
    // change.
    lName = labelNamed(p.widget, "lName", product.gName);
    p.filters->addWidget(lName);
    p.filters->addWidget(new QLabel(QStringLiteral("收银员："), p.widget));
    comAdmin = keyedCombo(p.widget, "comAdmin");
    p.filters->addWidget(comAdmin);
    p.filters->addStretch();
    p.search = [this] { btnSearchClick(); };
    addPageButton(p, "btnSearch", QStringLiteral("查询(F2)"), [this] { search(0); });
    addPageButton(p, "btn_ChaKan", QStringLiteral("查看单据"), [this] { btn_ChaKanClick(); });
    addPageButton(p, "btn_Export", QStringLiteral("导出"), [this] { exportGrid(cxGrid1View, false); });
    addPageButton(p, "btn_Exit", QStringLiteral("退出"), [this] { reject(); });
    connect(cxGrid1View, &DataGrid::rowDoubleClicked, this, [this](int) { btn_ChaKanClick(); });
    // Changing the cashier reruns the search on page 0.
    connect(comAdmin, &QComboBox::currentIndexChanged, this, searchOnChange(0));
}

void TF_Posxs_Tjmx::activate()
{
    // A date that does not parse leaves that end of the period as addPeriod set it.
    const QDate from = QDate::fromString(m_product.from, QStringLiteral("yyyy-MM-dd"));
    const QDate to = QDate::fromString(m_product.to, QStringLiteral("yyyy-MM-dd"));
    if (from.isValid()) period.from->setDate(from);
    if (to.isValid()) period.to->setDate(to);
    fillAdminCombo(*comAdmin, QStringLiteral("所有收银员"));
    // Selects the first entry when the list has any.
    comAdmin->setCurrentIndex(comAdmin->count() ? 0 : -1);
}

void TF_Posxs_Tjmx::btnSearchClick()
{
    const DateRange r = period.range();
    // The cashier matches exactly: "A" never brings "AB".
    const QString cashier = comAdmin->currentIndex() < 0 || comAdmin->currentKey() == QLatin1String("-1") ? QString()
                                                                                                         : comAdmin->currentText();
    const BoundSql b = pos::productLinesSql(m_product.gSn, r.from, r.endExclusive(), cashier);
    Q_Postjmx.open(b.sql, b.params);
}

void TF_Posxs_Tjmx::btn_ChaKanClick()
{
    if (Q_Postjmx.isEmpty() || Q_Postjmx.currentRow() < 0) return;
    // Opens the preview of the stored document whose number is the current line's gl_djh.
    previewStoredDocument(Q_Postjmx.text(QStringLiteral("gl_djh")), this);
}
