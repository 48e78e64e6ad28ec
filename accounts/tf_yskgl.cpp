/*
 * Shows the receivable or payable ledger of a period as three query pages (document rows, a
 * per-partner summary and a line-item detail), switched by radio buttons under one shared filter
 * row. The constructor copies each column table and rewrites it for the chosen side, then gives
 * every page a search callback that reads filter() when it runs. activate() resets the filters and
 * selects the rows page, and showView() then searches the page that is shown. The row buttons act
 * on the current row of the rows dataset: settle it through the side's settlement form, or preview
 * the stored document behind it. Other buttons open the recalculation dialog, print or export.
 */
#include "accounts/tf_yskgl.h"
#include "accounts/form_kit.h"
#include "accounts/partner_panel.h"
#include "accounts/tf_yskgl_js.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "base/clock.h"
#include "base/text_safe.h"
#include "ui/date_ranges.h"
#include "ui/grid_layouts.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/query_form/stored_preview.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

// Global pointers to the two windows; both start null here.
TF_Yskgl *F_Yskgl = nullptr;
TF_Yfkgl *F_Yfkgl = nullptr;

namespace {

// The pages' datasets are looked up by name through dmSet on each call rather than kept in
// members.
Dataset &qRows() { return dmSet(QStringLiteral("Q_Ysk")); }
Dataset &qSummary() { return dmSet(QStringLiteral("Q_Yskhz")); }
Dataset &qDetail() { return dmSet(QStringLiteral("Q_Jhsp2")); }

// The receivable columns; the payable window reads them for suppliers.
using F = ColFormat;
using S = ColFooter;
// Captions are in receivable wording; view() passes each one through forSide. Only the period's
// amounts (k_yfje, k_sfje) sum in the footer, because per-row opening and closing balances do not
// add up.
const QueryColumn kRowCols[] = {
    {"k_ghskh", "客户编号", 70, F::Text, S::Count, "记录数："}, {"kh_name", "客户名称", 150}, {"gl_djh", "单据号", 110},
    {"k_rq", "开单日期", 120}, {"k_fkfs", "收款方式", 80}, {"k_djtxt", "单据类型", 90},
    {"k_qcje", "期初应收", 90, F::Amount}, {"k_yfje", "本期应收", 90, F::Amount, S::Sum},
    {"k_sfje", "本期已收", 90, F::Amount, S::Sum}, {"k_ljje", "期末应收", 90, F::Amount}, {"u_name", "经办人", 70},
    {"k_note", "备注", 160}};
// Each of the four amount columns sums here, so the footer gives the totals over all partners
// listed.
const QueryColumn kSummaryCols[] = {
    {"k_ghskh", "客户编号", 80, F::Text, S::Count, "记录数："}, {"kh_name", "客户名称", 200},
    {"qcje", "期初应收", 110, F::Amount, S::Sum}, {"yfje", "本期应收", 110, F::Amount, S::Sum},
    {"sfje", "本期已收", 110, F::Amount, S::Sum}, {"wfje", "期末应收", 110, F::Amount, S::Sum}};
// The gl_zje footer declared here is replaced at each detail search by the period-movement total.
const QueryColumn kDetailCols[] = {
    {"k_ghskh", "客户编号", 70, F::Text, S::Count, "记录数："}, {"kh_name", "客户名称", 140}, {"k_rq", "开单日期", 120},
    {"gl_djh", "单据号", 110}, {"djlx", "单据类型", 80}, {"g_sn", "商品编号", 80}, {"g_name", "商品名称", 120},
    {"gg_name", "规格型号", 90}, {"color_name", "注册证号", 100}, {"dw_name", "单位", 50}, {"gl_dj", "单价", 80, F::Amount},
    {"gl_dzl", "打折率", 60}, {"gl_sl", "数量", 60, F::Quantity, S::Sum}, {"gl_je", "金额", 90, F::Amount, S::Sum},
    {"gl_tax", "税率", 60}, {"gl_taxdj", "含税单价", 80, F::Amount}, {"gl_taxje", "税额", 80, F::Amount, S::Sum},
    {"gl_zje", "应收金额", 100, F::Amount, S::Sum}, {"u_name", "经办人", 70}, {"a_name", "操作员", 70},
    {"gl_bz", "备注", 140}};

// The payable reading of a receivable caption.
QString forSide(LedgerSide side, const char *caption)
{
    QString c = QString::fromUtf8(caption);
    // Only the payable side rewrites captions, applying four replacements in order. For example,
    // "期末应收" becomes "期末应付", "本期已收" becomes "本期已付", "收款方式" becomes "付款方式" and "客户编号" becomes
    // "供货商编号".
    if (side == LedgerSide::Payable)
        c.replace(QStringLiteral("应收"), QStringLiteral("应付"))
            .replace(QStringLiteral("已收"), QStringLiteral("已付"))
            .replace(QStringLiteral("收款"), QStringLiteral("付款"))
            .replace(QStringLiteral("客户"), QStringLiteral("供货商"));
    return c;
}

} // namespace

