/*
 * Builds the entry form shared by department requisitions, department returns, production receipts
 * and production returns on the document-form kit. The constructor picks the kind's column table
 * and look, builds the entry tab, attaches the kit's entry bar and then installs the tab hooks; a
 * production return's hooks negate the header totals after every recomputation or line deletion.
 * Each activation resets the entry tab to today's provisional number, and openGridViewData reloads
 * the operator's lines, with setButtons recomputing the total and the warehouse lock. The save
 * reads the header through entryHead and passes it to deptdocs, and the derived forms build their
 * search tab with addSearchTab, searchParams and narrowSearch.
 */
#include "production/dept_form.h"
#include "base/clock.h"
#include "base/refusal.h"
#include "books/doc_refit.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "ui/date_ranges.h"
#include "engine/doc_pending.h"
#include "masterdata/tf_user2.h"
#include "production/production_query.h"
#include "printing/report.h"
#include "ui/data_grid.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/header_fields.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/query_tab.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Requisition and department-return lines in jxc_bmlysp: the batch number is shown from t_ph2 and
// the note from t_ph, and only the quantity and total carry the last flag set; the price and total
// columns use LineVis::Jj.
const LineColumn kCols[] = {
    {"g_sn", "商品编号", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_name", "商品名称", 140, LineVis::Always, LineFmt::Text, nullptr, false},
    {"dw_name", "单位", 50, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gg_name", "规格型号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"ly_dj", "单价", 70, LineVis::Jj, LineFmt::Amount, nullptr, false},
    {"ly_sl", "数量", 70, LineVis::Always, LineFmt::Qty, nullptr, true},
    {"ly_zje", "总成本", 80, LineVis::Jj, LineFmt::Amount, nullptr, true},
    {"t_scrq", "生产日期", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_ph2", "批号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_yxq", "有效期", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_mjph", "灭菌批号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_ph", "备注", 120, LineVis::Always, LineFmt::Text, nullptr, false},
};

// Production lines keep the batch number in t_ph and the note in sc_bz.
const LineColumn kProductionCols[] = {
    {"g_sn", "商品编号", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_name", "商品名称", 140, LineVis::Always, LineFmt::Text, nullptr, false},
    {"dw_name", "单位", 50, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gg_name", "规格型号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"color_name", "注册证号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"sc_dj", "单价", 70, LineVis::Jj, LineFmt::Amount, nullptr, false},
    {"sc_sl", "数量", 70, LineVis::Always, LineFmt::Qty, nullptr, true},
    {"sc_zje", "总成本", 80, LineVis::Jj, LineFmt::Amount, nullptr, true},
    {"t_scrq", "生产日期", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_ph", "批号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_yxq", "有效期", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_mjph", "灭菌批号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"sc_bz", "备注", 120, LineVis::Always, LineFmt::Text, nullptr, false},
};

// What the entry tab of each kind shows.
struct EntryLook {
    // Matched against DocKind::prefix by lookOf.
    const char *prefix;
    const char *addOld, *warehouse, *department;
    bool barcode;        // the barcode panel
    bool lockWarehouse;  // the warehouse fixed while lines exist
    const char *qtyCaption = nullptr;     // the lines' quantity ("数量" unless named)
    const char *barcodeCaption = nullptr; // the barcode panel's label (the kit's unless named)
};
// LY is the only kind that names its quantity column and barcode label, and SC is the only kind
// that leaves the warehouse changeable while lines exist.
const EntryLook kLooks[] = {
    {"LY", "领用商品添加(F2)", "领用仓库：", "领用部门：", true, true, "领用数量", "条码："},
    {"LT", "商品添加(F2)", "退回仓库：", "退回部门：", false, true},
    {"SC", "产品添加(F2)", "收货仓库：", "生产部门：", true, false},
    // A return's lines were chosen from the warehouse's batches.
    {"ST", "产品添加(F2)", "退货仓库：", "生产部门：", false, true},
};
// Any prefix not in the table falls back to the requisition look.
const EntryLook &lookOf(const DocKind &k)
{
    for (const EntryLook &l : kLooks)
        if (qstrcmp(l.prefix, k.prefix) == 0) return l;
    return kLooks[0];
}


} // namespace

// m_cols and m_colCount are chosen by the same test, so the grid always receives a table together
// with its own length; the pending and query tabs are created in the initializer so that
// setTabHooks can capture queryTab.
DeptDocForm::DeptDocForm(const DocKind &kind, int entryRight, QWidget *parent)
    : DocForm(kind, parent), m_cols(deptdocs::isProduction(kind) ? kProductionCols : kCols),
      m_colCount(deptdocs::isProduction(kind) ? int(std::size(kProductionCols)) : int(std::size(kCols))),
      pendingTab(addPendingTab()), queryTab(addQueryTab())
{
    dateEdit->setObjectName(QStringLiteral("dateCg"));
    jsn->setObjectName(QStringLiteral("gldjh"));
    resize(1000, 640);
    applyFontSize();
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(cxPage);
    buildEntryTab();

    const EntryLook &look = lookOf(kind);
    EntryBarSpec spec;
    spec.addOldCaption = look.addOld;
    spec.addNewCaption = nullptr;
    spec.entryModule = kind.module;
    spec.entryRight = entryRight;
    // Returns are taken from earlier documents, never scanned.
    spec.barcodePanel = look.barcode;
    // The barcode entry keeps only the text before a full-width "，", so a code scanned with
    // trailing text still matches.
    spec.cutAtFullWidthComma = true;
    // The print callback raises m_skipActivation only for a real print, so an activation that
    // fires while the printer question closes is swallowed instead of resetting the entry tab; the
    // flag is cleared afterwards and the buttons are refreshed.
    entry = DocEntryControls::makeEntryBar(*this, cxTab1, qBmlysp, spec, [this] { btnModiClick(); }, [this] { openGridViewData(docNo()); },
                         [this](bool preview) {
                             m_skipActivation = !preview;
                             printEntry(preview);
                             m_skipActivation = false;
                             setButtons();
                         });
    // The button group goes right under the title label (index 1), and the barcode panel goes
    // directly after the grid.
    entryLayout->insertWidget(1, entry->RzGroupBox_Btns);
    entryLayout->insertWidget(entryLayout->indexOf(cxGridView) + 1, entry->RzPanel_Tm);
    // Only LY supplies a caption, so for the other kinds the kit's label text stays.
    if (look.barcodeCaption)
        entry->RzPanel_Tm->findChild<QLabel *>(QStringLiteral("lTm"))->setText(QString::fromUtf8(look.barcodeCaption));
    // A double click on a line modifies it through the entry bar's modify.

    pendingTab->setDateForm(QStringLiteral("TF_ModiDateLy"));
    pendingTab->btn_Date->setText(QStringLiteral("更改"));
    // Runs last because the hooks refer to the tabs created above.
    setTabHooks();
}

// Title, header grid, line grid, footer and then the save row are added in that order; derived
// forms append their own controls to entryLayout after this.
void DeptDocForm::buildEntryTab()
{
    entryLayout = new QVBoxLayout(cxTab1);
    QFont f = Label1->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    Label1->setFont(f);
    entryLayout->addWidget(Label1);
    HeaderSpec hs = headerSpecOf(kind());
    // Production: the purchasing staff; requisitions: every active staff member.
    hs.handlerRight = deptdocs::isProduction(kind()) ? "u_cg" : "";
    hs.phraseKey = nullptr;
    header = makeHeader(cxTab1, hs);
    tBmmc = partner->box;
    tBmmc->setObjectName(QStringLiteral("tBmmc"));
    tBmmc->setMaxLength(16);
    btnBm = partner->button;
    btnBm->setObjectName(QStringLiteral("btnBm"));
    partner->panel->setObjectName(QStringLiteral("cxPanelBm"));
    partner->tkey->setObjectName(QStringLiteral("tbmkey"));
    partner->taken = [this] { comUser->setFocus(); };
    tsfje = lineEdit(cxTab1, "tsfje");
    tsfje->setReadOnly(true);

    const EntryLook &look = lookOf(kind());
    auto *head = new QGridLayout;
    head->addWidget(new QLabel(QString::fromUtf8(look.warehouse), cxTab1), 0, 0);
    head->addWidget(comCk, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("开单日期："), cxTab1), 0, 2);
    head->addWidget(dateEdit, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("单号："), cxTab1), 0, 4);
    head->addWidget(jsn, 0, 5);
    head->addWidget(new QLabel(QString::fromUtf8(look.department), cxTab1), 1, 0);
    auto *deptRow = new QHBoxLayout;
    deptRow->addWidget(tBmmc);
    deptRow->addWidget(btnBm);
    head->addLayout(deptRow, 1, 1);
    entryLayout->addLayout(head);

    makeGrid(cxTab1, qBmlysp);
    setupLineGrid(cxGridView, m_cols, m_colCount, kindLineVisibility(kind()));
    // Only LY has a qtyCaption, which matters because production line tables have no ly_sl column
    // to rename.
    if (const char *qty = lookOf(kind()).qtyCaption) {
        cxGridView->column(QStringLiteral("ly_sl"))->caption = QString::fromUtf8(qty);
        cxGridView->columnsChanged();
    }
    entryLayout->addWidget(cxGridView, 1);

    auto *foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("经办人："), cxTab1));
    foot->addWidget(comUser);
    foot->addWidget(btnUser);
    foot->addWidget(new QLabel(QStringLiteral("总金额："), cxTab1));
    foot->addWidget(tsfje);
    foot->addWidget(new QLabel(QStringLiteral("备　注："), cxTab1));
    foot->addWidget(tnote, 1);
    entryLayout->addLayout(foot);
    btnCancel = addSaveRow(entryLayout);
}

