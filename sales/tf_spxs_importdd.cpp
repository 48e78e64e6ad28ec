#include "sales/tf_spxs_importdd.h"
#include "base/clock.h"
#include "books/login_state.h"
#include "ui/data_grid.h"
#include "ui/date_ranges.h"
#include "ui/doc_form/doc_lines.h"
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

const std::vector<LineColumn> kOrderCols = {
    {"gl_djh", "单据号", 110, V::Always, F::Text, nullptr, false},
    {"ls_xsrq", "开单日期", 110, V::Always, F::Text, nullptr, false},
    {"kh_name", "客户名称", 150, V::Always, F::Text, nullptr, false},
    {"ck_name", "仓库名称", 90, V::Always, F::Text, nullptr, false},
    {"ls_yfje", "应收金额", 90, V::Sj, F::Amount, nullptr, true},
    {"ls_qk", "已导入", 50, V::Always, F::Text, nullptr, false},
    {"u_name", "经办人", 70, V::Always, F::Text, nullptr, false},
    {"a_name", "操作员", 70, V::Always, F::Text, nullptr, false},
    {"gl_djh2", "原始单号", 100, V::Always, F::Text, nullptr, false},
    {"ls_note", "备注", 140, V::Always, F::Text, nullptr, false},
};

const std::vector<LineColumn> kOrderLineCols = {
    {"g_sn", "商品编号", 80, V::Always, F::Text, nullptr, false},
    {"g_name", "商品名称", 150, V::Always, F::Text, nullptr, false},
    {"gg_name", "规格型号", 90, V::Always, F::Text, nullptr, false},
    {"dw_name", "单位", 50, V::Always, F::Text, nullptr, false},
    {"ls_dj", "单价", 80, V::Sj, F::Amount, nullptr, false},
    {"ls_dzl", "打折率", 60, V::Discount, F::Rate, nullptr, false},
    {"ls_cksl", "销售数量", 80, V::Always, F::Qty, nullptr, true},
    {"ls_sl", "订单数量", 80, V::Always, F::Qty, nullptr, true},
    {"dsl", "剩余数量", 80, V::Always, F::Qty, nullptr, true},
    {"ls_zje", "总金额", 90, V::Sj, F::Amount, nullptr, true},
};

const std::vector<LineColumn> kDetailCols = {
    {"gl_djh", "单据号", 110, V::Always, F::Text, nullptr, false},
    {"ls_xsrq", "日期", 110, V::Always, F::Text, nullptr, false},
    {"g_sn", "商品编号", 80, V::Always, F::Text, nullptr, false},
    {"g_name", "商品名称", 150, V::Always, F::Text, nullptr, false},
    {"dw_name", "单位", 50, V::Always, F::Text, nullptr, false},
    {"gg_name", "产品规格", 90, V::Always, F::Text, nullptr, false},
    {"ls_cksl", "销售数量", 80, V::Always, F::Qty, nullptr, true},
    {"ls_sl", "订单数量", 80, V::Always, F::Qty, nullptr, true},
    {"dsl", "剩余数量", 80, V::Always, F::Qty, nullptr, true},
    {"ls_dj", "单价", 80, V::Sj, F::Amount, nullptr, false},
    {"ls_dzl", "折扣", 60, V::Discount, F::Rate, nullptr, false},
    {"ls_zje", "总金额", 90, V::Sj, F::Amount, nullptr, true},
    {"kh_name", "客户名称", 150, V::Always, F::Text, nullptr, false},
    {"ck_name", "仓库", 90, V::Always, F::Text, nullptr, false},
};

DataGrid *listGrid(QWidget *parent, const char *name, Dataset *data, const std::vector<LineColumn> &cols)
{
    auto *g = new DataGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setDataset(data);
    setupListGrid(g, cols, salesLineVisibility());
    if (GridColumn *qk = g->column(QStringLiteral("ls_qk"))) qk->check = true;
    g->columnsChanged();
    return g;
}
} // namespace

