/*
 * Sets up the production receipt and production return forms on the shared department document
 * frame. One class serves both, chosen by the DocKind it is given, and F_Scrk and F_Sctk are their
 * global pointers. Column captions come from kCaptions, which holds a receipt and a return wording
 * for each column, and activated() hides the kHidden columns. grid() maps the Grid enum onto the
 * views of the pending and query tabs. Only receipts get code scanning and the line import button.
 * Line edits on the entry and pending tabs both open TF_Scrk_Sele; after an entry edit the lines
 * are reloaded and the edited line is focused again.
 */
#include "production/tf_scrk.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "production/tf_scrk_add.h"
#include "production/tf_scrk_sele.h"
#include "ui/data_grid.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/line_import.h"
#include "ui/doc_form/query_tab.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

// Both start null.
TF_Scrk *F_Scrk = nullptr;
TF_Scrk *F_Sctk = nullptr;

namespace {
// The import form's registered name; the import button is enabled only while it is registered.
const QString kImport = QStringLiteral("TF_Scrk_Import");

// The pending and query columns in production words; a return's query
// speaks of rework (次品返工).
enum Grid { Pending, Documents, DocumentLines, Summary, SummaryLines, Ledger };
struct Caption {
    Grid grid;
    // In kHidden the captions are unused; a null ret marks a column hidden only on receipts.
    const char *field, *receipt, *ret;
};
const Caption kCaptions[] = {
    {Pending, "sc_rq", "生产日期", "退库日期"},         {Pending, "sc_yfje", "生产成本", "退库成本"},
    {Pending, "de_name", "生产部门", "生产部门"},       {Documents, "rq", "生产日期", "返工日期"},
    {Documents, "zsl", "生产数量", "返工数量"},         {Documents, "sfje", "生产成本", "生产成本"},
    {Documents, "de_name", "生产部门", "返工部门"},     {DocumentLines, "gl_sl", "生产数量", "退回数量"},
    {DocumentLines, "gl_zje", "生产成本", "退回成本"},  {Summary, "de_name", "生产部门", "返工部门"},
    {Summary, "sl", "生产数量", "返工数量"},            {Summary, "zje", "总成本", "总成本"},
    {SummaryLines, "gl_kdrq", "生产日期", "返工日期"},  {SummaryLines, "gl_sl", "生产数量", "返工数量"},
    {Ledger, "ghs_name", "生产部门", "退回部门"},
};
// Columns the production views leave out (the header keeps no debt; the
// summary no stock, class or note); the receipt's documents no kind.
const Caption kHidden[] = {
    {Pending, "sc_sfje", "", ""},  {Pending, "wfje", "", ""},     {Documents, "yfje", "", ""},  {Documents, "wfje", "", ""},
    {Documents, "gtype", "", nullptr}, {Summary, "je", "", ""}, {Summary, "taxje", "", ""}, {Summary, "g_kc", "", ""},
    {Summary, "gc_name", "", ""}, {Summary, "g_bz", "", ""},
};

// Moves the column `field` after `after` (first when empty).
void moveColumn(DataGrid *g, const QString &field, const QString &after)
{
    // -1 marks a field not found. A missing field leaves the grid untouched, and a missing or
    // empty after moves the field to the front.
    int from = -1, to = -1;
    for (int i = 0; i < g->columnCount(); ++i) {
        if (g->columnAt(i).field == field) from = i;
        if (g->columnAt(i).field == after) to = i;
    }
    QHeaderView *h = g->view()->horizontalHeader();
    // Columns are found by logical index but moved by visual index. For example, with after shown
    // at visual 3, the field lands at visual 4.
    if (from >= 0) h->moveSection(h->visualIndex(from), to < 0 ? 0 : h->visualIndex(to) + 1);
}
} // namespace

TF_Scrk::TF_Scrk(const DocKind &kind, QWidget *parent)
    : DeptDocForm(kind, deptdocs::isReturn(kind) ? 10 : 7, parent)
{
    const bool ret = deptdocs::isReturn(kind);
    setObjectName(ret ? QStringLiteral("F_Sctk") : QStringLiteral("F_Scrk"));
    if (ret) {
        setTabCaptions(QStringLiteral("生产退库单"), QStringLiteral("待审核退库单"), QStringLiteral("次品返工查询"));
        setWindowTitle(QStringLiteral("生产退库"));
        queryTab->setDocumentsTitle(QStringLiteral("次品返工单据表"));
        // A return's entry lines have no right-click menu; a double click modifies.
        cxGridView->view()->setContextMenuPolicy(Qt::NoContextMenu);
    } else {
        setTabCaptions(QStringLiteral("生产入库单"), QStringLiteral("待审核入库单"), QStringLiteral("生产入库查询"));
        setWindowTitle(QStringLiteral("生产入库"));
        queryTab->setDocumentsTitle(QStringLiteral("生产入库单据表"));
        // Scanned codes go to scanProduction with the current number and date, and noDup is passed
        // through unchanged.
        entry->scanRule = [this](const QString &code, bool noDup) {
            return deptdocs::scanProduction(docNo(), docDate(), code, noDup);
        };
        // After a scan, the lines are reloaded and the scanned line is focused.
        entry->scanned = [this](qint64 lineId) {
            openGridViewData(docNo());
            qBmlysp.locateId(lineId);
        };
        btnInOut = entry->addButton("btnInOut", QStringLiteral("单据导入"));
        connect(btnInOut, &QPushButton::clicked, this, &TF_Scrk::importLines);
    }
    queryTab->setCancelViewRefusal(QStringLiteral("批量取消只能在单据表进行！\r\n\r\n（如需取消审核某个单据，请按右键！）"));
    setQueryColumns();
}