void DeptDocForm::setTabHooks()
{
    DocTabHooks h;
    const DocKind *k = &kind();
    h.ownWarehouses = [] { return boundToWarehouses(); };
    // Only the production return needs these overrides; the other kinds keep the kit's totals and
    // deletion.
    if (QLatin1String(k->prefix) == QLatin1String("ST")) {
        // A production return stores its header totals negated.
        h.updateTotals = [k](qint64 id) {
            Transaction tx(db());
            docs::updatePendingTotals(*k, id, false);
            deptdocs::negateReturnTotals(id);
            tx.commit();
        };
        // The totals are negated only when the deletion went through, and the transaction commits
        // in both cases.
        h.deleteLine = [k](qint64 id, qint64 lineId) {
            Transaction tx(db());
            const QString refusal = docs::deletePendingLine(*k, id, lineId, false);
            if (refusal.isEmpty()) deptdocs::negateReturnTotals(id);
            tx.commit();
            return refusal;
        };
    }
    // Production kinds take their documents and summary views from prodquery, and every other view
    // falls back to the kit's SQL.
    if (deptdocs::isProduction(*k)) {
        // The documents with their quantity, the summary per product and department.
        h.querySql = [k](docs::QueryView v, const docs::DocFilter &f, Params &ps) {
            if (v == docs::QueryView::Documents) return prodquery::documentsSql(*k, f, ps);
            if (v == docs::QueryView::Summary) return prodquery::summarySql(*k, f, ps);
            return docs::querySql(*k, v, f, ps);
        };
        // The product's lines are narrowed to the department (de_sn) of the current summary row.
        h.productLinesSql = [this, k](const QString &gSn, const docs::DocFilter &f, Params &ps) {
            return prodquery::summaryLinesSql(*k, gSn, queryTab->qGoodsHZ.text(QStringLiteral("de_sn")), f, ps);
        };
    }
    h.addLines = [this](const PendingDoc &d) { return addPendingLines(d); };
    h.modifyLine = [this](const PendingDoc &d, qint64 lineId, const QString &) { return modifyPendingLine(d, lineId); };
    setDocTabHooks(h);
}

