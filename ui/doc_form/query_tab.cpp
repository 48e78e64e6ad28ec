/*
 * Builds the query tab of a document kind. A date range, an optional partner box and a
 * number-or-note key feed filter(); search() turns that filter into SQL for the current view and
 * opens it into that view's dataset. The stack holds the document list with the selected
 * document's lines under it, the product summary with the selected product's lines, and the flat
 * lines view, plus an optional partners page and a form's own page. showView records the view,
 * checks its button, swaps the key caption and export menu, and queries again. Row actions check
 * the current view first, and hooks can replace the SQL, the preview and the stored printing.
 */
#include "ui/doc_form/query_tab.h"
#include "base/clock.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_margin.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "engine/un_check.h"
#include "printing/print_lines.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "ui/data_grid.h"
#include "ui/date_ranges.h"
#include "ui/doc_form/detail_height.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/form.h"
#include "ui/msg_box.h"
#include "ui/query_form/stored_preview.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QString kDate = QStringLiteral("yyyy-MM-dd");

// Inserts `added` at `offset` from the first column named `field`: 1 puts them after it and 0
// before it. When no column has that field, they go at the end.
void insertAfter(std::vector<LineColumn> &cols, const char *field, std::initializer_list<LineColumn> added, int offset = 1)
{
    auto at = std::find_if(cols.begin(), cols.end(), [field](const LineColumn &c) { return qstrcmp(c.field, field) == 0; });
    cols.insert(at == cols.end() ? at : at + offset, added);
}

// A document's ledger lines; a sale's show its cost price before the price
// and its total cost after the quantity.
std::vector<LineColumn> detailColumns(const DocKind &k)
{
    std::vector<LineColumn> cols = ledgerColumns(k);
    if (!docs::listsMargin(k)) return cols;
    // Offset 0 puts the cost price just before the price column, not after it.
    insertAfter(cols, "gl_dj", {{"gl_cbj", "成本价", 70, LineVis::Cost, LineFmt::Amount, nullptr, false}}, 0);
    insertAfter(cols, "gl_sl", {{"gl_zcb", "总成本", 80, LineVis::Cost, LineFmt::Amount, nullptr, true}});
    return cols;
}

// The lines view's columns: each line's own remark and its document's,
// without the shelf; a sale's with its profit, profit rate and the
// customer's contact; a return's lines read positive (the select's "sl",
// "je", "taxje" and "zje" in place of the stored negated ones).
std::vector<LineColumn> linesViewColumns(const DocKind &k)
{
    std::vector<LineColumn> cols = detailColumns(k);
    std::erase_if(cols, [](const LineColumn &c) { return qstrcmp(c.field, "hj_name") == 0; });
    insertAfter(cols, "gl_chkrq", {{"gl_bz", "商品备注", 120, LineVis::Always, LineFmt::Text, nullptr, false},
                                   {"gl_note", "单据备注", 120, LineVis::Always, LineFmt::Text, nullptr, false}});
    if (docs::listsMargin(k)) {
        // Profit and profit rate follow the stored total column; this lookup needs "gl_zje", which
        // keeps its stored name until the renaming at the end.
        insertAfter(cols, "gl_zje", {{"lr", "毛利", 80, LineVis::Cost, LineFmt::Amount, nullptr, true},
                                     {"lrl", "毛利率", 60, LineVis::Cost, LineFmt::Amount, nullptr, false}});
        // This is keyed on "gl_note", which was inserted just above, so the customer's contact
        // columns come after the document remark.
        insertAfter(cols, "gl_note", {{"kh_lxr", "客户联系人", 80, LineVis::Always, LineFmt::Text, nullptr, false},
                                       {"kh_address", "客户地址", 140, LineVis::Always, LineFmt::Text, nullptr, false},
                                       {"kh_tele", "联系电话", 90, LineVis::Always, LineFmt::Text, nullptr, false}});
    }
    // The renaming runs last because every insertAfter above looks columns up by their stored
    // field names.
    if (!k.negativeAmounts) return cols;
    static const std::pair<const char *, const char *> positive[] = {
        {"gl_sl", "sl"}, {"gl_je", "je"}, {"gl_taxje", "taxje"}, {"gl_zje", "zje"}};
    for (LineColumn &c : cols)
        for (const auto &p : positive)
            if (qstrcmp(c.field, p.first) == 0) c.field = p.second;
    return cols;
}
} // namespace