DataGrid *TF_Scrk::grid(int g) const
{
    // Any value outside the enum gives nullptr; this file passes only enum values.
    switch (Grid(g)) {
    case Pending: return pendingTab->cxGrid2View;
    case Documents: return queryTab->cxGrid1View;
    case DocumentLines: return queryTab->cxGrid11View;
    case Summary: return queryTab->cxGrid21View;
    case SummaryLines: return queryTab->cxGrid22View;
    case Ledger: return queryTab->cxGrid35View;
    }
    return nullptr;
}

void TF_Scrk::setQueryColumns()
{
    // The documents' quantity after their date; the summary's department first.
    static const LineColumn zsl{"zsl", "生产数量", 70, LineVis::Always, LineFmt::Qty, nullptr, true};
    static const LineColumn dept{"de_name", "生产部门", 100, LineVis::Always, LineFmt::Text, nullptr, false};
    setupLineGrid(queryTab->cxGrid1View, &zsl, 1, kindLineVisibility(kind()));
    moveColumn(queryTab->cxGrid1View, QStringLiteral("zsl"), QStringLiteral("rq"));
    // The one extra column is added before moving, so moveColumn can find it.
    setupLineGrid(queryTab->cxGrid21View, &dept, 1, kindLineVisibility(kind()));
    moveColumn(queryTab->cxGrid21View, QStringLiteral("de_name"), QString());
    const bool ret = deptdocs::isReturn(kind());
    for (const Caption &c : kCaptions)
        if (GridColumn *col = grid(c.grid)->column(QLatin1String(c.field))) col->caption = QString::fromUtf8(ret ? c.ret : c.receipt);
    // Captions take effect once each grid is told its columns changed.
    for (int g = Pending; g <= Ledger; ++g) grid(g)->columnsChanged();
    // The summary's detail: "<department>--<product>".
    connect(queryTab->cxGrid21View, &DataGrid::currentRowChanged, this, [this] {
        // Does nothing while the summary is empty or has no current row.
        if (queryTab->qGoodsHZ.isEmpty() || queryTab->qGoodsHZ.currentRow() < 0) return;
        queryTab->gname->setText(queryTab->qGoodsHZ.text(QStringLiteral("de_name")) + QStringLiteral("--") +
                                 queryTab->qGoodsHZ.text(QStringLiteral("g_name")));
    });
}

TF_Scrk::~TF_Scrk() = default;

// The picker gets this form's kind, so receipts and returns pick differently.
DocGoodsPicker *TF_Scrk::makePicker() { return new TF_Scrk_Add(kind(), this); }

void TF_Scrk::activated()
{
    // After the kit's visibility, which knows no production columns.
    const bool ret = deptdocs::isReturn(kind());
    // Runs on each activation because the kit resets visibility before this and knows no
    // production columns.
    for (const Caption &c : kHidden)
        if (!ret || c.ret) grid(c.grid)->setColumnVisible(QLatin1String(c.field), false);
    // Only receipts create btnInOut; the button also needs the entry to be allowed.
    if (btnInOut) btnInOut->setEnabled(formRegistered(kImport) && entry->entryAllowed());
}

void TF_Scrk::importLines()
{
    if (!formRegistered(kImport)) return;
    // The import form returns a document number; an invalid or empty result keeps the current
    // number.
    const QVariant no = openForm(kImport, this, importTarget(*this));
    if (no.isValid() && !no.toString().isEmpty()) setDocNo(no.toString());
    // Total and buttons follow what the import wrote.
    openGridViewData(docNo());
}

void TF_Scrk::btnModiClick()
{
    // No-op without a current entry line.
    if (qBmlysp.isEmpty() || qBmlysp.currentRow() < 0) return;
    LineTarget t;
    t.mode = LineEditMode::DocModi;
    t.rowId = qBmlysp.integer(QStringLiteral("id"));
    t.gSn = qBmlysp.text(QStringLiteral("g_sn"));
    t.docNo = docNo();
    t.date = docDate();
    // The entry tab's warehouse comes from the combo, while a pending document brings its own.
    t.ckSn = comCk->currentKey();
    TF_Scrk_Sele dlg(kind(), t, this);
    dlg.showModal();
    openGridViewData(docNo());
    // The edited line is found again by its id after the reload.
    qBmlysp.locateId(t.rowId);
}

bool TF_Scrk::modifyPendingLine(const PendingDoc &d, qint64 lineId)
{
    LineTarget t;
    t.mode = LineEditMode::PendingModi;
    t.rowId = lineId;
    // The pending document gives only the line id, so the goods number is read from jxc_scrksp.
    t.gSn = queryScalar(QStringLiteral("select g_sn from jxc_scrksp where id=?"), {lineId});
    t.docNo = d.no;
    t.date = d.date;
    t.ckSn = d.ckSn;
    TF_Scrk_Sele dlg(kind(), t, this);
    // The result is whether the dialog was accepted.
    return dlg.showModal() == QDialog::Accepted;
}
