#include "purchase/tf_cgjh_importdd.h"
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

const LineColumn kOrderCols[] = {
    {"ghs_name", "供货商名称", 150, V::Always, F::Text, nullptr, false},
    {"gl_djh", "单据号", 110, V::Always, F::Text, nullptr, false},
    {"j_jhrq", "开单日期", 110, V::Always, F::Text, nullptr, false},
    {"ck_name", "入库仓库", 90, V::Always, F::Text, nullptr, false},
    {"j_yfje", "订单金额", 90, V::Jj, F::Amount, nullptr, true},
    {"j_qk", "已导入", 50, V::Always, F::Text, nullptr, false},
    {"j_checker", "审核人", 70, V::Always, F::Text, nullptr, false},
    {"j_chkrq", "审核时间", 90, V::Always, F::Text, nullptr, false},
    {"u_name", "经办人", 70, V::Always, F::Text, nullptr, false},
    {"a_name", "操作员", 70, V::Always, F::Text, nullptr, false},
    {"j_note", "备注", 140, V::Always, F::Text, nullptr, false},
    {"gl_djh2", "原始单号", 100, V::Always, F::Text, nullptr, false},
};

const LineColumn kOrderLineCols[] = {
    {"g_sn", "商品编号", 80, V::Always, F::Text, nullptr, false},
    {"g_name", "商品名称", 150, V::Always, F::Text, nullptr, false},
    {"dw_name", "单位", 50, V::Always, F::Text, nullptr, false},
    {"gg_name", "产品规格", 90, V::Always, F::Text, nullptr, false},
    {"jh_dj", "单价", 80, V::Jj, F::Amount, nullptr, false},
    {"jh_dzl", "折扣", 60, V::Discount, F::Rate, nullptr, false},
    {"jh_rksl", "采购数量", 80, V::Always, F::Qty, nullptr, true},
    {"jh_sl", "订单数量", 80, V::Always, F::Qty, nullptr, true},
    {"dsl", "剩余数量", 80, V::Always, F::Qty, nullptr, true},
    {"jh_zje", "总金额", 90, V::Jj, F::Amount, nullptr, true},
};

const LineColumn kDetailCols[] = {
    {"gl_djh", "单据号", 110, V::Always, F::Text, nullptr, false},
    {"j_jhrq", "日期", 110, V::Always, F::Text, nullptr, false},
    {"g_sn", "商品编号", 80, V::Always, F::Text, nullptr, false},
    {"g_name", "商品名称", 150, V::Always, F::Text, nullptr, false},
    {"dw_name", "单位", 50, V::Always, F::Text, nullptr, false},
    {"gg_name", "产品规格", 90, V::Always, F::Text, nullptr, false},
    {"jh_rksl", "采购数量", 80, V::Always, F::Qty, nullptr, true},
    {"jh_sl", "订单数量", 80, V::Always, F::Qty, nullptr, true},
    {"dsl", "剩余数量", 80, V::Always, F::Qty, nullptr, true},
    {"jh_dj", "单价", 80, V::Jj, F::Amount, nullptr, false},
    {"jh_dzl", "折扣", 60, V::Discount, F::Rate, nullptr, false},
    {"jh_zje", "总金额", 90, V::Jj, F::Amount, nullptr, true},
    {"ghs_name", "供货商", 150, V::Always, F::Text, nullptr, false},
    {"ck_name", "仓库", 90, V::Always, F::Text, nullptr, false},
};

} // namespace

TF_Cgjh_ImportDD::TF_Cgjh_ImportDD(const porder::ImportTarget &target, QWidget *parent) : HvForm(parent), m_target(target)
{
    setObjectName(QStringLiteral("F_Cgjh_ImportDD"));
    setWindowTitle(QStringLiteral("导入采购订单"));
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    const OrderFilterRow f =
        addOrderFilterRow(this, top, QStringLiteral("查询时间："), QStringLiteral("供货商/单据号："), [this] { btnSearch3Click(); });
    tdate31 = f.tdate31;
    tdate32 = f.tdate32;
    btnDate = f.btnDate;
    comCk3 = f.comCk3;
    tKey3 = f.tKey3;
    btnSearch3 = f.btnSearch3;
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
    second->addWidget(new QLabel(QStringLiteral("明细表可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选，"), this));
    second->addWidget(new QLabel(QStringLiteral("点击【确定】按钮或者右键添加     明细表可以查询商品信息"), this));
    second->addStretch();
    lay->addLayout(second);

    views = new QStackedWidget(this);
    auto *docPage = new QWidget;
    auto *dl = new QVBoxLayout(docPage);
    dl->setContentsMargins(0, 0, 0, 0);
    cxGrid1View = orderListGrid(docPage, "cxGrid1View", &qCgd3, kOrderCols, int(std::size(kOrderCols)));
    dl->addWidget(cxGrid1View, 2);
    LMsg = labelNamed(docPage, "LMsg");
    dl->addWidget(LMsg);
    cxGrid11View = orderListGrid(docPage, "cxGrid11View", &qCgsp3, kOrderLineCols, int(std::size(kOrderLineCols)));
    dl->addWidget(cxGrid11View, 1);
    views->addWidget(docPage);
    cxGrid21View = orderListGrid(nullptr, "cxGrid21View", &qZjjh, kDetailCols, int(std::size(kDetailCols)));
    cxGrid21View->setMultiSelect(true);
    views->addWidget(cxGrid21View);
    lay->addWidget(views, 1);
    btnRAdd = cxGrid21View->popupMenu()->addAction(QStringLiteral("添加选中商品(&Z)"));
    btnRAdd->setObjectName(QStringLiteral("btnRAdd"));

    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btn_OK3 = addButton(this, bar, "btn_OK3", QStringLiteral("确定"));
    btn_Export3 = addButton(this, bar, "btn_Export3", QStringLiteral("导出"));
    btn_Exit3 = addButton(this, bar, "btn_Exit3", QStringLiteral("退出"));
    lay->addLayout(bar);

    connect(btnSearch3, &QPushButton::clicked, this, &TF_Cgjh_ImportDD::btnSearch3Click);
    connect(tKey3, &QLineEdit::returnPressed, this, &TF_Cgjh_ImportDD::btnSearch3Click);
    connect(rDjb, &QRadioButton::clicked, this, [this] { showView(false); });
    connect(rMxb, &QRadioButton::clicked, this, [this] { showView(true); });
    connect(chkDr, &QCheckBox::clicked, this, &TF_Cgjh_ImportDD::btnSearch3Click);
    connect(comCk3, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_holding) btnSearch3Click();
    });
    connect(cxGrid1View, &DataGrid::currentRowChanged, this, &TF_Cgjh_ImportDD::setCgsp);
    connect(btnRAdd, &QAction::triggered, this, [this] {
        if (btnRAddClick()) accept();
    });
    connect(btn_OK3, &QPushButton::clicked, this, &TF_Cgjh_ImportDD::btn_OK3Click);
    connect(btn_Export3, &QPushButton::clicked, this, [this] {
        if (!qCgd3.isEmpty()) exportGridAs(cxGrid1View, true);
    });
    connect(btn_Exit3, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 620);
}

