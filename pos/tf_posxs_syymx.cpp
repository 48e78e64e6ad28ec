/*
 * Dialog that lists the logged-in cashier's quantity and amount per product between two dates,
 * through pos::cashierDetail. FormActivate titles the dialog with adminName, sets both dates to
 * today and searches at once; FormClose closes the dataset. Printing picks a receipt template from
 * jxc_posprint and passes the title, dates and company variables. Export runs only when the grid
 * has rows.
 */
#include "pos/tf_posxs_syymx.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "pos/cash_records.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "ui/data_grid.h"
#include "ui/msg_box.h"
#include "ui/query_form/query_columns.h"
#include "ui/widget_kit.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QueryColumn kCols[] = {
    {"g_sn", "商品编号", 110, ColFormat::Text, ColFooter::Count, "品种："},
    {"gname", "商品名称", 200},
    {"sl", "商品数量", 90, ColFormat::Quantity, ColFooter::Sum},
    {"zje", "商品金额", 100, ColFormat::Amount, ColFooter::Sum},
};
// Day format shared by the query arguments and the printed dates.
const QString kDay = QStringLiteral("yyyy-MM-dd");
} // namespace

// The title is not set here because it includes adminName; FormActivate sets it on each opening.
TF_Posxs_Syymx::TF_Posxs_Syymx(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Posxs_Syymx"));
    resize(600, 480);
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    sdate = dateEdit(this, "sdate");
    eDate = dateEdit(this, "eDate");
    top->addWidget(new QLabel(QStringLiteral("开始时间："), this));
    top->addWidget(sdate);
    top->addWidget(new QLabel(QStringLiteral("截止时间："), this));
    top->addWidget(eDate);
    btnSearch = addButton(this, top, "btnSearch", QStringLiteral("查询(F2)"));
    top->addStretch();
    lay->addLayout(top);
    cxGrid = new DataGrid(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    cxGrid->setDataset(&Q_PosxsSyy);
    addQueryColumns(cxGrid, kCols);
    lay->addWidget(cxGrid, 1);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("说明：查询的商品总金额不包括抹零金额"), this));
    bar->addStretch();
    btnPrinmx = addButton(this, bar, "btnPrinmx", QStringLiteral("打印明细(F3)"));
    btn_Export = addButton(this, bar, "btn_Export", QStringLiteral("导出Excel(F4)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnSearch, &QPushButton::clicked, this, &TF_Posxs_Syymx::btnSearchClick);
    connect(btnPrinmx, &QPushButton::clicked, this, &TF_Posxs_Syymx::btnPrinmxClick);
    connect(btn_Export, &QPushButton::clicked, this, &TF_Posxs_Syymx::btn_ExportClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Posxs_Syymx::FormActivate()
{
    setWindowTitle(QStringLiteral("打印当前收银员“") + adminName + QStringLiteral("”明细"));
    sdate->setDate(sysToday());
    eDate->setDate(sysToday());
    btnSearchClick();
}

void TF_Posxs_Syymx::FormClose() { Q_PosxsSyy.close(); }

void TF_Posxs_Syymx::btnSearchClick()
{
    // The query takes the dates as day strings; adminName selects the cashier.
    const pos::Query q = pos::cashierDetail(adminName, sdate->date().toString(kDay), eDate->date().toString(kDay));
    Q_PosxsSyy.open(q.sql, q.params);
}

void TF_Posxs_Syymx::btnPrinmxClick()
{
    // Reads pp_kd from one row of jxc_posprint. "0" picks possyymx58.fr3; any other value,
    // including an empty one, picks possyymx.fr3.
    const QString kd = queryScalar(QStringLiteral("select pp_kd from jxc_posprint limit 1"));
    try {
        Report rep;
        rep.load(kd == QLatin1String("0") ? QStringLiteral("possyymx58.fr3") : QStringLiteral("possyymx.fr3"));
        rep.setVariable(QStringLiteral("title"), QStringLiteral("当前收银员“") + adminName + QStringLiteral("”明细"));
        rep.setVariable(QStringLiteral("date1"), sdate->date().toString(kDay));
        // The end date is printed with " 23:59:59" appended, so the range shown ends at the close
        // of that day.
        rep.setVariable(QStringLiteral("date2"), eDate->date().toString(kDay) + QStringLiteral(" 23:59:59"));
        setCompanyVars(rep);
        // The report prints the dataset's current result, so it shows the last search, not
        // necessarily the dates now in the edits.
        rep.setDataset(QStringLiteral("frxDBDataset1"), Q_PosxsSyy.result());
        rep.preview(this);
    } catch (const ReportError &e) {
        Msg::info(e.message());
    }
}

void TF_Posxs_Syymx::btn_ExportClick()
{
    // With no rows, export does nothing.
    if (cxGrid->rowCount() == 0) return;
    exportGridAs(cxGrid);
}
