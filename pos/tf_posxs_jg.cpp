/*
 * Recall dialog for held bills, built on BillListForm. The date edits tdate1 and tdate2 and the
 * grids cxGrid and cxGrid2 come from the base class. listQuery gives the base class the held-bill
 * query for a date range. This file adds a date-preset combo, a member key box, the grid columns,
 * the action buttons and two printouts. 解挂 stores the current bill number and accepts, so the
 * caller reads recalled() once the dialog returns accepted. Deletion goes through pos::deleteHeld,
 * and the list is re-read afterwards.
 */
#include "pos/tf_posxs_jg.h"
#include "books/login_state.h"
#include "printing/report.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/date_ranges.h"
#include "base/refusal.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

// The two dataset names given to the base are the ones FormClose and print later fetch through
// dmSet.
TF_Posxs_Jg::TF_Posxs_Jg(QWidget *parent) : BillListForm("Q_PosJg", "Q_PosJg2", parent)
{
    setObjectName(QStringLiteral("F_Posxs_Jg"));
    setWindowTitle(QStringLiteral("解挂"));
    comDate = new QComboBox(this);
    comDate->setObjectName(QStringLiteral("btnMenu"));
    fillDatePresets(comDate);
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    dropTypedChars(tkey);
    searchRow()->addWidget(comDate);
    searchRow()->addWidget(new QLabel(QStringLiteral("按会员编号或姓名查询："), this));
    searchRow()->addWidget(tkey);
    auto &c0 = cxGrid->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据编号"), 120);
    c0.footer = GridColumn::Summary::Count;
    c0.footerPrefix = QStringLiteral("记录数：");
    cxGrid->addColumn(QStringLiteral("pos_xsrq"), QStringLiteral("挂单日期"), 90);
    cxGrid->addColumn(QStringLiteral("hybh"), QStringLiteral("会员编号"), 90);
    cxGrid->addColumn(QStringLiteral("hyname"), QStringLiteral("会员姓名"), 90);
    cxGrid->addColumn(QStringLiteral("pos_yfje"), QStringLiteral("应付金额"), 90).footer = GridColumn::Summary::Sum;
    cxGrid->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 80);
    // columnsChanged is called once after all columns are added to each grid.
    cxGrid->columnsChanged();
    cxGrid2->addColumn(QStringLiteral("pos_zje"), QStringLiteral("金额"), 80).footer = GridColumn::Summary::Sum;
    cxGrid2->columnsChanged();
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
    mainLayout()->addLayout(bar);
    // The function keys are bound to the same buttons their captions name.
    bindKey(Qt::Key_F2, s);
    bindKey(Qt::Key_F5, r);
    bindKey(Qt::Key_F3, d);
    connect(s, &QPushButton::clicked, this, &TF_Posxs_Jg::btnSearch2Click);
    connect(r, &QPushButton::clicked, this, &TF_Posxs_Jg::btnSaveClick);
    connect(d, &QPushButton::clicked, this, &TF_Posxs_Jg::btnDelClick);
    connect(x, &QPushButton::clicked, this, &QDialog::reject);
    connect(hz, &QAction::triggered, this, [this] { print(QStringLiteral("posjghzb.fr3")); });
    connect(mx, &QAction::triggered, this, [this] { print(QStringLiteral("posjgmxb.fr3")); });
    // Choosing a preset sets both date edits and searches at once.
    connect(comDate, &QComboBox::activated, this, [this] {
        applyDatePreset(comDate, tdate1, tdate2);
        btnSearch2Click();
    });
}

pos::Query TF_Posxs_Jg::listQuery(const QString &from, const QString &to) const
{
    // The member key is taken from tkey at the moment the base asks for the query.
    return pos::heldBills(from, to, tkey->text());
}

void TF_Posxs_Jg::FormClose() { dmSet(QStringLiteral("Q_PosJg")).close(); }

void TF_Posxs_Jg::btnSaveClick()
{
    m_recalled = currentDjh();
    // With no current bill the dialog stays open and m_recalled stays empty, so recalled() reports
    // that nothing was chosen.
    if (!m_recalled.isEmpty()) accept();
}

void TF_Posxs_Jg::btnDelClick()
{
    const QString djh = currentDjh();
    // Nothing is deleted without a current bill and a yes to the confirmation.
    if (djh.isEmpty() || !Msg::yesNo(QStringLiteral("您确定要删除单据信息吗！"))) return;
    try {
        pos::deleteHeld(djh);
    } catch (const Refusal &r) {
        // A refusal is shown to the user instead of leaving the dialog.
        Msg::refused(r);
    }
    // The list is re-read whether or not the delete went through.
    btnSearch2Click();
}

void TF_Posxs_Jg::print(const QString &templ)
{
    try {
        Report rep;
        rep.load(templ);
        // The printout gets the shown date range as yyyy-MM-dd strings and the company fields as
        // report variables.
        rep.setVariable(QStringLiteral("date1"), tdate1->date().toString(QStringLiteral("yyyy-MM-dd")));
        rep.setVariable(QStringLiteral("date2"), tdate2->date().toString(QStringLiteral("yyyy-MM-dd")));
        rep.setVariable(QStringLiteral("comName"), companyName);
        rep.setVariable(QStringLiteral("comTele"), companyTele);
        rep.setVariable(QStringLiteral("comLxr"), companyLxr);
        rep.setVariable(QStringLiteral("comNote"), companyNote);
        rep.setVariable(QStringLiteral("comAddress"), companyAddress);
        // Both datasets are passed as currently loaded, so the printout matches the list on
        // screen.
        rep.setDataset(QStringLiteral("frxDBDataset1"), dmSet(QStringLiteral("Q_PosJg")).result());
        rep.setDataset(QStringLiteral("frxDBDataset2"), dmSet(QStringLiteral("Q_PosJg2")).result());
        rep.preview(this);
    } catch (const ReportError &e) {
        // A report error is shown as a message and the dialog stays open.
        Msg::info(e.message());
    }
}