TF_Spxs_ImportDD::TF_Spxs_ImportDD(const simport::SaleTarget &target, QWidget *parent) : HvForm(parent), m_target(target)
{
    setObjectName(QStringLiteral("F_Spxs_ImportDD"));
    setWindowTitle(QStringLiteral("导入销售订单"));
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询时间："), this));
    tdate1 = dateEdit(this, "tdate1");
    top->addWidget(tdate1);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    tdate2 = dateEdit(this, "tdate2");
    top->addWidget(tdate2);
    btnDate = new QToolButton(this);
    btnDate->setObjectName(QStringLiteral("btnDate"));
    btnDate->setText(QStringLiteral("▼"));
    btnDate->setPopupMode(QToolButton::InstantPopup);
    attachDateMenu(btnDate, tdate1, tdate2, [this] {
        // 所有时间 starts in 2010 here.
        const DateRange all = datePresetRange(DatePreset::AllTime, sysToday());
        if (tdate1->date().toString(kDate) == all.from && tdate2->date().toString(kDate) == all.to)
            tdate1->setDate(QDate(2010, 1, 1));
        btnSearch1Click();
    });
    top->addWidget(btnDate);
    top->addWidget(new QLabel(QStringLiteral("客户/单据号："), this));
    tkey = lineEdit(this, "tkey");
    dropTypedChars(tkey);
    top->addWidget(tkey);
    btnSearch1 = addButton(this, top, "btnSearch1", QStringLiteral("查询(F2)"));
    chkDr = new QCheckBox(QStringLiteral("显示已完成单据"), this);
    chkDr->setObjectName(QStringLiteral("chkDr"));
    top->addWidget(chkDr);
    top->addStretch();
    lay->addLayout(top);
    auto *second = new QHBoxLayout;
    rDjb = new QRadioButton(QStringLiteral("单据表"), this);
    rDjb->setObjectName(QStringLiteral("rDjb"));
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    rMxb->setObjectName(QStringLiteral("rMxb"));
    rDjb->setChecked(true);
    second->addWidget(rDjb);
    second->addWidget(rMxb);
    chkYs = new QCheckBox(QStringLiteral("导入单据的原始数量"), this);
    chkYs->setObjectName(QStringLiteral("chkYs"));
    second->addWidget(chkYs);
    second->addWidget(new QLabel(QStringLiteral("明细表可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选，点击【确定】按钮或者右键添加"), this));
    second->addStretch();
    lay->addLayout(second);

    views = new QStackedWidget(this);
    auto *docPage = new QWidget;
    auto *dl = new QVBoxLayout(docPage);
    dl->setContentsMargins(0, 0, 0, 0);
    cxGrid1View = listGrid(docPage, "cxGrid1View", &qCgd, kOrderCols);
    dl->addWidget(cxGrid1View, 2);
    ghsname = labelNamed(docPage, "ghsname");
    dl->addWidget(ghsname);
    cxGrid11View = listGrid(docPage, "cxGrid11View", &qCgsp2, kOrderLineCols);
    dl->addWidget(cxGrid11View, 1);
    views->addWidget(docPage);
    cxGrid21View = listGrid(nullptr, "cxGrid21View", &qZjjh, kDetailCols);
    cxGrid21View->setMultiSelect(true);
    views->addWidget(cxGrid21View);
    lay->addWidget(views, 1);
    btnRAdd = cxGrid21View->popupMenu()->addAction(QStringLiteral("添加选中商品(&Z)"));
    btnRAdd->setObjectName(QStringLiteral("btnRAdd"));

    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btn_OK3 = addButton(this, bar, "btn_OK3", QStringLiteral("确定"));
    btn_Export = addButton(this, bar, "btn_Export", QStringLiteral("导出"));
    btn_Exit = addButton(this, bar, "btn_Exit", QStringLiteral("退出"));
    lay->addLayout(bar);

    connect(btnSearch1, &QPushButton::clicked, this, &TF_Spxs_ImportDD::btnSearch1Click);
    connect(tkey, &QLineEdit::returnPressed, this, &TF_Spxs_ImportDD::btnSearch1Click);
    connect(rDjb, &QRadioButton::clicked, this, [this] { showView(false); });
    connect(rMxb, &QRadioButton::clicked, this, [this] { showView(true); });
    connect(chkDr, &QCheckBox::clicked, this, &TF_Spxs_ImportDD::btnSearch1Click);
    connect(cxGrid1View, &DataGrid::currentRowChanged, this, &TF_Spxs_ImportDD::setCgsp);
    connect(btnRAdd, &QAction::triggered, this, [this] {
        if (btnRAddClick()) accept();
    });
    connect(btn_OK3, &QPushButton::clicked, this, &TF_Spxs_ImportDD::btn_OK3Click);
    connect(btn_Export, &QPushButton::clicked, this, [this] {
        if (!qCgd.isEmpty()) exportGridAs(cxGrid1View, true);
    });
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 620);
}

