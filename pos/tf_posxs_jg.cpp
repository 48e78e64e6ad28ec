#include "pos/tf_posxs_jg.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "pos/held_bills.h"
#include "printing/report.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/date_ranges.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TF_Posxs_Jg::TF_Posxs_Jg(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Posxs_Jg"));
    setWindowTitle(QStringLiteral("解挂"));
    auto *lay = new QVBoxLayout(this);
    auto *search = new QHBoxLayout;
    tdate1 = new QDateEdit(this);
    tdate1->setObjectName(QStringLiteral("tdate1"));
    tdate1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate2 = new QDateEdit(this);
    tdate2->setObjectName(QStringLiteral("tdate2"));
    tdate2->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    comDate = new QComboBox(this);
    comDate->setObjectName(QStringLiteral("btnMenu"));
    fillDatePresets(comDate);
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    dropTypedChars(tkey);
    search->addWidget(new QLabel(QStringLiteral("查询时间"), this));
    search->addWidget(tdate1);
    search->addWidget(new QLabel(QStringLiteral("至"), this));
    search->addWidget(tdate2);
    search->addWidget(comDate);
    search->addWidget(new QLabel(QStringLiteral("按会员编号或姓名查询："), this));
    search->addWidget(tkey);
    lay->addLayout(search);
    cxGrid = new DataGrid(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    cxGrid->setDataset(&dmSet(QStringLiteral("Q_PosJg")));
    auto &c0 = cxGrid->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据编号"), 120);
    c0.footer = GridColumn::Summary::Count;
    c0.footerPrefix = QStringLiteral("记录数：");
    cxGrid->addColumn(QStringLiteral("pos_xsrq"), QStringLiteral("挂单日期"), 90);
    cxGrid->addColumn(QStringLiteral("hybh"), QStringLiteral("会员编号"), 90);
    cxGrid->addColumn(QStringLiteral("hyname"), QStringLiteral("会员姓名"), 90);
    cxGrid->addColumn(QStringLiteral("pos_yfje"), QStringLiteral("应付金额"), 90).footer = GridColumn::Summary::Sum;
    cxGrid->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 80);
    cxGrid->columnsChanged();
    lay->addWidget(cxGrid, 1);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lay->addWidget(Label1);
    cxGrid2 = new DataGrid(this);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setDataset(&dmSet(QStringLiteral("Q_PosJg2")));
    cxGrid2->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    cxGrid2->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160);
    cxGrid2->addColumn(QStringLiteral("pos_dj"), QStringLiteral("单价"), 70);
    cxGrid2->addColumn(QStringLiteral("pos_dzl"), QStringLiteral("折扣"), 60);
    cxGrid2->addColumn(QStringLiteral("dhdj"), QStringLiteral("折后单价"), 70);
    cxGrid2->addColumn(QStringLiteral("pos_sl"), QStringLiteral("数量"), 60).footer = GridColumn::Summary::Sum;
    cxGrid2->addColumn(QStringLiteral("pos_zje"), QStringLiteral("金额"), 80).footer = GridColumn::Summary::Sum;
    cxGrid2->columnsChanged();
    lay->addWidget(cxGrid2, 1);
    auto *bar = new QHBoxLayout;
    QPushButton *s = addButton(this, bar, "btnSearch2", QStringLiteral("查询(F2)"));
    QPushButton *r = addButton(this, bar, "btnSave", QStringLiteral("解挂F5"));
    QPushButton *d = addButton(this, bar, "btnDel", QStringLiteral("删除F3"));
    auto *prin = new QToolButton(this);
    prin->setObjectName(QStringLiteral("btnPrin"));
    prin->setText(QStringLiteral("打印"));
    prin->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(prin);
    QAction *hz = menu->addAction(QStringLiteral("汇总表(&Y)"));
    hz->setObjectName(QStringLiteral("btnPrinHz"));
    QAction *mx = menu->addAction(QStringLiteral("明细表(&Z)"));
    mx->setObjectName(QStringLiteral("btnPrinMx"));
    prin->setMenu(menu);
    bar->addWidget(prin);
    QPushButton *x = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    bindKey(Qt::Key_F2, s);
    bindKey(Qt::Key_F5, r);
    bindKey(Qt::Key_F3, d);
    connect(s, &QPushButton::clicked, this, &TF_Posxs_Jg::btnSearch2Click);
    connect(r, &QPushButton::clicked, this, &TF_Posxs_Jg::btnSaveClick);
    connect(d, &QPushButton::clicked, this, &TF_Posxs_Jg::btnDelClick);
    connect(x, &QPushButton::clicked, this, &QDialog::reject);
    connect(hz, &QAction::triggered, this, [this] { print(QStringLiteral("posjghzb.fr3")); });
    connect(mx, &QAction::triggered, this, [this] { print(QStringLiteral("posjgmxb.fr3")); });
    connect(comDate, &QComboBox::activated, this, [this] {
        applyDatePreset(comDate, tdate1, tdate2);
        btnSearch2Click();
    });
    connect(cxGrid, &DataGrid::currentRowChanged, this, [this](int) { setDjList(); });
}

