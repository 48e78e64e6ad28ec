/*
 * Lists the POS sale bills of a period so that one can be picked for a return. BillListForm
 * receives the dataset names Q_Poslsz and Q_Poslsz2 and provides the period edits and the two
 * grids: cxGrid for the bills and cxGrid2 for the lines. listQuery supplies pos::saleBills for the
 * period and the key text. btn_OK3Click stores the current bill number in m_chosen and accepts,
 * and the return form reads chosen() afterwards.
 */
#include "pos/tf_posxs_thimport.h"
#include "base/clock.h"
#include "pos/returns.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/date_ranges.h"
#include "ui/query_form/query_columns.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

namespace {
using F = ColFormat;
using S = ColFooter;
using R = ColRight;
// The bill total is shown only to users with the sales-price right.
const QueryColumn kBills[] = {
    {"pos_xsrq", "销售日期", 140},
    {"gl_djh", "单据号", 120, F::Text, S::Count, "记录数："},
    {"pos_sfje", "总金额", 80, F::Quantity, S::Sum, nullptr, R::SalesPrice},
    {"pos_xj", "现金", 80, F::Amount, S::Sum},
    {"pos_czk", "储值卡", 80, F::Amount, S::Sum},
    {"pos_yhk", "银行卡", 80, F::Amount, S::Sum},
    {"pos_wxje", "微信", 80, F::Quantity, S::Sum},
    {"pos_zfbje", "支付宝", 80, F::Quantity, S::Sum},
    {"hy_bh", "会员卡号", 90},
    {"hy_name", "会员名称", 90},
};
} // namespace

TF_Posxs_ThImport::TF_Posxs_ThImport(QWidget *parent) : BillListForm("Q_Poslsz", "Q_Poslsz2", parent)
{
    setObjectName(QStringLiteral("F_Posxs_ThImport"));
    setWindowTitle(QStringLiteral("POS销售信息"));
    resize(900, 600);
    btnMenu = new QComboBox(this);
    btnMenu->setObjectName(QStringLiteral("btnMenu"));
    fillDatePresets(btnMenu);
    tkey = lineEdit(this, "tkey");
    dropTypedChars(tkey);
    searchRow()->addWidget(btnMenu);
    searchRow()->addWidget(new QLabel(QStringLiteral("单号/会员："), this));
    searchRow()->addWidget(tkey);
    QPushButton *s = addButton(this, searchRow(), "btnSearch", QStringLiteral("查询(F2)"));
    searchRow()->addStretch();
    addQueryColumns(cxGrid, kBills);
    // On the line grid the unit price follows the sales-price right; the line amount gets a sum
    // footer, and columnsChanged is called after the column is added.
    cxGrid2->setColumnVisible(QStringLiteral("pos_dj"), columnAllowed(R::SalesPrice));
    cxGrid2->addColumn(QStringLiteral("pos_zje"), QStringLiteral("金额"), 80).footer = GridColumn::Summary::Sum;
    cxGrid2->columnsChanged();
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    QPushButton *ok = addButton(this, bar, "btn_OK3", QStringLiteral("确定(F5)"));
    QPushButton *exp = addButton(this, bar, "btn_Export", QStringLiteral("导出"));
    QPushButton *x = addButton(this, bar, "btn_Exit", QStringLiteral("退出"));
    mainLayout()->addLayout(bar);
    connect(s, &QPushButton::clicked, this, &TF_Posxs_ThImport::btnSearch2Click);
    connect(tkey, &QLineEdit::returnPressed, this, &TF_Posxs_ThImport::btnSearch2Click);
    connect(ok, &QPushButton::clicked, this, &TF_Posxs_ThImport::btn_OK3Click);
    connect(exp, &QPushButton::clicked, this, &TF_Posxs_ThImport::btn_ExportClick);
    connect(x, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxGrid, &DataGrid::rowDoubleClicked, this, [this](int) { btn_OK3Click(); });
    // Choosing a date preset sets tdate1 and tdate2 and runs the search at once.
    connect(btnMenu, &QComboBox::activated, this, [this] {
        applyDatePreset(btnMenu, tdate1, tdate2);
        btnSearch2Click();
    });
}

void TF_Posxs_ThImport::FormActivate()
{
    const QDate today = sysToday();
    // The period starts at the first of this month and ends today. m_chosen is cleared so that a
    // picker closed without OK reports no bill, and the search runs immediately.
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    tkey->clear();
    m_chosen.clear();
    btnSearch2Click();
    // Prices and bill totals only with the right to see selling prices.
    const bool sj = columnAllowed(ColRight::SalesPrice);
    applyColumnRights(cxGrid, kBills);
    // The rights are reapplied on each activation, so three line columns follow the sales-price
    // right as it stands at that moment.
    for (const char *c : {"pos_dj", "pos_zje", "dhdj"}) cxGrid2->setColumnVisible(QLatin1String(c), sj);
}

void TF_Posxs_ThImport::FormClose()
{
    dmSet(QStringLiteral("Q_Poslsz")).close();
    dmSet(QStringLiteral("Q_Poslsz2")).close();
}

pos::Query TF_Posxs_ThImport::listQuery(const QString &from, const QString &to) const
{
    // The period strings come from the base form; the key text is passed as typed.
    return pos::saleBills(from, to, tkey->text());
}

void TF_Posxs_ThImport::btn_OK3Click()
{
    // With no current bill, currentDjh is empty and the dialog stays open.
    m_chosen = currentDjh();
    if (!m_chosen.isEmpty()) accept();
}

void TF_Posxs_ThImport::btn_ExportClick()
{
    // An empty bill grid exports nothing.
    if (cxGrid->rowCount() == 0) return;
    exportGridAs(cxGrid);
}

void TF_Posxs_ThImport::resizeEvent(QResizeEvent *e)
{
    BillListForm::resizeEvent(e);
    // Fixes the line grid's height: a window 600 high gives h = 245 and a 209-pixel grid, and one
    // 900 high gives (900 - 260) / 2 = 320 and a 284-pixel grid.
    const int h = height() <= 650 ? 245 : (height() - 260) / 2;
    cxGrid2->setMinimumHeight(h - 36);
    cxGrid2->setMaximumHeight(h - 36);
}