DocQueryTab::DocQueryTab(const DocKind &kind, QWidget *parent) : QWidget(parent), m_kind(&kind)
{
    // An empty partner table means the kind has no partner. The partner box and its button are
    // then never created, and filter() and activate() test tGhsName3 before using it.
    const PartnerTable p = partnerTable(kind);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *top = m_top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("日期："), this));
    // The callback given to the period controls re-runs search().
    const PeriodControls period =
        addPeriodControls(this, top, "tdate1", "tdate2", "btnDate", QStringLiteral("▼"), [this] { search(); });
    tdate1 = period.from;
    tdate2 = period.to;
    btnDate = period.presets;
    btnDate->menu()->setObjectName(QStringLiteral("PopupMenu_Date"));
    if (!p.isEmpty()) {
        top->addWidget(new QLabel(p.word + QStringLiteral("："), this));
        tGhsname3 = lineEdit(this, "tGhsname3");
        dropTypedChars(tGhsname3);
        top->addWidget(tGhsname3);
        btnGhsSele = addButton(this, top, "btnGhsSele", QStringLiteral("..."));
    }
    lKey3 = labelNamed(this, "lKey3", QStringLiteral("单据编号或备注："));
    top->addWidget(lKey3);
    tKey3 = lineEdit(this, "tKey3");
    dropTypedChars(tKey3);
    top->addWidget(tKey3);
    btnSearch3 = addButton(this, top, "btnSearch3", QStringLiteral("查询(F2)"));
    lay->addLayout(top);
    auto *viewRow = m_viewRow = new QHBoxLayout;
    btnView1 = addButton(this, viewRow, "btnView1", QStringLiteral("单据表"));
    btnView2 = addButton(this, viewRow, "btnView2", QStringLiteral("汇总表"));
    btnView3 = addButton(this, viewRow, "btnView3", QStringLiteral("明细表"));
    // The view buttons work as a tab strip: showView checks the one for the current view and
    // unchecks the others.
    for (QPushButton *b : {btnView1, btnView2, btnView3}) b->setCheckable(true);
    viewRow->addStretch();
    ldjmsg = labelNamed(this, "ldjmsg", QString());
    viewRow->addWidget(ldjmsg);
    lay->addLayout(viewRow);
    views = new QStackedWidget(this);
    views->setObjectName(QStringLiteral("queryViews"));
    const LineVisibility vis = kindLineVisibility(kind);
    auto *docPage = new QWidget;
    auto *dl = new QVBoxLayout(docPage);
    dl->setContentsMargins(0, 0, 0, 0);
    cxGrid1View = new DataGrid(docPage);
    cxGrid1View->setObjectName(QStringLiteral("cxGrid1View"));
    cxGrid1View->setDataset(&qGhsDJ);
    // The document list takes twice the height of the selected document's lines below it.
    setupListGrid(cxGrid1View, documentColumns(kind), vis);
    dl->addWidget(cxGrid1View, 2);
    cxGrid11View = new DataGrid(docPage);
    cxGrid11View->setObjectName(QStringLiteral("cxGrid11View"));
    // qJhsp2 holds only the lines of the document selected in cxGrid1View; showDocumentLines
    // refills it.
    cxGrid11View->setDataset(&qJhsp2);
    setupListGrid(cxGrid11View, detailColumns(kind), vis);
    dl->addWidget(cxGrid11View, 1);
    views->addWidget(docPage);
    auto *sumPage = new QWidget;
    auto *sl = new QVBoxLayout(sumPage);
    sl->setContentsMargins(0, 0, 0, 0);
    cxGrid21View = new DataGrid(sumPage);
    cxGrid21View->setObjectName(QStringLiteral("cxGrid21View"));
    cxGrid21View->setDataset(&qGoodsHZ);
    setupListGrid(cxGrid21View, summaryColumns(), vis);
    sl->addWidget(cxGrid21View, 2);
    gname = labelNamed(sumPage, "gname", QString());
    sl->addWidget(gname);
    cxGrid22View = new DataGrid(sumPage);
    cxGrid22View->setObjectName(QStringLiteral("cxGrid22View"));
    // In the summary page, qGoodsList holds the lines of the product selected in cxGrid21View.
    cxGrid22View->setDataset(&qGoodsList);
    setupListGrid(cxGrid22View, ledgerColumns(kind), vis);
    sl->addWidget(cxGrid22View, 1);
    views->addWidget(sumPage);
    // The lines view reads the same qGoodsList as cxGrid22View. Only one of the two can hold it at
    // a time, so showProductLines does nothing outside the summary view.
    cxGrid35View = new DataGrid;
    cxGrid35View->setObjectName(QStringLiteral("cxGrid35View"));
    cxGrid35View->setDataset(&qGoodsList);
    setupListGrid(cxGrid35View, linesViewColumns(kind), vis);
    // The stack's pages are now 0 documents, 1 summary and 2 lines. showOwnView selects index 3,
    // the first page added after these.
    views->addWidget(cxGrid35View);
    lay->addWidget(views, 1);
    m_buttons = new QHBoxLayout;
    btn_UnChk = addButton(this, m_buttons, "btn_UnChk", QStringLiteral("取消审核"));
    btn_UnChkAll = addButton(this, m_buttons, "btn_UnChkAll", QStringLiteral("全部取消"));
    btn_Chakan3 = addButton(this, m_buttons, "btn_Chakan3", QStringLiteral("查看单据"));
    btn_Prin3 = addButton(this, m_buttons, "btn_Prin3", QStringLiteral("打印"));
    btn_Export3 = addButton(this, m_buttons, "btn_Export3", QStringLiteral("导出"));
    btn_Exit3 = addButton(this, m_buttons, "btn_Exit3", QStringLiteral("退出"));
    m_buttons->addStretch();
    lay->addLayout(m_buttons);

    connect(btnSearch3, &QPushButton::clicked, this, &DocQueryTab::search);
    connect(btnView1, &QPushButton::clicked, this, [this] { showView(docs::QueryView::Documents); });
    connect(btnView2, &QPushButton::clicked, this, [this] { showView(docs::QueryView::Summary); });
    connect(btnView3, &QPushButton::clicked, this, [this] { showView(docs::QueryView::Lines); });
    connect(cxGrid1View, &DataGrid::currentRowChanged, this, &DocQueryTab::showDocumentLines);
    connect(cxGrid1View, &DataGrid::rowDoubleClicked, this, [this](int) { preview(); });
    connect(cxGrid21View, &DataGrid::currentRowChanged, this, &DocQueryTab::showProductLines);
    connect(cxGrid22View, &DataGrid::rowDoubleClicked, this, [this](int) { preview(); });
    connect(cxGrid35View, &DataGrid::rowDoubleClicked, this, [this](int) { preview(); });
    connect(btn_UnChk, &QPushButton::clicked, this, &DocQueryTab::unCheckSelected);
    connect(btn_UnChkAll, &QPushButton::clicked, this, &DocQueryTab::unCheckAll);
    connect(btn_Chakan3, &QPushButton::clicked, this, &DocQueryTab::preview);
    connect(btn_Prin3, &QPushButton::clicked, this, &DocQueryTab::printView);
    // When export menus are set, the button opens its menu for the documents and summary views
    // instead of exporting. On a form's own view the click exports nothing.
    connect(btn_Export3, &QPushButton::clicked, this, [this] {
        if (!m_ownShown && !btn_Export3->menu()) exportShown(viewGrid());
    });
    connect(btn_Exit3, &QPushButton::clicked, this, &DocQueryTab::exitRequested);
    // The document list's popup offers cancelling the audit and viewing the document, through the
    // same slots as the buttons.
    auto *unChk = cxGrid1View->popupMenu()->addAction(QStringLiteral("取消审核(&Z)"));
    unChk->setObjectName(QStringLiteral("btnRUnChk"));
    connect(unChk, &QAction::triggered, this, &DocQueryTab::unCheckSelected);
    connect(cxGrid1View->popupMenu()->addAction(QStringLiteral("查看单据(&Y)")), &QAction::triggered, this, &DocQueryTab::preview);
}