QueryForm::Page &TF_Yskgl::view(const char *name, const char *gridName, Dataset &ds, const QueryColumn *cols, int count,
                                const QString &layout)
{
    // The copy leaves the file-scope receivable tables untouched.
    std::vector<QueryColumn> table(cols, cols + count);
    for (QueryColumn &c : table) {
        // Each translated caption is stored in m_captions, and the column's const char* points
        // into that stored copy, so the text lives as long as the form.
        m_captions.push_back(forSide(m_side, c.caption).toUtf8());
        c.caption = m_captions.back().constData();
        // Payable pages read the supplier name column under the same position.
        if (m_side == LedgerSide::Payable && qstrcmp(c.field, "kh_name") == 0) c.field = "ghs_name";
    }
    // m_cols owns the table because addPage receives only a pointer to its data.
    m_cols.push_back(std::move(table));
    return addPage(name, QString(), gridName, ds, m_cols.back().data(), count, layout);
}

TF_Yskgl::TF_Yskgl(LedgerSide side, QWidget *parent) : QueryForm(parent), m_side(side)
{
    const bool kh = side == LedgerSide::Receivable;
    setObjectName(kh ? QStringLiteral("F_Yskgl") : QStringLiteral("F_Yfkgl"));
    setWindowTitle(kh ? QStringLiteral("应收款管理") : QStringLiteral("应付款管理"));
    resize(1100, 650);
    // The reservations keep the storage that view() hands out from reallocating while the pages
    // are built: 12 + 6 + 21 = 39 captions fit within 64, and 3 tables fit within 3.
    m_cols.reserve(3);
    m_captions.reserve(64);

    // One filter row and the view switch over the three pages.
    auto *bar = new QHBoxLayout;
    btn_Cxjs = addButton(this, bar, "btn_Cxjs", QStringLiteral("重新计算"));
    btn_Fukuan = addButton(this, bar, "btn_Fukuan", kh ? QStringLiteral("销售收款") : QStringLiteral("采购付款"));
    btn_ChaKan = addButton(this, bar, "btn_ChaKan", QStringLiteral("查看单据"));
    btn_Export = addButton(this, bar, "btn_Export", QStringLiteral("导出"));
    btn_Prin = addButton(this, bar, "btn_Prin", QStringLiteral("打印"));
    btn_Exit = addButton(this, bar, "btn_Exit", QStringLiteral("退出"));
    bar->addStretch();
    auto *filters = new QHBoxLayout;
    // The shared helper builds the dates, presets, partner panel button, partner box and key box;
    // the form keeps its own pointers to them.
    const PartnerFilterRow fr = partnerFilterRow(this, filters, side);
    period.from = fr.from, period.to = fr.to, period.presets = fr.presets;
    btnGhsSele = fr.panelButton, partnerBox = fr.partnerBox, keyBox = fr.keyBox;
    filters->addWidget(new QLabel(QStringLiteral("经办人："), this));
    comUser = keyedCombo(this, "comUser");
    filters->addWidget(comUser);
    btnSearch1 = addButton(this, filters, "btnSearch1", QStringLiteral("查询(F2)"));
    filters->addStretch();
    auto *views = new QHBoxLayout;
    rDjb = new QRadioButton(QStringLiteral("单据表"), this);
    rDjb->setObjectName(QStringLiteral("rDjb"));
    rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    rHzb->setObjectName(QStringLiteral("rHzb"));
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    rMxb->setObjectName(QStringLiteral("rMxb"));
    chkZero = new QCheckBox(kh ? QStringLiteral("期末应收为零的客户不显示") : QStringLiteral("期末应付为零的供货商不显示"), this);
    chkZero->setObjectName(QStringLiteral("chkZero"));
    chkAll = new QCheckBox(kh ? QStringLiteral("所有客户") : QStringLiteral("所有供货商"), this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    for (QWidget *w : std::initializer_list<QWidget *>{rDjb, rHzb, rMxb, chkZero, chkAll}) views->addWidget(w);
    views->addStretch();
    panel = new PartnerPanel(side, this);
    // Indices 0 to 3 place the toolbar, the filters, the view switch and the partner panel at the
    // top of the form's layout, in that order.
    m_lay->insertLayout(0, bar);
    m_lay->insertLayout(1, filters);
    m_lay->insertLayout(2, views);
    m_lay->insertWidget(3, panel);

    // Only the rows page gets a stored-layout key (yskgl or yfkgl), which matches the layout
    // command added to cxGrid1 below.
    Page &rows = view("RzPanel_Dj", "cxGrid1", qRows(), kRowCols, int(std::size(kRowCols)),
                      kh ? QStringLiteral("yskgl") : QStringLiteral("yfkgl"));
    Page &summary = view("RzPanel_Hz", "cxGrid2", qSummary(), kSummaryCols, int(std::size(kSummaryCols)), QString());
    Page &detail = view("RzPanel_Mx", "cxGrid3", qDetail(), kDetailCols, int(std::size(kDetailCols)), QString());
    tabs()->tabBar()->hide(); // the radio buttons switch the views
    RzPanel_Dj = rows.widget, RzPanel_Hz = summary.widget, RzPanel_Mx = detail.widget;
    cxGrid1 = rows.grid, cxGrid2 = summary.grid, cxGrid3 = detail.grid;
    // Every search reads filter() at the moment it runs, so it always uses the current state of
    // the widgets.
    rows.search = [this] { openLedgerRows(qRows(), m_side, filter()); };
    summary.search = [this] { openLedgerSummary(qSummary(), m_side, filter()); };
    detail.search = [this] {
        openLedgerDetail(qDetail(), m_side, filter());
        // The statement's footer (and its export) adds up what moved in the
        // period, not the opening and closing balances framing each partner's rows.
        Dataset &q = qDetail();
        // Only rows with dsort 2 count. For example, a partner with gl_zje rows of 30 and 20 at
        // dsort 2, plus rows at other dsort values, gives 50.
        double moved = 0;
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.numAt(r, QStringLiteral("dsort")) == 2) moved += q.numAt(r, QStringLiteral("gl_zje"));
        GridColumn *c = cxGrid3->column(QStringLiteral("gl_zje"));
        // The footer becomes a caption whose text is the formatted total. It uses footerFormat,
        // falling back to displayFormat when footerFormat is empty, and columnsChanged() makes the
        // grid show it.
        c->footer = GridColumn::Summary::Caption;
        c->footerPrefix = formatFloat(c->footerFormat.isEmpty() ? c->displayFormat : c->footerFormat, moved);
        cxGrid3->columnsChanged();
    };
    // The closing balance stands out while it is not settled.
    const auto redWhenOwed = [](const char *field) {
        // The field name is captured as a QString. Any nonzero closing balance, positive or
        // negative, colours the row red; the detail page has no styler.
        return [f = QString::fromLatin1(field)](const Dataset &ds, int row) {
            RowStyle s;
            if (ds.numAt(row, f) != 0) s.foreground = Qt::red;
            return s;
        };
    };
    cxGrid1->setRowStyler(redWhenOwed("k_ljje"));
    cxGrid2->setRowStyler(redWhenOwed("wfje"));

    // The popup action calls the same handler as the settle button, so that handler repeats the
    // button's visibility and enabled checks.
    btnRSk = cxGrid1->popupMenu()->addAction(kh ? QStringLiteral("单据收款(&Z)") : QStringLiteral("单据付款(&Z)"), this,
                                             &TF_Yskgl::btnFukuanClick);
    btnRSk->setObjectName(QStringLiteral("btnRSk"));
    addGridLayoutCommand(cxGrid1, kh ? QStringLiteral("yskgl") : QStringLiteral("yfkgl"));
    // Before each popup the action mirrors the settle button. It is enabled only for documents
    // numbered XS or XT (receivable) or CJ or CT (payable); with no current row the number is
    // empty and the action stays disabled.
    connect(cxGrid1, &DataGrid::popupAboutToShow, this, [this] {
        const QString djh = qRows().currentRow() >= 0 ? qRows().text(QStringLiteral("gl_djh")) : QString();
        const QStringList prefixes = m_side == LedgerSide::Receivable ? QStringList{"XS", "XT"} : QStringList{"CJ", "CT"};
        btnRSk->setVisible(btn_Fukuan->isVisible());
        btnRSk->setEnabled(btn_Fukuan->isEnabled() && prefixes.contains(djh.left(2)));
    });

    auto click = [this](QPushButton *b, void (TF_Yskgl::*fn)()) { connect(b, &QPushButton::clicked, this, fn); };
    // F2's caption is on this button; any re-search runs the page that is shown.
    connect(btnSearch1, &QPushButton::clicked, this, [this] { searchShown(); });
    click(btn_Fukuan, &TF_Yskgl::btnFukuanClick);
    click(btn_ChaKan, &TF_Yskgl::btnChaKanClick);
    click(btn_Cxjs, &TF_Yskgl::btnCxjsClick);
    click(btn_Prin, &TF_Yskgl::btnPrinClick);
    click(btn_Export, &TF_Yskgl::btnExportClick);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click on the rows grid opens the document preview, which does nothing on other
    // pages.
    connect(cxGrid1, &DataGrid::rowDoubleClicked, this, [this](int) { btnChaKanClick(); });
    for (QRadioButton *r : {rDjb, rHzb, rMxb}) connect(r, &QRadioButton::clicked, this, &TF_Yskgl::showView);
    for (QCheckBox *c : {chkZero, chkAll})
        connect(c, &QCheckBox::clicked, this, [this] {
            // Clicking either checkbox re-searches at once unless held() is true.
            if (!held()) searchShown();
        });
    // Picking a partner from the panel stores its code in m_partner. filter() only uses that code
    // while partnerBox has non-blank text.
    panel->attach(partnerBox, btnGhsSele, [this](const QString &code) {
        m_partner = code;
        searchShown();
    });
    attachDateMenu(period.presets, period.from, period.to, [this] { searchShown(); });
}

