/*
 * Lists a date range's bills for reprinting receipts. The BillListForm base runs the query from
 * listQuery into its grid, and printing by button, F5 or a double-clicked row sends the current
 * bill number to printPosXp.
 */
#include "pos/tf_posxs_dyxp.h"
#include "printing/pos_print.h"
#include "printing/report.h"
#include "ui/data_grid.h"
#include "ui/msg_box.h"

#include <QBoxLayout>
#include <QPushButton>

TF_Posxs_Dyxp::TF_Posxs_Dyxp(QWidget *parent) : BillListForm("Q_PosDyxp", "Q_PosDyxp2", parent)
{
    setObjectName(QStringLiteral("F_Posxs_Dyxp"));
    setWindowTitle(QStringLiteral("补打当天小票"));
    QPushButton *s = addButton(this, searchRow(), "btnSearch2", QStringLiteral("查询(F2)"));
    auto &c0 = cxGrid->addColumn(QStringLiteral("gl_djh"), QStringLiteral("销售单号"), 120);
    c0.footer = GridColumn::Summary::Count;
    c0.footerPrefix = QStringLiteral("记录数：");
    cxGrid->addColumn(QStringLiteral("pos_xsrq"), QStringLiteral("销售时间"), 140);
    cxGrid->addColumn(QStringLiteral("hy_bh"), QStringLiteral("会员编号"), 90);
    cxGrid->addColumn(QStringLiteral("hy_name"), QStringLiteral("会员姓名"), 90);
    cxGrid->addColumn(QStringLiteral("pos_yfje"), QStringLiteral("应付金额"), 90);
    cxGrid->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 80);
    cxGrid->columnsChanged();
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    QPushButton *p = addButton(this, bar, "btn_Prin", QStringLiteral("打印F5"));
    QPushButton *x = addButton(this, bar, "btnExit", QStringLiteral("退出Esc"));
    mainLayout()->addLayout(bar);
    bindKey(Qt::Key_F2, s);
    bindKey(Qt::Key_F5, p);
    // The search button calls btnSearch2Click, which comes from the base form; F2 reaches it
    // through this same button.
    connect(s, &QPushButton::clicked, this, &TF_Posxs_Dyxp::btnSearch2Click);
    connect(p, &QPushButton::clicked, this, &TF_Posxs_Dyxp::btn_PrinClick);
    connect(x, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxGrid, &DataGrid::rowDoubleClicked, this, [this](int) { btn_PrinClick(); });
}

// The base form calls this with the range's two bounds; which bills are listed is decided by
// pos::reprintBills.
pos::Query TF_Posxs_Dyxp::listQuery(const QString &from, const QString &to) const { return pos::reprintBills(from, to); }

void TF_Posxs_Dyxp::btn_PrinClick()
{
    const QString djh = currentDjh();
    // With no row selected there is nothing to print, and no message is shown.
    if (djh.isEmpty()) return;
    try {
        Report rep;
        printPosXp(rep, djh, 1);
    } catch (const ReportError &e) {
        Msg::info(e.message());
    }
}