void TF_Cgjh_ImportDD::FormActivate()
{
    m_holding = true;
    fillOrderWarehouses(*comCk3, true);
    const QDate today = sysToday();
    tdate31->setDate(QDate(today.year(), today.month(), 1));
    tdate32->setDate(today);
    tKey3->clear();
    chkYs->setChecked(false);
    chkDr->setChecked(false);
    rDjb->setChecked(true);
    views->setCurrentIndex(0);
    const LineVisibility vis = purchaseLineVisibility(QStringLiteral("cj"));
    applyLineVisibility(cxGrid1View, kOrderCols, int(std::size(kOrderCols)), vis);
    applyLineVisibility(cxGrid11View, kOrderLineCols, int(std::size(kOrderLineCols)), vis);
    applyLineVisibility(cxGrid21View, kDetailCols, int(std::size(kDetailCols)), vis);
    cxGrid1View->setColumnVisible(QStringLiteral("gl_djh2"), isTrue(csYsdh));
    m_holding = false;
    btnSearch3Click();
}

void TF_Cgjh_ImportDD::FormClose()
{
    for (Dataset *d : {&qCgd3, &qCgsp3, &qZjjh}) d->close();
}

void TF_Cgjh_ImportDD::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_F2) {
        key = 0;
        btnSearch3Click();
    }
}

void TF_Cgjh_ImportDD::btnSearch3Click()
{
    if (m_holding) return;
    const QString ck = comCk3->currentKey().isEmpty() ? QStringLiteral("-1") : comCk3->currentKey();
    Params ps;
    if (rMxb->isChecked()) {
        qZjjh.open(porder::importDetailSql(tdate31->date().toString(kDate), tdate32->date().toString(kDate), ck, tKey3->text(),
                                           chkDr->isChecked(), ps),
                   ps);
    } else {
        qCgd3.open(porder::importOrdersSql(tdate31->date().toString(kDate), tdate32->date().toString(kDate), ck, tKey3->text(),
                                           chkDr->isChecked(), ps),
                   ps);
        setCgsp();
    }
}

void TF_Cgjh_ImportDD::setCgsp()
{
    LMsg->clear();
    if (qCgd3.isEmpty() || qCgd3.currentRow() < 0) {
        qCgsp3.close();
        return;
    }
    LMsg->setText(qCgd3.text(QStringLiteral("gl_djh")) + QLatin1Char(' ') + qCgd3.text(QStringLiteral("ck_name")));
    qCgsp3.open(porder::importOrderLinesSql(), {qCgd3.text(QStringLiteral("gl_djh"))});
}

void TF_Cgjh_ImportDD::showView(bool detail)
{
    rDjb->setChecked(!detail);
    rMxb->setChecked(detail);
    views->setCurrentIndex(detail ? 1 : 0);
    btnSearch3Click();
}

void TF_Cgjh_ImportDD::btn_OK3Click()
{
    if (rMxb->isChecked()) {
        btnRAddClick();
        accept();
        return;
    }
    if (qCgd3.isEmpty() || qCgd3.currentRow() < 0) return;
    const QString order = qCgd3.text(QStringLiteral("gl_djh"));
    OrderImport r;
    r.receiptNo = porder::importWholeOrder(m_target, order, chkYs->isChecked());
    r.header = porder::importedHeader(order);
    r.whole = true;
    m_result = r;
    accept();
}

bool TF_Cgjh_ImportDD::btnRAddClick()
{
    if (qZjjh.isEmpty()) return false;
    const QList<int> rows = cxGrid21View->selectedRows();
    if (rows.isEmpty()) return false;
    QList<qint64> ids;
    for (int row : rows) ids << qZjjh.textAt(row, QStringLiteral("id")).toLongLong();
    OrderImport r;
    r.receiptNo = porder::importOrderLines(m_target, ids, chkYs->isChecked());
    r.header = porder::importedHeader(qZjjh.textAt(rows.first(), QStringLiteral("gl_djh")));
    m_result = r;
    return true;
}