void TF_Yskgl::activate()
{
    panel->hide();
    // The staff combo is refilled on every activation with an all-staff entry, and its first entry
    // is selected.
    fillUserCombo(*comUser, QString(), QStringLiteral("所有经办人"));
    comUser->setCurrentIndex(comUser->count() ? 0 : -1);
    const QDate today = sysToday();
    // The default period runs from the first day of today's month to today.
    period.from->setDate(QDate(today.year(), today.month(), 1));
    period.to->setDate(today);
    partnerBox->clear();
    keyBox->clear();
    m_partner.clear();
    panel->reload();
    // The settle button's visibility follows csZerocost on the receivable side and csBarunique on
    // the payable side.
    btn_Fukuan->setVisible(isTrue(m_side == LedgerSide::Receivable ? csZerocost : csBarunique));
    // The settlement dialog belongs to the sales or purchase side: usable once registered.
    btn_Fukuan->setEnabled(formRegistered(settleFormName(m_side)));
    // Checking the rows radio, then calling showView(), switches to page 0 and runs its search.
    rDjb->setChecked(true);
    showView();
}

void TF_Yskgl::applyRules()
{
    // Receivable tax columns follow csHs; payable ones also pass through priceVisible for "cj".
    // The discount column follows csJhzk.
    const bool tax = m_side == LedgerSide::Receivable ? isTrue(csHs) : priceVisible(csHs, QStringLiteral("cj"));
    for (const char *f : {"gl_taxdj", "gl_je", "gl_taxje", "gl_tax"}) cxGrid3->column(QLatin1String(f))->visible = tax;
    cxGrid3->column(QStringLiteral("gl_dzl"))->visible = isTrue(csJhzk);
    cxGrid3->columnsChanged();
}