void TF_Posxs_Jg::FormActivate()
{
    tdate1->setDate(sysToday());
    tdate2->setDate(sysToday());
    btnSearch2Click();
}

void TF_Posxs_Jg::FormClose() { dmSet(QStringLiteral("Q_PosJg")).close(); }

void TF_Posxs_Jg::btnSearch2Click()
{
    const pos::Query q = pos::heldBills(tdate1->date().toString(QStringLiteral("yyyy-MM-dd")),
                                        tdate2->date().toString(QStringLiteral("yyyy-MM-dd")), tkey->text());
    Dataset &ds = dmSet(QStringLiteral("Q_PosJg"));
    ds.open(q.sql, q.params);
    ds.first();
    setDjList();
}

void TF_Posxs_Jg::setDjList()
{
    Dataset &ds = dmSet(QStringLiteral("Q_PosJg"));
    Dataset &lines = dmSet(QStringLiteral("Q_PosJg2"));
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

void TF_Posxs_Jg::btnSaveClick()
{
    Dataset &ds = dmSet(QStringLiteral("Q_PosJg"));
    if (ds.recNo() < 0) return;
    m_recalled = ds.text(QStringLiteral("gl_djh"));
    accept();
}

void TF_Posxs_Jg::btnDelClick()
{
    Dataset &ds = dmSet(QStringLiteral("Q_PosJg"));
    if (ds.recNo() < 0) return;
    if (!Msg::yesNo(QStringLiteral("您确定要删除单据信息吗！"))) return;
    pos::deleteHeld(ds.text(QStringLiteral("gl_djh")));
    btnSearch2Click();
}

void TF_Posxs_Jg::print(const QString &templ)
{
    try {
        Report rep;
        rep.load(templ);
        rep.setVariable(QStringLiteral("date1"), tdate1->date().toString(QStringLiteral("yyyy-MM-dd")));
        rep.setVariable(QStringLiteral("date2"), tdate2->date().toString(QStringLiteral("yyyy-MM-dd")));
        rep.setVariable(QStringLiteral("comName"), companyName);
        rep.setVariable(QStringLiteral("comTele"), companyTele);
        rep.setVariable(QStringLiteral("comLxr"), companyLxr);
        rep.setVariable(QStringLiteral("comNote"), companyNote);
        rep.setVariable(QStringLiteral("comAddress"), companyAddress);
        rep.setDataset(QStringLiteral("frxDBDataset1"), dmSet(QStringLiteral("Q_PosJg")).result());
        rep.setDataset(QStringLiteral("frxDBDataset2"), dmSet(QStringLiteral("Q_PosJg2")).result());
        rep.preview(this);
    } catch (const ReportError &e) {
        Msg::info(e.message());
    }
}