QAbstractButton *DocQueryTab::partnerButton() const { return btnGhsSele; }

void DocQueryTab::exportShown(DataGrid *grid)
{
    // An empty grid is skipped without a message.
    if (grid->rowCount() > 0) exportGridAs(grid);
}

void DocQueryTab::setExportMenus(const QString &documents, const QString &documentLines, const QString &summary,
                                 const QString &productLines)
{
    // Each menu exports either the upper grid or the lower grid of one page. The menus are
    // parented to the export button, so they live on while exportMenu swaps them in and out.
    auto menu = [this](const QString &upper, DataGrid *upperGrid, const QString &lower, DataGrid *lowerGrid) {
        auto *m = new QMenu(btn_Export3);
        connect(m->addAction(upper), &QAction::triggered, this, [this, upperGrid] { exportShown(upperGrid); });
        connect(m->addAction(lower), &QAction::triggered, this, [this, lowerGrid] { exportShown(lowerGrid); });
        return m;
    };
    m_exportDocuments = menu(documents, cxGrid1View, documentLines, cxGrid11View);
    m_exportSummary = menu(summary, cxGrid21View, productLines, cxGrid22View);
    // The menu set here matches the current view. showView and showOwnView swap it later.
    btn_Export3->setMenu(exportMenu());
}