// Every activation that is not skipped starts a fresh entry document through initTab, so an
// unsaved entry header is not kept across activations.
void DeptDocForm::FormActivate()
{
    if (batchPrinting()) return;
    if (m_skipActivation) {
        m_skipActivation = false;
        return;
    }
    btnOK->setEnabled(true);
    header->fillLists();
    initTab();
    entry->applyRights();
    partner->applyRights();
    activateDocTabs();
    applyLineVisibility(cxGridView, m_cols, m_colCount, kindLineVisibility(kind()));
    header->applyVisibility(kindPricesShown(kind()));
    tsfje->setVisible(showJj);
    activated();
}

// The department survives only while its de_sn still exists in jxc_dept; otherwise the lowest-id
// department is taken, or none when the table is empty.
void DeptDocForm::initTab()
{
    btnOK->setEnabled(true);
    showTab(0);
    header->reset();
    partner->hidePanels();
    // The department chosen last stays; the first one at the first start.
    if (partner->code().isEmpty() ||
        queryScalar(QStringLiteral("select de_sn from jxc_dept where de_sn=?"), {partner->code()}).isEmpty()) {
        const ResultSet d = openSelect(QStringLiteral("select de_sn,de_name from jxc_dept order by id limit 1"));
        partner->setPartner(d.isEmpty() ? QString() : d.text(0, 0), d.isEmpty() ? QString() : d.text(0, 1));
    }
    const QDate today = sysToday();
    setDocDate(today);
    docDateText = today.toString(QStringLiteral("yyyy-MM-dd"));
    // The provisional number is drawn for today's date, and the grid is then loaded with the
    // operator's lines under it.
    setDocNo(docs::provisionalNo(kind(), docDate()));
    openGridViewData(docNo());
}