void TF_Yskgl::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    // The key is passed by reference to the partner panel, which receives a re-search callback.
    panel->windowKey(this, key, [this] { searchShown(); });
}

void TF_Yskgl::showView()
{
    // Summary maps to 1, detail to 2, and anything else (including no radio checked) to the rows
    // page 0.
    const int page = rHzb->isChecked() ? 1 : rMxb->isChecked() ? 2 : 0;
    {
        // Under the Hold the zero-balance box shows on pages 0 and 1 and the all-partners box only
        // on the summary. Both are cleared, and the search runs once after the scope closes.
        Hold hold(this);
        showPage(page);
        chkZero->setVisible(page != 2);
        chkAll->setVisible(page == 1);
        chkZero->setChecked(false);
        chkAll->setChecked(false);
    }
    searchShown();
}

LedgerFilter TF_Yskgl::filter() const
{
    LedgerFilter f;
    const DateRange r = period.range();
    f.from = r.from;
    f.to = r.to;
    // A blank partner box means no partner filter, even if m_partner still holds an earlier code.
    f.partner = partnerBox->text().trimmed().isEmpty() ? QString() : m_partner;
    f.key = keyBox->text();
    // An empty staff key is sent as "-1".
    f.staff = comUser->currentKey().isEmpty() ? QStringLiteral("-1") : comUser->currentKey();
    f.staffName = comUser->currentText();
    f.hideZero = chkZero->isChecked();
    f.allPartners = chkAll->isChecked();
    return f;
}