QMenu *DocQueryTab::exportMenu() const
{
    // The lines and partners views have no menu. For them the button's click exports viewGrid()
    // directly.
    return m_view == docs::QueryView::Documents ? m_exportDocuments
           : m_view == docs::QueryView::Summary ? m_exportSummary
                                                : nullptr;
}

QAction *DocQueryTab::addDocumentsPopupAction(const QString &caption, std::function<void(const QString &no)> act)
{
    QAction *a = cxGrid1View->popupMenu()->addAction(caption);
    connect(a, &QAction::triggered, this, [this, act = std::move(act)] {
        // Nothing happens on an empty list or when no row is current. Otherwise `act` receives the
        // selected document's number.
        if (qGhsDJ.isEmpty() || qGhsDJ.currentRow() < 0) return;
        act(qGhsDJ.text(QStringLiteral("djh")));
    });
    return a;
}

QPushButton *DocQueryTab::addFormButton(const char *objectName, const QString &caption)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(objectName));
    // New buttons go just before "退出", which therefore stays the last button of the row.
    m_buttons->insertWidget(m_buttons->indexOf(btn_Exit3), b);
    return b;
}

void DocQueryTab::addPartnersView(const QString &caption, const QString &nameCaption, const QString &amountCaption,
                                  const QString &listTemplate)
{
    const PartnerTable p = partnerTable(*m_kind);
    m_partnersList = listTemplate;
    // LineColumn holds raw char pointers, so the partner name field and the two captions are kept
    // as UTF-8 byte arrays in m_partnerTexts. All three are appended before any pointer is taken
    // from them. The name field is the partner table's own name column.
    for (const QString &t : {p.name, nameCaption, amountCaption}) m_partnerTexts.push_back(t.toUtf8());
    m_partnerCols = {
        {m_partnerTexts[0].constData(), m_partnerTexts[1].constData(), 200, LineVis::Always, LineFmt::Text, nullptr, false},
        {"sl", "总数量", 90, LineVis::Always, LineFmt::Qty, nullptr, true},
        {"zje", m_partnerTexts[2].constData(), 100, LineVis::Jj, LineFmt::Amount, nullptr, true},
    };
    btnView4 = new QPushButton(caption, this);
    btnView4->setObjectName(QStringLiteral("btnView4"));
    btnView4->setCheckable(true);
    // The partners button goes right after "明细表".
    m_viewRow->insertWidget(m_viewRow->indexOf(btnView3) + 1, btnView4);
    cxGrid36View = new DataGrid;
    cxGrid36View->setObjectName(QStringLiteral("cxGrid36View"));
    cxGrid36View->setDataset(&qPartners);
    setupListGrid(cxGrid36View, m_partnerCols, kindLineVisibility(*m_kind));
    views->addWidget(cxGrid36View);
    connect(btnView4, &QPushButton::clicked, this, [this] { showView(docs::QueryView::Partners); });
}

void DocQueryTab::addFilterWidget(QWidget *w) { m_top->insertWidget(m_top->indexOf(btnSearch3), w); }