void DeptDocForm::reloadEntry() { openGridViewData(docNo()); }

QString DeptDocForm::deptSn() const { return partner->code(); }
QString DeptDocForm::deptName() const { return partner->name(); }

void DeptDocForm::FormClose()
{
    qBmlysp.close();
    dataModule()->Q_GoodsPrin.close();
}

// A closed dataset counts as no lines, so the save refuses before anything is opened.
int DeptDocForm::operatorLineCount() const { return qBmlysp.isActive() ? qBmlysp.recordCount() : 0; }

// windowLines supplies the condition on alias a that limits the grid to this window's lines of
// document `no`; production lines take dw_name and color_name from jxc_goods because their rows do
// not carry them.
void DeptDocForm::openGridViewData(const QString &no)
{
    // Requisition lines keep their own unit; production lines show the product's.
    const OwnLines w = windowLines(kind(), no, QStringLiteral("a"));
    qBmlysp.open(QStringLiteral("select a.*,b.g_name,b.gg_name%1 from %2 a,jxc_goods b where a.g_sn=b.g_sn and %3 order by a.id")
                     .arg(deptdocs::isProduction(kind()) ? QStringLiteral(",b.dw_name,b.color_name") : QString(), L(kind().lines), w.cond),
                 w.params);
    setButtons();
}

// The warehouse combo is disabled only when lines exist and the kind's look locks it. The total
// sums the kind's zje column under the same window condition as the grid, and with no lines the
// empty sum reads as 0.
void DeptDocForm::setButtons()
{
    const bool lines = operatorLineCount() > 0;
    entry->showLineButtons(lines);
    comCk->setEnabled(!lines || !lookOf(kind()).lockWarehouse);
    const OwnLines w = windowLines(kind(), docNo());
    const double total = queryScalar(QStringLiteral("select sum(%1) from %2 where %3").arg(lineColumn(kind(), "zje"), L(kind().lines), w.cond),
                                     w.params)
                             .toDouble();
    tsfje->setText(amountText(total));
}

// deSn comes from the partner panel's code, while deName is the box's text as typed.
deptdocs::Head DeptDocForm::entryHead() const
{
    deptdocs::Head h;
    h.djh = docNo();
    h.date = docDate();
    h.ckSn = comCk->currentKey();
    h.ckName = comCk->currentText();
    h.deSn = deptSn();
    h.deName = tBmmc->text();
    h.uSn = comUser->currentKey();
    h.uName = comUser->currentText();
    h.note = tnote->text();
    return h;
}

QString DeptDocForm::saveRefusal() { return deptdocs::saveRefusal(entryHead(), operatorLineCount(), kind()); }

bool DeptDocForm::auditOnSave() const { return deptdocs::auditOnSave(); }

bool DeptDocForm::askBeforeSave(bool audit, Prompter &ask) { return deptdocs::saveStockAllows(kind(), entryHead(), audit, ask); }

QString DeptDocForm::saveQuestion(bool audit) const { return deptdocs::saveQuestion(audit, kind()); }

// askBeforeSave has already asked the stock question, so a fixed Yes answers any question the save
// raises; a declined save returns an empty Written and nothing was written.
DocForm::Written DeptDocForm::writeDocument()
{
    // The stock was answered before the save; the save and its audit check it again.
    FixedAnswer yes(true);
    const deptdocs::Saved s = deptdocs::save(kind(), entryHead(), sysNow().toString(QStringLiteral("HH:mm")), yes);
    Written w;
    if (s.declined) return w;
    w.no = s.djh;
    w.headerId = s.id;
    w.audited = true;
    w.notice = s.notice;
    return w;
}

