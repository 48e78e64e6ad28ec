/*
 * Builds and runs one movement statistics window from a row of window facts. The constructor lays
 * out only the filters, grids, buttons and kind menu that the row asks for, activate resets them,
 * and applyRules hides columns by rights and parameters. A search reads the controls into a
 * MovementQuery and reopens one dataset: Q_Rktj for the document rows, or Q_Sum in the summary
 * view, so only the grid shown is refreshed. The kind menu filters rows already loaded, while
 * preview and copy work on cxGrid1's current row. Export and print use whichever grid is shown,
 * and keptStatsForm keeps one window per facts row for reuse.
 */
#include "reports/stats_form.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "masterdata/class_tree.h"
#include "masterdata/partner_picker.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "ui/query_form/stored_preview.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>

namespace {

// Splits a list from a facts row on sep and drops empty items. A null pointer or "" gives an empty
// list, "CJ,SC" gives two items, and "xs,,xt" also gives two.
QStringList listOf(const char *commaList, char sep = ',')
{
    return QString::fromUtf8(commaList ? commaList : "").split(QLatin1Char(sep), Qt::SkipEmptyParts);
}

// The columns that applyRules hides together when cs_hs does not show the prices of the row's
// taxKind.
const char *const kTaxFields[] = {"gl_tax", "gl_taxdj", "gl_je", "gl_taxje"};

} // namespace