QPushButton *DocQueryTab::addOwnView(const char *buttonName, const QString &caption, QWidget *page, std::function<void()> search)
{
    m_ownButton = new QPushButton(caption, this);
    m_ownButton->setObjectName(QString::fromLatin1(buttonName));
    m_ownButton->setCheckable(true);
    m_viewRow->insertWidget(m_viewRow->indexOf(btnView3) + 1, m_ownButton);
    views->addWidget(page);
    // While the own view is shown, search() runs this function instead of building a query.
    m_ownSearch = std::move(search);
    connect(m_ownButton, &QPushButton::clicked, this, &DocQueryTab::showOwnView);
    return m_ownButton;
}

void DocQueryTab::showOwnView()
{
    if (!m_ownButton) return;
    // m_view is left as it was. The next showView clears m_ownShown and the own button's check.
    m_ownShown = true;
    // "导出" has nothing to offer on a form's own view.
    if (m_exportDocuments) btn_Export3->setMenu(nullptr);
    views->setCurrentIndex(3);
    for (QPushButton *b : {btnView1, btnView2, btnView3}) b->setChecked(false);
    m_ownButton->setChecked(true);
    // Because m_ownShown is now set, this runs the form's own search.
    search();
}

void DocQueryTab::printListed(const QString &wrongView)
{
    // The printing works only from the document list. From any other view, including a form's own,
    // the caller's message is shown instead.
    if (m_ownShown || m_view != docs::QueryView::Documents) {
        Msg::info(wrongView);
        return;
    }
    if (qGhsDJ.isEmpty()) return;
    if (!Msg::yesNo(QStringLiteral("您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗？"))) return;
    QStringList numbers;
    // The numbers are collected from every record of qGhsDJ before anything is printed.
    for (int r = 0; r < qGhsDJ.recordCount(); ++r) numbers << qGhsDJ.textAt(r, QStringLiteral("djh"));
    if (m_hooks.printStored) {
        m_hooks.printStored(numbers);
        return;
    }
    // Without a hook, each number is resolved to its own kind and printed alone. Numbers that
    // docKindOf does not resolve are skipped.
    for (const QString &no : numbers)
        if (const DocKind *k = docKindOf(no)) printStoredDocuments(*k, {no});
}
void DocQueryTab::setDetailFollowsForm(QWidget *form) { followFormHeight(form, {cxGrid11View, cxGrid22View}); }

QPushButton *DocQueryTab::addHandOffButton(const char *objectName, const QString &caption, const QString &wrongView,
                                           const QString &key, std::function<QString(const QString &no)> refusal)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(objectName));
    m_buttons->insertWidget(m_buttons->indexOf(btn_Exit3), b);
    // The button works only on the document list with a row selected. A non-empty text from
    // `refusal` is shown and stops the hand-off; otherwise handOff carries `key` and the document
    // number.
    connect(b, &QPushButton::clicked, this, [this, wrongView, key, refusal] {
        if (m_ownShown || m_view != docs::QueryView::Documents) {
            Msg::info(wrongView);
            return;
        }
        if (qGhsDJ.isEmpty() || qGhsDJ.currentRow() < 0) return;
        const QString no = qGhsDJ.text(QStringLiteral("djh"));
        if (refusal) {
            const QString r = refusal(no);
            if (!r.isEmpty()) {
                Msg::info(r);
                return;
            }
        }
        emit handOff(key, no);
    });
    return b;
}

void DocQueryTab::applyRights()
{
    // Cancelling an audit needs a kind that can be cancelled and the kind's cancel right. Both
    // cancel buttons follow this, and unCheckAll returns when btn_UnChk is disabled.
    const bool unchk = m_kind->cancel != DocCancel::None && hasRight(L(m_kind->module), m_kind->cancelRight);
    btn_UnChk->setEnabled(unchk);
    btn_UnChkAll->setEnabled(unchk);
    // Printing needs prices to be visible and either the kind's list template or the form's own
    // list names.
    btn_Prin3->setEnabled(kindPricesShown(*m_kind) && (m_kind->listTemplate || !m_lists.isEmpty()));
}