void TF_Spxs_ImportDD::FormActivate()
{
    m_holding = true;
    const QDate today = sysToday();
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    tkey->clear();
    chkYs->setChecked(false);
    chkDr->setChecked(false);
    rDjb->setChecked(true);
    views->setCurrentIndex(0);
    const LineVisibility vis = salesLineVisibility();
    applyLineVisibility(cxGrid1View, kOrderCols, vis);
    applyLineVisibility(cxGrid11View, kOrderLineCols, vis);
    applyLineVisibility(cxGrid21View, kDetailCols, vis);
    cxGrid1View->setColumnVisible(QStringLiteral("gl_djh2"), isTrue(csYsdh));
    m_holding = false;
    btnSearch1Click();
}

void TF_Spxs_ImportDD::FormClose()
{
    for (Dataset *d : {&qCgd, &qCgsp2, &qZjjh}) d->close();
}

void TF_Spxs_ImportDD::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_F2) {
        key = 0;
        btnSearch1Click();
    }
}

void TF_Spxs_ImportDD::btnSearch1Click()
{
    if (m_holding) return;
    orderimport::Filter f;
    f.from = tdate1->date().toString(kDate);
    f.to = tdate2->date().toString(kDate);
    f.key = tkey->text();
    f.finished = chkDr->isChecked();
    Params ps;
    if (rMxb->isChecked()) {
        qZjjh.open(simport::detailSql(f, ps), ps);
    } else {
        qCgd.open(simport::ordersSql(f, ps), ps);
        setCgsp();
    }
}

void TF_Spxs_ImportDD::setCgsp()
{
    ghsname->clear();
    if (qCgd.isEmpty() || qCgd.currentRow() < 0) {
        qCgsp2.close();
        return;
    }
    ghsname->setText(qCgd.text(QStringLiteral("gl_djh")) + QLatin1Char(' ') + qCgd.text(QStringLiteral("kh_name")));
    qCgsp2.open(simport::orderLinesSql(), {qCgd.text(QStringLiteral("gl_djh"))});
}

void TF_Spxs_ImportDD::showView(bool detail)
{
    rDjb->setChecked(!detail);
    rMxb->setChecked(detail);
    views->setCurrentIndex(detail ? 1 : 0);
    btnSearch1Click();
}

void TF_Spxs_ImportDD::btn_OK3Click()
{
    if (rMxb->isChecked()) {
        if (btnRAddClick()) accept();
        return;
    }
    if (qCgd.isEmpty() || qCgd.currentRow() < 0) return;
    const QString order = qCgd.text(QStringLiteral("gl_djh"));
    SaleOrderImport r;
    r.saleNo = simport::importWholeOrder(m_target, order, chkYs->isChecked());
    r.header = simport::orderHeader(order);
    r.whole = true;
    m_result = r;
    accept();
}

bool TF_Spxs_ImportDD::btnRAddClick()
{
    if (qZjjh.isEmpty()) return false;
    const QList<int> rows = cxGrid21View->selectedRows();
    if (rows.isEmpty()) return false;
    QList<qint64> ids;
    for (int row : rows) ids << qZjjh.textAt(row, QStringLiteral("id")).toLongLong();
    SaleOrderImport r;
    r.saleNo = simport::importOrderLines(m_target, ids, chkYs->isChecked());
    r.header = simport::orderHeader(qZjjh.textAt(rows.first(), QStringLiteral("gl_djh")));
    m_result = r;
    return true;
}