// Q_Sum's object name follows the summary kind: Q_Mltj for the sales margin window and Q_Fhtj for
// every other. That includes windows without a summary view, where Q_Sum is never opened. The
// facts row is held by reference, so it must outlive the window.
StatsForm::StatsForm(const StatsWindowFacts &f, QWidget *parent)
    : QueryForm(parent), facts(f), Q_Rktj(QStringLiteral("Q_Rktj")),
      Q_Sum(f.summary == StatsSummary::SalesMargin ? QStringLiteral("Q_Mltj") : QStringLiteral("Q_Fhtj"))
{
    setObjectName(QLatin1String(f.objectName));
    setWindowTitle(QString::fromUtf8(f.caption));
    resize(1100, 640);
    // The page grid shows Q_Rktj with the row's columns. It is kept as cxGrid1, the document grid
    // that search, filter, preview and copy all use.
    Page &p = addPage("cxTab1", QString::fromUtf8(f.caption), "cxGrid1", Q_Rktj, f.cols, f.colCount);
    cxGrid1 = p.grid;
    period = addPeriod(p, "tdate1", "tdate2", "btnMenu", QStringLiteral("查询时间："));
    tGhsName = &addPartnerBox(p, "tGhsName", "btnGhsSele", QString::fromUtf8(f.partnerLabel));
    setPartnerPicker(statsPartnerPicker(f.side, f.departments));
    // A partner chosen in the picker (the skeleton's slot ran first) searches.
    connect(tGhsName->pick, &QToolButton::clicked, this, [this] {
        // Compared with m_searched, the partner of the last search, so picking the partner already
        // searched does not load again.
        if (tGhsName->chosen.sn != m_searched) searchShown();
    });
    if (f.classBox) {
        tsplb = &addClassBox(p, "tsplb", QStringLiteral("商品类别："), QString::fromUtf8(f.classRoot));
        setClassSource(queryClassSource(this));
    }
    if (f.warehouseList) comCk = addWarehouseList(p, "comCk", AllWarehouses::UnlessBound, QStringLiteral("仓库："));
    if (f.handlerList) {
        p.filters->addWidget(new QLabel(QStringLiteral("经办人："), p.widget));
        comUser = new KeyedCombo(p.widget);
        comUser->setObjectName(QStringLiteral("comUser"));
        p.filters->addWidget(comUser); // a change does not search by itself
    }
    tKey = addKeyBox(p, "tKey", QString::fromUtf8(f.keyLabel));
    // The radio pair and summary grid exist only when the row has a summary kind. Elsewhere rDjb,
    // rHzb and cxGrid2 stay null, and summaryShown is false.
    if (f.summary != StatsSummary::None) {
        rDjb = new QRadioButton(QStringLiteral("单据表"), p.widget);
        rDjb->setObjectName(QStringLiteral("rDjb"));
        rHzb = new QRadioButton(QStringLiteral("汇总表"), p.widget);
        rHzb->setObjectName(QStringLiteral("rHzb"));
        p.filters->addWidget(rDjb);
        p.filters->addWidget(rHzb);
        connect(rDjb, &QRadioButton::clicked, this, [this] { showView(false); });
        connect(rHzb, &QRadioButton::clicked, this, [this] { showView(true); });
        // The summary grid beside the document grid; one of them shows.
        cxGrid2 = new DataGrid(p.split);
        cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
        cxGrid2->setDataset(&Q_Sum);
        addQueryColumns(cxGrid2, f.sumCols, f.sumColCount);
        p.split->addWidget(cxGrid2);
        // Hidden at the start so the document grid is the one visible until 汇总表 is clicked.
        cxGrid2->hide();
    }
    p.filters->addStretch();

    btnSearch2 = addPageButton(p, "btnSearch2", QStringLiteral("查询(F2)"), [this] { searchShown(); });
    btn_ChaKan = addPageButton(p, "btn_ChaKan", QStringLiteral("查看单据"), [this] { btn_ChaKanClick(); });
    // The click itself does nothing; the button works through the kind menu set on it below.
    btn_GuoLv = addPageButton(p, "btn_GuoLv", QStringLiteral("数据过滤"), [] {});
    PopupMenu_Filter = new QMenu(btn_GuoLv);
    PopupMenu_Filter->setObjectName(QStringLiteral("PopupMenu_Filter"));
    // One action per kind item. Its flag is captured by value and handed to filterPopUpMenu, where
    // "" means every row.
    for (int i = 0; i < f.kindItemCount; ++i) {
        const StatsKindItem &k = f.kindItems[i];
        QAction *a = PopupMenu_Filter->addAction(QString::fromUtf8(k.caption));
        a->setObjectName(QLatin1String(k.name));
        const QString flag = QLatin1String(k.flag);
        connect(a, &QAction::triggered, this, [this, flag] { filterPopUpMenu(flag); });
    }
    btn_GuoLv->setMenu(PopupMenu_Filter);
    btn_Export = addPageButton(p, "btn_Export", QStringLiteral("导出"), [this] { btn_ExportClick(); });
    btn_Prin = addPageButton(p, "btn_Prin", QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Exit = addPageButton(p, "btn_Exit", QStringLiteral("退出"), [this] { reject(); });

    connect(cxGrid1, &DataGrid::rowDoubleClicked, this, [this] { btn_ChaKanClick(); });
    // 复制单据号 over either grid copies the document grid's number.
    for (DataGrid *g : {cxGrid1, cxGrid2}) {
        // cxGrid2 is null in windows without a summary view.
        if (!g) continue;
        QAction *copy = g->popupMenu()->addAction(QStringLiteral("复制单据号(&Z)"));
        copy->setObjectName(QStringLiteral("btnCopy"));
        connect(copy, &QAction::triggered, this, &StatsForm::btnCopyClick);
    }
    // The page's own search hook, for example F2, runs btnSearch2Click.
    p.search = [this] { btnSearch2Click(); };
}

void StatsForm::activate()
{
    period.resetToThisMonth();
    if (comCk) fillWarehouses(*comCk, AllWarehouses::UnlessBound);
    if (comUser) {
        fillComboWhere(*comUser, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                       QStringLiteral("id"), QStringLiteral("where u_jy=0"), QStringLiteral("所有经办人"));
        // query() reads the last item as every handler, so selecting it means no handler filter.
        comUser->setCurrentIndex(comUser->count() - 1);
    }
    if (rDjb) {
        // setChecked does not emit clicked, so going back to the document view here starts no
        // search.
        rDjb->setChecked(true);
        cxGrid2->hide();
        cxGrid1->show();
    }
    // Drops a kind filter left over from an earlier use of the kept window.
    cxGrid1->clearFilter();
}

void StatsForm::applyRules()
{
    // The summary grid gets its rights from its own column list.
    if (cxGrid2) applyColumnRights(cxGrid2, facts.sumCols, facts.sumColCount);
    if (facts.taxKind) {
        // 折扣 also by cs_jhzk, the tax columns by cs_hs for the side's prices.
        if (!isTrue(csJhzk)) cxGrid1->setColumnVisible(QStringLiteral("gl_dzl"), false);
        if (!priceVisible(csHs, QLatin1String(facts.taxKind)))
            for (const char *c : kTaxFields) cxGrid1->setColumnVisible(QLatin1String(c), false);
    }
    // btn_PrinClick checks this same enabled state, so a disallowed print stops there as well.
    btn_Prin->setEnabled(columnAllowed(facts.printRight));
}

bool StatsForm::summaryShown() const { return rHzb && rHzb->isChecked(); }

DataGrid *StatsForm::shownGrid() const { return summaryShown() ? cxGrid2 : cxGrid1; }

void StatsForm::showView(bool summary)
{
    // Reached only from the radio buttons, which exist only together with cxGrid2. Switching views
    // searches again, so the newly shown grid gets current rows.
    cxGrid1->setVisible(!summary);
    cxGrid2->setVisible(summary);
    searchShown();
}

MovementQuery StatsForm::query() const
{
    MovementQuery q;
    const DateRange r = period.range();
    q.from = r.from;
    // The upper bound is the day after the period's last day, and it is excluded.
    q.until = r.endExclusive();
    q.tradeKinds = listOf(facts.tradeKinds);
    q.deptKinds = listOf(facts.deptKinds);
    q.partner = tGhsName->chosen.sn;
    if (tsplb) q.classCode = tsplb->chosen.sn;
    // "-1" is the key of the all-warehouses item, so choosing it leaves q.warehouse empty.
    if (comCk && comCk->currentKey() != QLatin1String("-1")) q.warehouse = comCk->currentKey();
    q.key = tKey->text();
    q.keyColumns = listOf(facts.keyColumns, '|');
    // Any item but the last filters by the handler's name as shown, not by its key.
    if (comUser && comUser->currentIndex() >= 0 && comUser->currentIndex() < comUser->count() - 1)
        q.handler = comUser->currentText();
    q.needProduct = facts.needProduct;
    q.needCustomerFor = listOf(facts.needCustomerFor);
    q.latestFirst = facts.latestFirst;
    return q;
}

void StatsForm::btnSearch2Click()
{
    // A new search drops the kind filter, so the reloaded rows show in full.
    cxGrid1->clearFilter();
    const MovementQuery q = query();
    // Remembered so that picking the same partner again (see the constructor) does not reload.
    m_searched = q.partner;
    if (summaryShown()) {
        // Only the dataset of the shown view is reopened. The other keeps its older rows until its
        // view is chosen, which searches again.
        const BoundSql b = facts.summary == StatsSummary::SalesMargin ? salesMarginSummarySql(q) : shipmentCostSummarySql(q);
        Q_Sum.open(b.sql, b.params);
        return;
    }
    const BoundSql b = movementRowsSql(q);
    Q_Rktj.open(b.sql, b.params);
}

void StatsForm::filterPopUpMenu(const QString &flag)
{
    if (summaryShown()) return;
    if (flag.isEmpty()) {
        cxGrid1->clearFilter();
        return;
    }
    RowFilter f;
    // For example, the 采购入库单 item passes "cj" and keeps only rows whose gl_flag equals "cj".
    f.conds << FilterCond{QStringLiteral("gl_flag"), FilterCond::Equals, flag};
    cxGrid1->setFilter(f);
}

void StatsForm::btn_ChaKanClick()
{
    if (summaryShown() || cxGrid1->rowCount() == 0 || Q_Rktj.currentRow() < 0) return;
    const QString djh = Q_Rktj.text(QStringLiteral("gl_djh"));
    // The number's first two letters, upper-cased, must be one of the row's prefixes. A number
    // starting "xs" gives "XS", which the "XS,LY" list lets through; any other number is not
    // previewed.
    if (!listOf(facts.prefixes).contains(djh.left(2).toUpper())) return;
    previewStoredDocument(djh, this);
}

// Always copies the document grid's current number, even when used from the summary grid's menu.
void StatsForm::btnCopyClick() { copyField(cxGrid1, QStringLiteral("gl_djh")); }

void StatsForm::btn_ExportClick() { exportGrid(shownGrid(), facts.xlsOnly); }

void StatsForm::btn_PrinClick()
{
    // Guards callers other than the button, which the rights may have disabled.
    if (!btn_Prin->isEnabled()) return;
    const bool sum = summaryShown();
    ListPrint print;
    // Template and dataset name follow the view. The summary names are null only in windows
    // without a summary, which never take that branch.
    print.templateFile = QString::fromUtf8(sum ? facts.sumTemplate : facts.listTemplate);
    print.datasets = {{QString::fromUtf8(sum ? facts.sumDataset : facts.listDataset), shownGrid()}};
    print.period = &period;
    const QString partnerText = tGhsName->box->text().trimmed();
    if (facts.title == StatsTitle::Partner) print.title = partnerText;
    // A caption title is given to the document printout only; the summary printout keeps an empty
    // title.
    if (facts.title == StatsTitle::Caption && !sum) print.title = windowTitle();
    if (facts.statement) {
        // The partner's name and contacts; "所有客户"/"所有供货商" without one.
        const bool kh = facts.side == PartnerKind::Customer;
        const QString v = kh ? QStringLiteral("kh") : QStringLiteral("ghs");
        QString name = partnerText, lxr, tele, address;
        const QString sn = tGhsName->chosen.sn;
        if (sn.isEmpty()) {
            name = kh ? QStringLiteral("所有客户") : QStringLiteral("所有供货商");
        } else if (!sn.startsWith(QLatin1Char('d'))) {
            const QString t = kh ? QStringLiteral("kh") : QStringLiteral("ghs");
            const ResultSet rs = openSelect(QStringLiteral("select %1_name,%1_lxr,%1_tele,%1_address from %2 where %1_sn=?")
                                                .arg(t, kh ? QStringLiteral("jxc_khxx") : QStringLiteral("jxc_ghsxx")),
                                            {sn});
            // Cleared first, so a partner number missing from the table prints an empty name.
            name.clear();
            if (rs.rowCount() > 0) name = rs.text(0, 0), lxr = rs.text(0, 1), tele = rs.text(0, 2), address = rs.text(0, 3);
        }
        print.vars = {{v + QStringLiteral("Name"), name},
                      {v + QStringLiteral("Lxr"), lxr},
                      {v + QStringLiteral("Tele"), tele},
                      {v + QStringLiteral("Address"), address}};
    }
    printList(print);
}

// ---------------------------------------------------------------- the eight windows

TF_Rktj::TF_Rktj(QWidget *parent) : StatsForm(*statsWindow(QStringLiteral("TF_Rktj")), parent) {}
// Each subclass finds its own facts row by its class name through statsWindow.
TF_Rkthtj::TF_Rkthtj(QWidget *parent) : StatsForm(*statsWindow(QStringLiteral("TF_Rkthtj")), parent) {}
TF_Cktj::TF_Cktj(QWidget *parent) : StatsForm(*statsWindow(QStringLiteral("TF_Cktj")), parent) {}
TF_Cktktj::TF_Cktktj(QWidget *parent) : StatsForm(*statsWindow(QStringLiteral("TF_Cktktj")), parent) {}
TF_Fhdzd::TF_Fhdzd(QWidget *parent) : StatsForm(*statsWindow(QStringLiteral("TF_Fhdzd")), parent) {}
TF_Shdzd::TF_Shdzd(QWidget *parent) : StatsForm(*statsWindow(QStringLiteral("TF_Shdzd")), parent) {}
TF_Fhcb::TF_Fhcb(QWidget *parent) : StatsForm(*statsWindow(QStringLiteral("TF_Fhcb")), parent) {}
TF_Xsmltj::TF_Xsmltj(QWidget *parent) : StatsForm(*statsWindow(QStringLiteral("TF_Xsmltj")), parent) {}

namespace {
// One window per facts row, keyed by the row's address and kept until dropStatsForms.
QHash<const StatsWindowFacts *, StatsForm *> &kept()
{
    static QHash<const StatsWindowFacts *, StatsForm *> forms;
    return forms;
}

template <class T>
StatsForm *make() { return new T; }

// Ties each registry name to its subclass, so a kept window is created with the class the registry
// and tests know.
const struct {
    const char *form;
    StatsForm *(*make)();
} kMakers[] = {
    {"TF_Rktj", make<TF_Rktj>},
    {"TF_Rkthtj", make<TF_Rkthtj>},
    {"TF_Cktj", make<TF_Cktj>},
    {"TF_Cktktj", make<TF_Cktktj>},
    {"TF_Fhdzd", make<TF_Fhdzd>},
    {"TF_Shdzd", make<TF_Shdzd>},
    {"TF_Fhcb", make<TF_Fhcb>},
    {"TF_Xsmltj", make<TF_Xsmltj>},
};
} // namespace

StatsForm &keptStatsForm(const StatsWindowFacts &facts)
{
    // The slot is inserted as null on the first lookup, so the loop and the fallback fill it only
    // once and later calls return the same window.
    StatsForm *&f = kept()[&facts];
    for (const auto &m : kMakers)
        if (!f && qstrcmp(m.form, facts.form) == 0) f = m.make();
    // A row whose form name matches no maker gets a plain StatsForm built on that row.
    if (!f) f = new StatsForm(facts);
    return *f;
}

void dropStatsForms()
{
    // Deletes every kept window and empties the map, so the next keptStatsForm call builds new
    // ones.
    qDeleteAll(kept());
    kept().clear();
}