void DocQueryTab::applyVisibility()
{
    const LineVisibility vis = kindLineVisibility(*m_kind);
    applyLineVisibility(cxGrid1View, documentColumns(*m_kind), vis);
    applyLineVisibility(cxGrid21View, summaryColumns(), vis);
    applyLineVisibility(cxGrid11View, detailColumns(*m_kind), vis);
    applyLineVisibility(cxGrid22View, ledgerColumns(*m_kind), vis);
    // The lines view gets linesViewColumns, whose renamed positive fields differ from those in
    // detailColumns.
    applyLineVisibility(cxGrid35View, linesViewColumns(*m_kind), vis);
    // A sale's profit shows to who may see both its cost and its price.
    if (docs::listsMargin(*m_kind)) {
        const bool margin = showJj && showSj;
        cxGrid1View->setColumnVisible(QStringLiteral("ls_lr"), margin);
        for (const char *c : {"lr", "lrl"}) cxGrid35View->setColumnVisible(QLatin1String(c), margin);
    }
    if (cxGrid36View) applyLineVisibility(cxGrid36View, m_partnerCols, vis);
    const bool kddy = isTrue(csKddy);
    // The freight and packing columns take the kind's header prefix through headerColumn and show
    // only while csKddy is true.
    for (const char *c : {"yf", "bzf"}) cxGrid1View->setColumnVisible(headerColumn(*m_kind, c), kddy);
    cxGrid1View->setColumnVisible(QStringLiteral("gl_djh2"), isTrue(csYsdh));
    // Automatic column width on the lines grid is off only when both csBarcode and csHs are true.
    cxGrid11View->setAutoColumnWidth(!(isTrue(csBarcode) && isTrue(csHs)));
}

void DocQueryTab::reset()
{
    // The period runs from the first of the current month to today; on the 17th, for example, it
    // covers the 1st to the 17th. reset does not re-query.
    const QDate today = sysToday();
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    tKey3->clear();
    lKey3->setText(m_docKeyCaption);
}

void DocQueryTab::setDocumentsKeyCaption(const QString &caption)
{
    // The caption takes effect at once only on the document list. Otherwise showView applies it
    // the next time the documents or partners view is shown.
    m_docKeyCaption = caption;
    if (m_view == docs::QueryView::Documents) lKey3->setText(caption);
}

void DocQueryTab::activate()
{
    // The dates and key are kept. Showing the document list runs the query.
    if (tGhsname3) tGhsname3->clear();
    showView(docs::QueryView::Documents);
}

DataGrid *DocQueryTab::viewGrid() const
{
    switch (m_view) {
    case docs::QueryView::Documents: return cxGrid1View;
    case docs::QueryView::Summary: return cxGrid21View;
    case docs::QueryView::Lines: return cxGrid35View;
    case docs::QueryView::Partners: return cxGrid36View;
    }
    // This line is reached only for a value outside the four views.
    return cxGrid1View;
}

docs::DocFilter DocQueryTab::filter() const
{
    docs::DocFilter f;
    f.from = tdate1->date().toString(kDate);
    // The day after the last: "所有时间" ends on 9999-12-31, whose next day
    // is no four-digit date.
    f.toExclusive = DateRange::dayAfter(tdate2->date().toString(kDate));
    if (tGhsname3) f.partner = tGhsname3->text().trimmed();
    f.key = tKey3->text().trimmed();
    // ownWarehouses is false when no hook is set. The narrow hook runs last, so it can change any
    // field set above.
    f.ownWarehouses = m_hooks.ownWarehouses && m_hooks.ownWarehouses();
    if (m_hooks.narrow) m_hooks.narrow(f);
    return f;
}

void DocQueryTab::showView(docs::QueryView v)
{
    m_view = v;
    m_ownShown = false;
    if (m_ownButton) m_ownButton->setChecked(false);
    // The documents and summary grids sit inside wrapper pages, so they map to pages 0 and 1. The
    // lines and partners grids are pages themselves.
    views->setCurrentWidget(viewGrid() == cxGrid1View ? views->widget(0) : viewGrid() == cxGrid21View ? views->widget(1) : viewGrid());
    btnView1->setChecked(v == docs::QueryView::Documents);
    btnView2->setChecked(v == docs::QueryView::Summary);
    btnView3->setChecked(v == docs::QueryView::Lines);
    if (btnView4) btnView4->setChecked(v == docs::QueryView::Partners);
    // The documents and partners views filter by document number or note, so they share the form's
    // caption. The summary and lines views filter by product.
    lKey3->setText(v == docs::QueryView::Documents || v == docs::QueryView::Partners ? m_docKeyCaption
                                                                                       : QStringLiteral("商品名称或编码："));
    if (m_exportDocuments) btn_Export3->setMenu(exportMenu());
    search();
}