void TF_Yskgl::btnFukuanClick()
{
    // The popup action can reach this handler even when the button is hidden or disabled, so the
    // handler checks both itself.
    if (!btn_Fukuan->isVisible() || !btn_Fukuan->isEnabled()) return;
    if (!rDjb->isChecked()) {
        Msg::info(settleOutsideRowsRefusal(m_side));
        return;
    }
    Dataset &q = qRows();
    if (q.currentRow() < 0) return;
    const QString djh = q.text(QStringLiteral("gl_djh"));
    // settleRefusal decides from the document number and the row's due (k_yfje) and received
    // (k_sfje) amounts; a non-empty message blocks the settlement.
    const QString refusal = settleRefusal(m_side, djh, q.num(QStringLiteral("k_yfje")), q.num(QStringLiteral("k_sfje")));
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    // The dialog gives back the amount it saved (nothing when left without saving).
    const QVariant saved = openForm(settleFormName(m_side), this, djh);
    // Only a valid, non-empty result re-runs the rows page (page 0).
    if (saved.isValid() && !saved.toString().isEmpty()) search(0);
}

void TF_Yskgl::btnChaKanClick()
{
    Dataset &q = qRows();
    if (!rDjb->isChecked() || q.currentRow() < 0) return;
    const QString djh = q.text(QStringLiteral("gl_djh"));
    const QStringList prefixes =
        m_side == LedgerSide::Receivable ? QStringList{"XS", "XT", "XH"} : QStringList{"CJ", "CT"};
    // guarded wraps the preview so that a failure does not escape the click handler.
    if (prefixes.contains(djh.left(2))) guarded([&] { previewStoredDocument(djh, this); });
}

void TF_Yskgl::btnCxjsClick()
{
    const QString name = partnerBox->text().trimmed();
    // As in filter(), the partner code goes to the dialog only while the partner box has text; the
    // start date is the period's first day.
    TF_Yskgl_Js dlg(m_side, name.isEmpty() ? QString() : m_partner, name, period.range().from, this);
    dlg.showModal();
    // The pages re-search only when the dialog reports that a recalculation succeeded.
    if (dlg.recalculated()) searchShown();
}

void TF_Yskgl::btnPrinClick()
{
    const bool kh = m_side == LedgerSide::Receivable;
    const int view = currentPageIndex();
    // The print name is chosen as names[side][page]. For example, the payable summary page prints
    // "yfkglhzb.fr3".
    static const char *names[2][3] = {{"yskmxb", "yskglhzb", "yskglmxb"}, {"yfkmxb", "yfkglhzb", "yfkglmxb"}};
    const QString name = QLatin1String(names[kh ? 0 : 1][view]);
    ListPrint print{name + QStringLiteral(".fr3"), {{name, currentPage().grid}}, &period};
    // Only the detail print gets a "kh" variable: the partner name typed in the box, or the
    // all-partners label when the box is blank.
    if (view == 2) {
        const QString partner = partnerBox->text().trimmed();
        print.vars << qMakePair(QStringLiteral("kh"), partner.isEmpty() ? (kh ? QStringLiteral("所有客户") : QStringLiteral("所有供货商")) : partner);
    }
    printList(print);
}

// Exports the grid of whichever page is shown, including the detail footer total that the search
// set.
void TF_Yskgl::btnExportClick() { exportGrid(currentPage().grid, true); }