// Tabs 0 to 2 are the kit's entry, pending and query tabs, so only the form's own fourth tab
// onward reaches formTabShown.
void DeptDocForm::tabShown(int index)
{
    DocForm::tabShown(index);
    if (index > 2) formTabShown();
}

// Passes keys straight to the kit and adds no keys of its own.
void DeptDocForm::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    DocForm::FormKeyDown(key, shift);
}

// The key field goes before or after the department filter by keyFirst, and the lambda runs
// exactly once on either branch; the date presets, the department filter, the button and Enter in
// the key all run btnSearch4Click.
QVBoxLayout *DeptDocForm::addSearchTab(const SearchTabLook &look)
{
    cxTab4 = addFormTab("cxTab4", QString::fromUtf8(look.tab));
    auto *lay = new QVBoxLayout(cxTab4);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromUtf8(look.dates), cxTab4));
    tdate41 = ::dateEdit(cxTab4, "tdate41", sysToday());
    tdate42 = ::dateEdit(cxTab4, "tdate42", sysToday());
    row->addWidget(tdate41);
    row->addWidget(new QLabel(QStringLiteral("至"), cxTab4));
    row->addWidget(tdate42);
    btnMenu4 = addButton(cxTab4, row, "btnMenu4", QStringLiteral("..."));
    attachDateMenu(btnMenu4, tdate41, tdate42, [this] { btnSearch4Click(); });
    const auto key = [&] {
        row->addWidget(new QLabel(QString::fromUtf8(look.key), cxTab4));
        tKey4 = lineEdit(cxTab4, "tKey4");
        dropTypedChars(tKey4);
        row->addWidget(tKey4);
    };
    if (look.keyFirst) key();
    row->addWidget(new QLabel(QString::fromUtf8(look.department), cxTab4));
    tBmmc4 = lineEdit(cxTab4, "tBmmc4");
    row->addWidget(tBmmc4);
    btnBm3 = addButton(cxTab4, row, "btnBm3", QStringLiteral("..."));
    if (!look.keyFirst) key();
    btnSearch4 = addButton(cxTab4, row, "btnSearch4", QStringLiteral("查询(F2)"));
    row->addStretch();
    lay->addLayout(row);
    partner->attachFilter(tBmmc4, btnBm3, [this] { btnSearch4Click(); });
    connect(btnSearch4, &QPushButton::clicked, this, [this] { btnSearch4Click(); });
    connect(tKey4, &QLineEdit::returnPressed, this, [this] { btnSearch4Click(); });
    return lay;
}

// The upper bound is the day after tdate42, so the whole last day falls inside the period. For
// example, key "ab" with keys 2 binds from, the day after to, "%ab%" and "%ab%"; an empty key
// binds "%%", which matches any text.
Params DeptDocForm::searchParams(int keys) const
{
    Params ps{tdate41->date().toString(QStringLiteral("yyyy-MM-dd")),
              DateRange::dayAfter(tdate42->date().toString(QStringLiteral("yyyy-MM-dd")))};
    const QString key = QLatin1Char('%') + tKey4->text().trimmed() + QLatin1Char('%');
    for (int i = 0; i < keys; ++i) ps << key;
    return ps;
}

// Appends to a caller's SQL that must use alias e for the warehouse and c for the department; the
// warehouse test looks for adminSn anywhere inside ck_asn.
void DeptDocForm::narrowSearch(QString &sql, Params &ps) const
{
    if (boundToWarehouses()) {
        sql += QStringLiteral(" and e.ck_asn like ?");
        ps << QLatin1Char('%') + adminSn + QLatin1Char('%');
    }
    if (!tBmmc4->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" and c.de_name like ?");
        ps << QLatin1Char('%') + tBmmc4->text().trimmed() + QLatin1Char('%');
    }
}

// The period runs from the first day of the current month to today.
void DeptDocForm::resetSearchTab()
{
    tKey4->clear();
    tBmmc4->clear();
    const QDate today = sysToday();
    tdate41->setDate(QDate(today.year(), today.month(), 1));
    tdate42->setDate(today);
}