void DocQueryTab::showDocumentLines()
{
    // The lines and the label are cleared first, so an empty list or a missing selection leaves
    // nothing stale.
    qJhsp2.close();
    ldjmsg->clear();
    if (qGhsDJ.isEmpty() || qGhsDJ.currentRow() < 0) return;
    const QString no = qGhsDJ.text(QStringLiteral("djh"));
    const PartnerTable p = partnerTable(*m_kind);
    ldjmsg->setText(p.isEmpty() ? no : no + QLatin1Char(' ') + qGhsDJ.text(p.name));
    // The lines query receives the whole filter, not only the number, which is bound as its
    // parameter.
    qJhsp2.open(docs::documentLinesSql(*m_kind, filter()), {no});
}

void DocQueryTab::search()
{
    if (m_ownShown) {
        if (m_ownSearch) m_ownSearch();
        return;
    }
    ldjmsg->clear();
    // A filter typed into the grid is dropped before the rows are replaced.
    cxGrid1View->clearFilter();
    docs::DocFilter f = filter();
    // "-1" on the partners view names every partner.
    if (!(m_view == docs::QueryView::Partners && f.partner == QLatin1String("-1"))) f.partner = sqlSafe(f.partner);
    f.key = sqlSafe(f.key);
    Params ps;
    // The SQL builder also fills `ps` with the parameters the query binds.
    const QString sql = m_hooks.querySql ? m_hooks.querySql(m_view, f, ps) : docs::querySql(*m_kind, m_view, f, ps);
    switch (m_view) {
    case docs::QueryView::Documents:
        qGhsDJ.open(sql, ps);
        // After the documents or summary query, the lower grid is refilled for the row that is now
        // current.
        showDocumentLines();
        break;
    case docs::QueryView::Summary:
        qGoodsHZ.open(sql, ps);
        showProductLines();
        break;
    case docs::QueryView::Lines:
        qGoodsList.open(sql, ps);
        break;
    case docs::QueryView::Partners:
        qPartners.open(sql, ps);
        break;
    }
}

void DocQueryTab::showProductLines()
{
    if (m_view != docs::QueryView::Summary) return; // the line detail view holds the dataset then
    gname->clear();
    qGoodsList.close();
    if (qGoodsHZ.isEmpty() || qGoodsHZ.currentRow() < 0) return;
    gname->setText(qGoodsHZ.text(QStringLiteral("g_name")));
    Params ps;
    // The selected product's g_sn picks its lines, within the same filter as the summary.
    const QString gSn = qGoodsHZ.text(QStringLiteral("g_sn"));
    const QString sql = m_hooks.productLinesSql ? m_hooks.productLinesSql(gSn, filter(), ps)
                                                : docs::productLinesSql(*m_kind, gSn, filter(), ps);
    qGoodsList.open(sql, ps);
}

void DocQueryTab::unCheckSelected()
{
    // Cancelling one audit works only on the document list; elsewhere the form's refusal text is
    // shown.
    if (m_ownShown || m_view != docs::QueryView::Documents) {
        Msg::info(m_cancelViewRefusal);
        return;
    }
    if (qGhsDJ.isEmpty() || qGhsDJ.currentRow() < 0 || !btn_UnChk->isEnabled()) return;
    Msg::BoxPrompter ask;
    try {
        // The list is re-queried only when the audit was actually cancelled. A Refusal thrown by
        // unCheckDoc is shown and nothing is re-queried.
        if (unCheckDoc(qGhsDJ.text(QStringLiteral("djh")), ask) == UnCheckResult::Cancelled) search();
    } catch (const Refusal &r) {
        Msg::refused(r);
    }
}

