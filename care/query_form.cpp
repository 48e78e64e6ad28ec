/*
 * A query window over care records. It has a date range, a worker box, a key text, and a second
 * row for the place. Its two stacked grids are the detail view (Q_Yhdj) and the summary view
 * (Q_Yhhz). A search first switches the stack to the view summaryView() asks for, then runs search
 * with currentQuery. Change and delete act only on the current detail row. Export and print use
 * whichever grid is visible.
 */
#include "care/query_form.h"
#include "base/clock.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "ui/data_grid.h"
#include "ui/date_ranges.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

CareQueryForm::CareQueryForm(QWidget *parent) : HvForm(parent)
{
    resize(1100, 600);
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    tdate21 = dateEdit(this, "tdate21");
    tdate22 = dateEdit(this, "tdate22");
    top->addWidget(tdate21);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(tdate22);
    btnMenu = addButton(this, top, "btnMenu", QStringLiteral("..."));
    // Picking a range from the date menu also runs the search.
    attachDateMenu(btnMenu, tdate21, tdate22, [this] { btnSearch2Click(); });
    top->addWidget(new QLabel(QStringLiteral("养护员："), this));
    comAzg = new KeyedCombo(this);
    comAzg->setObjectName(QStringLiteral("comAzg"));
    top->addWidget(comAzg);
    top->addWidget(new QLabel(QStringLiteral("相关信息："), this));
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    dropTypedChars(tkey);
    top->addWidget(tkey);
    btnSearch2 = addButton(this, top, "btnSearch2", QStringLiteral("查询(F2)"));
    lay->addLayout(top);
    // This row starts empty; it is the second row of the filter area.
    placeRow = new QHBoxLayout;
    lay->addLayout(placeRow);

    views = new QStackedWidget(this);
    gridMx = new DataGrid(views);
    gridMx->setObjectName(QStringLiteral("gridMx"));
    gridMx->setDataset(&Q_Yhdj);
    gridHz = new DataGrid(views);
    gridHz->setObjectName(QStringLiteral("gridHz"));
    gridHz->setDataset(&Q_Yhhz);
    // Index 0 is the detail grid and 1 the summary grid, matching showView.
    views->addWidget(gridMx);
    views->addWidget(gridHz);
    lay->addWidget(views, 1);

    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btn_Modi = addButton(this, bar, "btn_Modi", QStringLiteral("修改数量"));
    btn_Dele = addButton(this, bar, "btn_Dele", QStringLiteral("删除"));
    btn_Export2 = addButton(this, bar, "btn_Export2", QStringLiteral("导出"));
    btn_Prin2 = addButton(this, bar, "btn_Prin2", QStringLiteral("打印"));
    btn_Exit2 = addButton(this, bar, "btn_Exit2", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);

    connect(btnSearch2, &QPushButton::clicked, this, &CareQueryForm::btnSearch2Click);
    connect(btn_Modi, &QPushButton::clicked, this, &CareQueryForm::btn_ModiClick);
    connect(btn_Dele, &QPushButton::clicked, this, &CareQueryForm::btn_DeleClick);
    connect(btn_Export2, &QPushButton::clicked, this, &CareQueryForm::btn_Export2Click);
    connect(btn_Prin2, &QPushButton::clicked, this, &CareQueryForm::btn_Prin2Click);
    connect(btn_Exit2, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on a detail row acts like the change button.
    connect(gridMx, &DataGrid::rowDoubleClicked, this, [this](int) { btn_ModiClick(); });
}

CareQueryForm::~CareQueryForm()
{
    // The grids go before the datasets they show, as in CustomerPanel.
    delete gridMx;
    delete gridHz;
}

void CareQueryForm::resetFilters()
{
    const QDate today = sysToday();
    // The default range runs from the first day of the current month to today.
    tdate21->setDate(QDate(today.year(), today.month(), 1));
    tdate22->setDate(today);
    tkey->clear();
    // Blocks signals so that refilling the box does not fire change handlers.
    const QSignalBlocker block(comAzg);
    comAzg->clear();
    comAzg->addKeyed(QStringLiteral("所有养护员"), kAllWorkers);
    const ResultSet rs = openSelect(QStringLiteral("select az_name from jxc_azg order by id"));
    // Each worker's key is his name, since the records store names.
    for (int r = 0; r < rs.rowCount(); ++r) comAzg->addKeyed(rs.text(r, 0), rs.text(r, 0));
    comAzg->setCurrentIndex(0);
}

void CareQueryForm::applyPreset(const QString &caption)
{
    // The search runs only when applyDatePreset recognises the caption.
    if (applyDatePreset(caption, tdate21, tdate22)) btnSearch2Click();
}

CareQuery CareQueryForm::currentQuery() const
{
    CareQuery q;
    q.range.from = tdate21->date().toString(QStringLiteral("yyyy-MM-dd"));
    q.range.to = tdate22->date().toString(QStringLiteral("yyyy-MM-dd"));
    q.key = tkey->text();
    q.place = placeKey();
    // An empty key, such as when nothing is selected, means all workers.
    q.worker = comAzg->currentKey().isEmpty() ? kAllWorkers : comAzg->currentKey();
    return q;
}

DataGrid *CareQueryForm::visibleGrid() const { return summaryView() ? gridHz : gridMx; }

void CareQueryForm::showView(bool summary) { views->setCurrentIndex(summary ? 1 : 0); }

void CareQueryForm::btnSearch2Click()
{
    // The view is switched before the search, so the grid about to be filled is the one shown.
    showView(summaryView());
    search(summaryView(), currentQuery());
}

void CareQueryForm::btn_ModiClick()
{
    // Does nothing in the summary view, on an empty result, or with no current row.
    if (summaryView() || Q_Yhdj.isEmpty() || Q_Yhdj.currentRow() < 0) return;
    editCurrent();
}

void CareQueryForm::btn_DeleClick()
{
    if (summaryView() || Q_Yhdj.isEmpty() || Q_Yhdj.currentRow() < 0) return;
    if (!Msg::yesNo(deleteQuestion())) return;
    // The record is deleted by the id of the current detail row from recordTable(). The detail
    // search is then run again with the same filters.
    execSql(QStringLiteral("delete from %1 where id=?").arg(recordTable()), {Q_Yhdj.value(QStringLiteral("id"))});
    search(false, currentQuery());
}

void CareQueryForm::btn_Export2Click()
{
    if (visibleGrid()->rowCount() == 0) return;
    // Nothing is exported from an empty grid.
    exportGridAs(visibleGrid(), exportXlsOnly(), windowTitle());
}

void CareQueryForm::btn_Prin2Click()
{
    const bool summary = summaryView();
    if (visibleGrid()->rowCount() == 0) return;
    Report rep;
    rep.load(templateName(summary));
    // The report dataset name depends on the view: frxDBDataset2 for the summary, frxDBDataset1
    // for detail.
    rep.setDataset(summary ? QStringLiteral("frxDBDataset2") : QStringLiteral("frxDBDataset1"), visibleGrid()->rows()->result());
    rep.setVariable(QStringLiteral("date1"), tdate21->date().toString(QStringLiteral("yyyy-MM-dd")));
    rep.setVariable(QStringLiteral("date2"), tdate22->date().toString(QStringLiteral("yyyy-MM-dd")));
    setCompanyVars(rep);
    rep.preview();
}
