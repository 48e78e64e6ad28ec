#include "pos/tf_posxs_dyxp.h"
#include "base/clock.h"
#include "pos/held_bills.h"
#include "printing/pos_print.h"
#include "printing/report.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/msg_box.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_Posxs_Dyxp::TF_Posxs_Dyxp(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Posxs_Dyxp"));
    setWindowTitle(QStringLiteral("补打当天小票"));
    auto *lay = new QVBoxLayout(this);
    auto *search = new QHBoxLayout;
    tdate1 = new QDateEdit(this);
    tdate1->setObjectName(QStringLiteral("tdate1"));
    tdate1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate2 = new QDateEdit(this);
    tdate2->setObjectName(QStringLiteral("tdate2"));
    tdate2->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    search->addWidget(new QLabel(QStringLiteral("查询时间"), this));
    search->addWidget(tdate1);
    search->addWidget(new QLabel(QStringLiteral("至"), this));
    search->addWidget(tdate2);
    QPushButton *s = addButton(this, search, "btnSearch2", QStringLiteral("查询(F2)"));
    lay->addLayout(search);
    cxGrid = new DataGrid(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    cxGrid->setDataset(&dmSet(QStringLiteral("Q_PosDyxp")));
    auto &c0 = cxGrid->addColumn(QStringLiteral("gl_djh"), QStringLiteral("销售单号"), 120);
    c0.footer = GridColumn::Summary::Count;
    c0.footerPrefix = QStringLiteral("记录数：");
    cxGrid->addColumn(QStringLiteral("pos_xsrq"), QStringLiteral("销售时间"), 140);
    cxGrid->addColumn(QStringLiteral("hy_bh"), QStringLiteral("会员编号"), 90);
    cxGrid->addColumn(QStringLiteral("hy_name"), QStringLiteral("会员姓名"), 90);
    cxGrid->addColumn(QStringLiteral("pos_yfje"), QStringLiteral("应付金额"), 90);
    cxGrid->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 80);
    cxGrid->columnsChanged();
    lay->addWidget(cxGrid, 1);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lay->addWidget(Label1);
    cxGrid2 = new DataGrid(this);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setDataset(&dmSet(QStringLiteral("Q_PosDyxp2")));
    auto &l0 = cxGrid2->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    l0.footer = GridColumn::Summary::Count;
    l0.footerPrefix = QStringLiteral("记录数：");
    cxGrid2->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160);
    cxGrid2->addColumn(QStringLiteral("pos_dj"), QStringLiteral("单价"), 70);
    cxGrid2->addColumn(QStringLiteral("pos_dzl"), QStringLiteral("折扣"), 60);
    cxGrid2->addColumn(QStringLiteral("dhdj"), QStringLiteral("折后单价"), 70);
    cxGrid2->addColumn(QStringLiteral("pos_sl"), QStringLiteral("数量"), 60);
    cxGrid2->columnsChanged();
    lay->addWidget(cxGrid2, 1);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    QPushButton *p = addButton(this, bar, "btn_Prin", QStringLiteral("打印F5"));
    QPushButton *x = addButton(this, bar, "btnExit", QStringLiteral("退出Esc"));
    lay->addLayout(bar);
    bindKey(Qt::Key_F2, s);
    bindKey(Qt::Key_F5, p);
    connect(s, &QPushButton::clicked, this, &TF_Posxs_Dyxp::btnSearch2Click);
    connect(p, &QPushButton::clicked, this, &TF_Posxs_Dyxp::btn_PrinClick);
    connect(x, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxGrid, &DataGrid::currentRowChanged, this, [this](int) { setDjList(); });
    connect(cxGrid, &DataGrid::rowDoubleClicked, this, [this](int) { btn_PrinClick(); });
}

void TF_Posxs_Dyxp::FormActivate()
{
    tdate1->setDate(sysToday());
    tdate2->setDate(sysToday());
    btnSearch2Click();
}

void TF_Posxs_Dyxp::btnSearch2Click()
{
    const pos::Query q = pos::reprintBills(tdate1->date().toString(QStringLiteral("yyyy-MM-dd")),
                                           tdate2->date().toString(QStringLiteral("yyyy-MM-dd")));
    Dataset &ds = dmSet(QStringLiteral("Q_PosDyxp"));
    ds.open(q.sql, q.params);
    ds.first();
    setDjList();
}

void TF_Posxs_Dyxp::setDjList()
{
    Dataset &ds = dmSet(QStringLiteral("Q_PosDyxp"));
    Dataset &lines = dmSet(QStringLiteral("Q_PosDyxp2"));
    if (ds.recNo() < 0) {
        lines.close();
        Label1->clear();
        return;
    }
    const QString djh = ds.text(QStringLiteral("gl_djh"));
    Label1->setText(QStringLiteral("单据 ") + djh + QStringLiteral(" 的详细信息"));
    const pos::Query q = pos::billLines(djh);
    lines.open(q.sql, q.params);
}

void TF_Posxs_Dyxp::btn_PrinClick()
{
    Dataset &ds = dmSet(QStringLiteral("Q_PosDyxp"));
    if (ds.recNo() < 0) return;
    try {
        Report rep;
        printPosXp(rep, ds.text(QStringLiteral("gl_djh")), 1);
    } catch (const ReportError &e) {
        Msg::info(e.message());
    }
}