void DocQueryTab::unCheckAll()
{
    // Unlike unCheckSelected, the right is checked before the view, so without the right nothing
    // is shown at all.
    if (!btn_UnChk->isEnabled()) return;
    if (m_ownShown || m_view != docs::QueryView::Documents) {
        Msg::info(QStringLiteral("取消审核只能在单据表进行！"));
        return;
    }
    if (qGhsDJ.isEmpty()) return;
    if (!Msg::yesNo(QStringLiteral("您的操作将取消当前界面中所有已审核的单据，\r\n\r\n（如需取消审核某个单据，请按【否(N)】！），\r\n\r\n"
                                   "如果在取消审核结束后仍有未取消审核的单据，\r\n\r\n请单独取消审核！")))
        return;
    QStringList numbers;
    // The numbers are collected up front, and the list is queried again only once, after the whole
    // run.
    for (int r = 0; r < qGhsDJ.recordCount(); ++r) numbers << qGhsDJ.textAt(r, QStringLiteral("djh"));
    // Asked once for the run: no confirmation per document; a refusal is
    // shown and the run goes on.
    Msg::BoxPrompter ask;
    const UnCheckOptions bulk{.confirm = false};
    int done = 0;
    for (const QString &no : numbers) {
        try {
            // done counts only Cancelled results. For example, with 5 listed and 1 refused, the
            // summary reads 5 documents with 4 cancelled.
            if (unCheckDoc(no, ask, bulk) == UnCheckResult::Cancelled) ++done;
        } catch (const Refusal &r) {
            Msg::refused(r);
        }
    }
    search();
    Msg::info(QStringLiteral("取消审核完成，共 ") + QString::number(numbers.size()) + QStringLiteral(" 个单据，") +
              QStringLiteral("\r\n\r\n") + QStringLiteral("取消审核 ") + QString::number(done) + QStringLiteral(" 个单据，") +
              QStringLiteral("\r\n\r\n") + QStringLiteral("如果有未取消审核的单据，") + QStringLiteral("\r\n\r\n") +
              QStringLiteral("请单独取消审核！"));
}

void DocQueryTab::preview()
{
    if (m_ownShown) return;
    QString no;
    // The partners view has no document number to open.
    if (m_view == docs::QueryView::Partners) return; // no document behind a partner's totals
    if (m_view == docs::QueryView::Documents) {
        if (qGhsDJ.isEmpty() || qGhsDJ.currentRow() < 0) return;
        no = qGhsDJ.text(QStringLiteral("djh"));
    } else {
        if (qGoodsList.isEmpty() || qGoodsList.currentRow() < 0) return;
        // In the summary view this reads the selected product line, and in the lines view the
        // selected line. Either way the document number is gl_djh.
        no = qGoodsList.text(QStringLiteral("gl_djh"));
    }
    if (m_hooks.preview)
        m_hooks.preview(no);
    else
        previewStoredDocument(no, window());
}

void DocQueryTab::printView()
{
    // Nothing is printed on a form's own view or when there is no template to load.
    if (m_ownShown || (!m_kind->listTemplate && m_lists.isEmpty())) return;
    const int v = m_view == docs::QueryView::Documents ? 0 : m_view == docs::QueryView::Summary ? 1 : 2;
    const char *suffix = v == 0 ? "djb" : v == 1 ? "hzb" : "mxb";
    // The form's own list names are picked by view index 0 to 2, so they need three entries.
    // Otherwise the name is the kind's template followed by "djb", "hzb" or "mxb".
    QString set = m_lists.isEmpty() ? QString::fromLatin1(m_kind->listTemplate) + QLatin1String(suffix) : m_lists.at(v);
    // The partners view always prints with the template given to addPartnersView.
    if (m_view == docs::QueryView::Partners) set = m_partnersList;
    DataGrid *g = viewGrid();
    // Only the documents and partners views refuse to print when empty; the summary and lines
    // views print even with no rows.
    if ((m_view == docs::QueryView::Documents || m_view == docs::QueryView::Partners) && g->rowCount() == 0) return;
    Report rep;
    try {
        rep.load(set + QStringLiteral(".fr3"));
    } catch (const ReportError &e) {
        Msg::info(e.message());
        return;
    }
    setCompanyVars(rep);
    if (m_view == docs::QueryView::Documents && !m_title.isEmpty()) rep.setVariable(QStringLiteral("bTitle"), m_title);
    rep.setVariable(QStringLiteral("date1"), tdate1->date().toString(kDate));
    rep.setVariable(QStringLiteral("date2"), tdate2->date().toString(kDate));
    // The grid's rows are registered under the template name itself, and the report is previewed
    // rather than printed.
    rep.setDataset(set, g->rows()->result());
    rep.preview(window());
}
