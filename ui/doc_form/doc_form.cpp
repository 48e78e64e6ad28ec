/*
 * Serves as the shared window of the document kinds: an entry tab, a pending tab and a query tab
 * (more may follow), a date box and a label holding the document number, with an optional partner
 * panel. The entry tab is built through layOutFrame, makeEntryGrid, makeEntryBar and addSaveRow,
 * and initTab needs btnOK, header and entry set by then. Each reload of the entry lines goes
 * through ownDocNo, which refits the number first. Saving runs runSave, then saveDocument, then
 * newDocument; printing runs preparePrint, which fills stored variables for flag "2" and the entry
 * tab's otherwise.
 */
#include "ui/doc_form/doc_form.h"
#include "books/doc_lines.h"
#include "ui/date_box.h"
#include "ui/doc_form/doc_tab_set.h"
#include "ui/doc_form/doc_tabs.h"
#include <QHBoxLayout>
#include "base/clock.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_refit.h"
#include "books/login_state.h"
#include "books/doc_rules.h"
#include "books/rights.h"
#include "engine/audit.h"
#include "printing/print_lines.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/doc_form/goods_picker.h"
#include "ui/form_registry.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/keyed_combo.h"
#include "ui/doc_form/order_query_tab.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/query_tab.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/header_fields.h"
#include "ui/doc_form/print_choice.h"
#include "ui/doc_form/tf_prinsele.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/msg_box.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

// A date up to today passes without asking; a later one asks the operator, naming both dates, and
// passes only on yes.
bool confirmDocDate(const QDate &d)
{
    const QDate today = sysToday();
    if (d <= today) return true;
    const QString fmt = QStringLiteral("yyyy-MM-dd");
    return Msg::yesNo(QStringLiteral("您选择的日期：") + d.toString(fmt) + QStringLiteral("，") + QStringLiteral("\r\n\r\n") +
                      QStringLiteral("大于计算机的当前日期：") + today.toString(fmt) + QStringLiteral("，") +
                      QStringLiteral("\r\n\r\n") + QStringLiteral("确认继续吗？"));
}

DocForm::DocForm(const DocKind &kind, QWidget *parent) : HvForm(parent), m_kind(&kind)
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxTab1 = new QWidget;
    cxTab1->setObjectName(QStringLiteral("cxTab1"));
    cxTab2 = new QWidget;
    cxTab2->setObjectName(QStringLiteral("cxTab2"));
    cxTab3 = new QWidget;
    cxTab3->setObjectName(QStringLiteral("cxTab3"));
    cxPage->addTab(cxTab1, QString());
    cxPage->addTab(cxTab2, QString());
    cxPage->addTab(cxTab3, QString());
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    jsn = new QLabel(this);
    jsn->setObjectName(QStringLiteral("jsn"));
    jsn->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dateEdit = new DateBox(this);
    dateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateEdit->setCalendarPopup(true);
    btnOK = nullptr;
    if (partnerStyle(kind.partnerKind)) partner = new DocPartner(this, cxTab1, kind);
    m_tabs = new DocTabSet(this, cxPage);
    // A hand-off closes the form; the key and number are kept only when that rejection really hid
    // it, and activateDocTabs clears them on the next activation.
    connect(m_tabs, &DocTabSet::handOff, this, [this](const QString &key, const QString &no) {
        reject();
        if (!isVisible()) m_handOff.insert(key, no);
    });
    // The tab set hears of the shown tab first; tabShown then reloads the entry lines when the
    // entry tab (index 0) comes up.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) {
        activateShownTab(i);
        tabShown(i);
    });
    connect(dateEdit, &QDateEdit::dateChanged, this, &DocForm::dateChanged);
}

// The kept picker belongs to the form: picker() makes it on first use and it lives until the form
// goes.
DocForm::~DocForm() { delete m_picker; }

QString DocForm::docNo() const { return jsn->text(); }

namespace {
// The entry's number refitted before its lines are read: another window's
// lines, or a document saved under the number meanwhile, are never shown
// on this entry.
QString ownDocNo(DocForm &f)
{
    if (f.docNo().isEmpty()) return f.docNo();
    const QString no = refitDocNo(f.kind(), f.docNo(), f.docDate());
    if (no != f.docNo()) f.setDocNo(no);
    return no;
}
} // namespace
void DocForm::setDocNo(const QString &no) { jsn->setText(no); }
QString DocForm::docDate() const { return dateEdit->date().toString(QStringLiteral("yyyy-MM-dd")); }

void DocForm::setDocDate(const QDate &d)
{
    // The flag makes dateChanged ignore this change: no future-date question and no renumbering
    // when the program sets the date.
    m_settingDate = true;
    dateEdit->setDate(d);
    m_settingDate = false;
}

void DocForm::setTabCaptions(const QString &entry, const QString &pending, const QString &query)
{
    cxPage->setTabText(0, entry);
    cxPage->setTabText(1, pending);
    cxPage->setTabText(2, query);
    Label1->setText(entry);
    setWindowTitle(entry);
}

int DocForm::currentTab() const { return cxPage->currentIndex(); }

// Added tabs take index 3 and up; F2 on them goes to f2OnFormTab with the tab's index.
QWidget *DocForm::addFormTab(const char *objectName, const QString &caption)
{
    auto *tab = new QWidget;
    tab->setObjectName(QLatin1String(objectName));
    cxPage->addTab(tab, caption);
    return tab;
}
void DocForm::showTab(int index) { cxPage->setCurrentIndex(index); }

DocPendingTab *DocForm::addPendingTab()
{
    m_pendingTab = m_tabs->addPending(kind(), cxTab2, partner);
    return m_pendingTab;
}

DocQueryTab *DocForm::addQueryTab(std::function<void()> onAllPartners)
{
    m_queryTab = m_tabs->addQuery(kind(), cxTab3, partner, std::move(onAllPartners));
    return m_queryTab;
}

DocOrderQueryTab *DocForm::addOrderQueryTab()
{
    // The order query fills the third tab; its exit request closes the form.
    m_orderQueryTab = new DocOrderQueryTab(kind(), cxTab3);
    (new QVBoxLayout(cxTab3))->addWidget(m_orderQueryTab);
    connect(m_orderQueryTab, &DocOrderQueryTab::exitRequested, this, &QDialog::reject);
    return m_orderQueryTab;
}

std::optional<LineTarget> DocForm::entryLineTarget(const Dataset &lines) const
{
    // No target without lines or a current row; otherwise the current line, found by its id, is
    // edited in place under the form's number and date.
    if (lines.isEmpty() || lines.currentRow() < 0) return std::nullopt;
    LineTarget t;
    t.mode = LineEditMode::DocModi;
    t.gSn = lines.text(QStringLiteral("g_sn"));
    t.rowId = lines.integer(QStringLiteral("id"));
    t.docNo = docNo();
    t.date = docDate();
    if (header) {
        t.ckSn = header->warehouseSn();
        t.handler = header->handlerName();
    }
    if (partner) t.ghsSn = partner->code();
    return t;
}

void DocForm::reloadEntryAt(Dataset &lines, qint64 lineId)
{
    // The lines are read again under the refitted number, then the cursor returns to the same line
    // by its id.
    openGridViewData(ownDocNo(*this));
    lines.locateId(lineId);
}

void DocForm::setDocTabHooks(DocTabHooks h)
{
    // A hook left empty falls back to this form's own preview or stored print.
    if (!h.preview) h.preview = [this](const QString &no) { previewStored(no); };
    if (!h.printStored) h.printStored = [this](const QStringList &numbers) { printStored(numbers); };
    m_tabs->setHooks([&h](const DocKind *) { return h; });
}

void DocForm::setDocTabHooks(const std::function<DocTabHooks(const DocKind *)> &hooksOf) { m_tabs->setHooks(hooksOf); }

void DocForm::activateDocTabs()
{
    // Hand-offs kept from an earlier showing are dropped before the tabs come up.
    m_handOff.clear();
    m_tabs->activate();
    if (m_orderQueryTab) {
        m_orderQueryTab->reset();
        m_orderQueryTab->applyRights();
        m_orderQueryTab->applyVisibility();
    }
}

void DocForm::activateShownTab(int index)
{
    m_tabs->shown(index);
    if (index == 2 && m_orderQueryTab) m_orderQueryTab->activate();
}

void DocForm::f2OnPendingTab() { m_tabs->searchPending(1); }

void DocForm::f2OnQueryTab()
{
    if (m_orderQueryTab) m_orderQueryTab->search();
}

void DocForm::tabShown(int index)
{
    if (index == 0) openGridViewData(ownDocNo(*this));
}

void DocForm::f2OnEntryTab()
{
    // F2 on the entry tab acts as the add button, only while that button is enabled and entry is
    // allowed.
    if (entry && entry->btnAddOld->isEnabled() && entry->entryAllowed()) btnAddOldClick();
}

DocGoodsPicker &DocForm::picker()
{
    if (!m_picker) m_picker = makePicker();
    return *m_picker;
}

void DocForm::addNewProductLine(const QString &source, const std::function<QString(const LineTarget &)> &edit)
{
    // An empty answer from the new-product form means no product: no line is added and nothing
    // reloads.
    const QString gSn = openForm(QStringLiteral("TF_Spxxgl_Add"), this, source).toString();
    if (gSn.isEmpty()) return;
    LineTarget t;
    t.mode = LineEditMode::DocNew;
    t.gSn = gSn;
    t.docNo = docNo();
    t.date = docDate();
    if (header) t.ckSn = header->warehouseSn();
    if (partner) t.ghsSn = partner->code();
    // The editor returns the number the line went under; a different one replaces the form's
    // before the lines reload.
    const QString no = edit(t);
    if (!no.isEmpty() && no != docNo()) setDocNo(no);
    openGridViewData(ownDocNo(*this));
}

bool DocForm::warehouseMissing() const
{
    // Missing when there is no header, no warehouse box, or an empty one; the operator is told to
    // add a warehouse.
    if (header && header->comCk && header->comCk->count() > 0) return false;
    Msg::info(QStringLiteral("请添加仓库信息！"));
    return true;
}

static bool pickedByPartner(const DocKind &k)
{
    // Only supplier and customer kinds narrow the pick to the partner.
    return k.partnerKind == PartnerKind::Supplier || k.partnerKind == PartnerKind::Customer;
}

PickTarget DocForm::pickTarget() const
{
    PickTarget t;
    t.docNo = docNo();
    t.date = docDate();
    if (header) {
        t.ckSn = header->warehouseSn();
        t.inspector = header->handlerName();
    }
    if (partner && pickedByPartner(kind())) t.ghsSn = partner->code();
    return t;
}

QString DocForm::runPicker(DocGoodsPicker &p, const PickTarget &t) { return p.pick(t); }

QString DocForm::pickWith(const PickTarget &t)
{
    // A kept picker is reused across picks; otherwise one is made for this pick and destroyed when
    // it returns.
    if (keepsPicker()) return runPicker(picker(), t);
    const std::unique_ptr<DocGoodsPicker> once(makePicker());
    return runPicker(*once, t);
}

void DocForm::goodsPicked(const QString &) { openGridViewData(ownDocNo(*this)); }

void DocForm::btnAddOldClick()
{
    if (pickRefused()) return;
    const QString no = pickWith(pickTarget());
    if (!no.isEmpty() && no != docNo()) setDocNo(no);
    goodsPicked(no);
}

PickTarget DocForm::pendingPickTarget(const PendingDoc &d) const
{
    // Starts from the entry target, so the inspector still comes from the entry header, then takes
    // the pending document's number, date, warehouse and partner and marks the target saved under
    // its header id.
    PickTarget t = pickTarget();
    t.docNo = d.no;
    t.date = d.date;
    t.ckSn = d.ckSn;
    t.ghsSn = pickedByPartner(kind()) ? d.partner : QString();
    t.saved = true;
    t.headerId = d.headerId;
    return t;
}

bool DocForm::addPendingGoods(const PendingDoc &d) { return !pickWith(pendingPickTarget(d)).isEmpty(); }

void DocForm::layOutFrame(const char *objectName, int width, int height)
{
    setObjectName(QLatin1String(objectName));
    dateEdit->setObjectName(QStringLiteral("dateCg"));
    resize(width, height);
    applyFontSize();
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addWidget(cxPage);
}

DataGrid *DocForm::makeEntryGrid(Dataset &lines, LineEditFn apply, std::function<void()> after)
{
    const std::vector<LineColumn> &cols = entryColumns(kind());
    return makeEntryGrid(lines, cols.data(), int(cols.size()), kindLineVisibility(kind()), std::move(apply), std::move(after));
}

DataGrid *DocForm::makeEntryGrid(Dataset &lines, const LineColumn *cols, int n, const LineVisibility &vis, LineEditFn apply,
                                 std::function<void()> after)
{
    auto *grid = new DataGrid(cxTab1);
    grid->setObjectName(QStringLiteral("cxGridView"));
    m_entryGrid = grid;
    grid->setDataset(&lines);
    setupLineGrid(grid, cols, n, vis);
    // Edits are bound only when apply is given; after each, the lines reload under the refitted
    // number, the cursor returns to the edited id, then after runs.
    if (apply)
        bindLineEdits(grid, cols, n, std::move(apply), [this, &lines, after = std::move(after)](qint64 id) {
            openGridViewData(ownDocNo(*this));
            lines.locateId(id);
            if (after) after();
        });
    return grid;
}

DocEntryBar *DocForm::makeEntryBar(DataGrid *grid, Dataset &lines, const EntryBarSpec &spec, QBoxLayout *entryLayout)
{
    entry = new DocEntryBar(this, cxTab1, grid, lines, spec);
    entry->modify = [this] { btnModiClick(); };
    entry->afterDelete = [this] { openGridViewData(ownDocNo(*this)); };
    entry->afterImport = [this] { openGridViewData(ownDocNo(*this)); };
    entry->print = [this](bool preview) { printEntry(preview); };
    // Without a layout the caller places the parts; with one, the button group, the grid with
    // stretch 1 and RzPanel_Tm are added in that order.
    if (entryLayout) {
        entryLayout->addWidget(entry->RzGroupBox_Btns);
        entryLayout->addWidget(grid, 1);
        entryLayout->addWidget(entry->RzPanel_Tm);
    }
    return entry;
}

// Resets the entry tab for a new document. docDateText takes the date before the lines load, so
// later date changes compare against it.
void DocForm::initTab()
{
    btnOK->setEnabled(true);
    showTab(0);
    header->reset();
    if (partner) partner->resetToDefault();
    const QDate d = newEntryDate();
    if (d.isValid()) setDocDate(d);
    setDocNo(docs::provisionalNo(kind(), docDate()));
    docDateText = docDate();
    openGridViewData(ownDocNo(*this));
    entry->showLineButtons(operatorLineCount() > 0);
    entryOpened();
}

// Today when csDjrq is "0" or no date was taken yet; otherwise an invalid date, so initTab leaves
// the date box as it is.
QDate DocForm::newEntryDate() const { return csDjrq == QLatin1String("0") || docDateText.isEmpty() ? sysToday() : QDate(); }

void DocForm::showPayable()
{
    const double pay = docs::payable(kind(), docNo());
    if (!header) return;
    header->setPayable(pay);
    // With csCgje for supplier kinds and csXsje for the others, a value of "0" makes the paid
    // amount equal the payable one.
    const QString &manual = kind().partnerKind == PartnerKind::Supplier ? csCgje : csXsje;
    if (manual == QLatin1String("0")) header->setPaid(pay);
}

void DocForm::runSave()
{
    // While btnOK is disabled the call does nothing; past this check the guard re-enables it on
    // every way out, a thrown exception included, since saveDocument disables it before writing.
    if (btnOK && !btnOK->isEnabled()) return;
    struct Enable {
        QPushButton *b;
        ~Enable()
        {
            if (b) b->setEnabled(true);
        }
    } enable{btnOK};
    // A cell still being edited is committed first, so its value is part of what is saved.
    commitOpenCellEdit(this);
    saveDocument();
}

QPushButton *DocForm::addSaveRow(QBoxLayout *entryLayout)
{
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    btnOK = addButton(cxTab1, bottom, "btnOK", QStringLiteral("保存(F5)"));
    QPushButton *close = addButton(cxTab1, bottom, "btnCancel", QStringLiteral("退出(Esc)"));
    entryLayout->addLayout(bottom);
    connect(btnOK, &QPushButton::clicked, this, &DocForm::runSave);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    return close;
}

void DocForm::discardOperatorLines(const QString &no) { ::discardOperatorLines(kind(), no); }

void DocForm::done(int r)
{
    // With unsaved operator lines the operator chooses: Cancel keeps the form open, Yes saves, No
    // discards the lines. m_closingAsked is set first so a close reached again during the save or
    // discard does not ask twice.
    if (isVisible() && !m_closingAsked && operatorLineCount() > 0) {
        const Msg::Answer a = Msg::yesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"));
        if (a == Msg::Answer::Cancel) return;
        m_closingAsked = true;
        if (a == Msg::Answer::Yes)
            runSave();
        else
            discardOperatorLines(docNo());
    }
    m_closingAsked = false;
    HvForm::done(r);
}

void DocForm::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    // The partner panel sees each key first; a key it takes goes no further.
    if (partner && partner->keyDown(key)) return;
    // Esc closes the form once no panel took it, whatever 退出(Esc) button of
    // a hidden panel the caption keys bound.
    if (key == Qt::Key_Escape) {
        key = 0;
        reject();
    } else if (key == Qt::Key_F5) {
        key = 0;
        runSave();
    } else if (key == Qt::Key_F2) {
        key = 0;
        if (currentTab() == 0)
            f2OnEntryTab();
        else if (currentTab() == 1)
            f2OnPendingTab();
        else if (currentTab() == 2)
            f2OnQueryTab();
        else if (currentTab() > 2)
            f2OnFormTab(currentTab());
    }
}

void DocForm::dateChanged(const QDate &d)
{
    // Program-set dates (setDocDate) are not questioned or renumbered.
    if (m_settingDate) return;
    const QString text = d.toString(QStringLiteral("yyyy-MM-dd"));
    if (!confirmDocDate(d)) {
        // A refused future date puts back the last accepted one; setDocDate keeps that from asking
        // again.
        setDocDate(QDate::fromString(docDateText, QStringLiteral("yyyy-MM-dd")));
        return;
    }
    if (text == docDateText) return;
    docDateText = text;
    // The number is redated for the new date and the lines are read under it.
    const QString no = ::redateDocNo(kind(), docNo(), text);
    setDocNo(no);
    openGridViewData(no);
}

// Only a sale (XS) or receipt (CJ) kind whose style choice is on yields a style; an empty one
// means no style dialog before printing.
QString printStyleOf(const DocKind &kind)
{
    const QString prefix = QString::fromLatin1(kind.prefix);
    if (prefix == QLatin1String("XS") && sysParams.chooseSaleStyle) return QStringLiteral("spxs");
    if (prefix == QLatin1String("CJ") && sysParams.chooseReceiptStyle) return QStringLiteral("cgjh");
    return QString();
}

bool DocForm::setKind(const DocKind &k)
{
    // A kind change is refused while the operator has lines; the same kind succeeds without
    // renumbering; a new kind gets a provisional number and reloads.
    if (operatorLineCount() > 0) return false;
    if (&k == m_kind) return true;
    m_kind = &k;
    setDocNo(docs::provisionalNo(k, docDate()));
    docDateText = docDate();
    openGridViewData(ownDocNo(*this));
    kindChanged();
    return true;
}

bool DocForm::auditOnSave() const { return auditsOnSave(); }

bool DocForm::printOnSave() const { return sysParams.printReceiptOnSave; }

void DocForm::saveDocument()
{
    // A refusal text stops the save before any question.
    const QString refusal = saveRefusal();
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    const bool audit = auditOnSave();
    Msg::BoxPrompter ask;
    try {
        // The kind's questions run before the write; a Refusal thrown there is shown and nothing
        // is saved.
        if (!askBeforeSave(audit, ask)) return;
    } catch (const Refusal &r) {
        Msg::refused(r);
        return;
    }
    if (!Msg::yesNo(saveQuestion(audit))) return;
    // The button is disabled and events processed so it shows disabled while the write runs;
    // runSave's guard enables it again.
    if (btnOK) btnOK->setEnabled(false);
    QApplication::processEvents();
    Written w;
    try {
        w = writeDocument();
    } catch (const Refusal &r) {
        Msg::refused(r);
        return;
    }
    // No number back means nothing was written: no audit, no print, no new document.
    if (w.no.isEmpty()) return;
    setDocNo(w.no);
    if (!w.notice.isEmpty()) Msg::info(w.notice);
    if (audit && !w.audited) {
        const QString veto = verifyDjDate(w.no, docDate());
        // Any answer but "ok" from verifyDjDate is shown and the audit skipped.
        if (veto != QLatin1String("ok")) {
            Msg::info(veto);
        } else {
            // The kind's questions were answered before the write; the audit checks again in its own.
            FixedAnswer yes(true);
            const AuditOutcome a = auditDoc(w.headerId, w.no, yes);
            if (a.refused()) Msg::info(a.refusal);
        }
    }
    if (printOnSave()) {
        Report rep;
        if (preparePrint(rep, w.no, QStringLiteral("2"))) {
            try {
                rep.print();
            } catch (const ReportError &e) {
                Msg::info(e.message());
            }
        }
        // The print lines query is closed whether or not the print was prepared.
        dataModule()->Q_GoodsPrin.close();
    }
    newDocument();
}

namespace {
// The entry tab's header as the save writes it, for the print's variables.
EntryHeader entryPrintHeader(const DocForm &f)
{
    const DocKind &k = f.kind();
    EntryHeader h;
    h.insert(QStringLiteral("gl_djh"), f.docNo());
    h.insert(QStringLiteral("a_name"), adminName);
    // Date, status and partner columns are put only when the kind names one (a non-empty name).
    if (*k.date) h.insert(QString::fromLatin1(k.date), f.docDate());
    if (*k.status) h.insert(QString::fromLatin1(k.status), QStringLiteral("0"));
    if (*k.partner && f.partner) h.insert(QString::fromLatin1(k.partner), f.partner->code());
    const DocHeaderFields *hf = f.header;
    if (!hf) return h;
    if (hf->comCk) h.insert(QStringLiteral("ck_sn"), hf->warehouseSn());
    if (hf->comUser) h.insert(QStringLiteral("u_sn"), hf->handlerSn());
    // A header field goes in only when headerColumnIf gives the kind a column for its suffix.
    const auto put = [&h, &k](const char *suffix, const QVariant &v) {
        if (const QString c = headerColumnIf(k, suffix); !c.isEmpty()) h.insert(c, v);
    };
    if (hf->tnote) put("note", hf->note());
    // A return keeps its amounts negated, as its save writes them.
    const double sign = k.negativeAmounts ? -1 : 1;
    // On a kind with negativeAmounts a payable of 100 goes in as -100.
    if (hf->tyfje) put("yfje", sign * hf->payable());
    if (hf->tsfje) put("sfje", sign * hf->paid());
    if (hf->comJsfs) put("jsfs", hf->settleIndex());
    if (hf->comYhzh) put("kmmc", hf->account());
    if (hf->tfpno) put("fpno", hf->invoiceNo());
    if (hf->tfpje) put("fpje", sign * hf->invoiceAmount());
    if (hf->tyf) put("yf", hf->freight());
    if (hf->tbzf) put("bzf", hf->packing());
    if (hf->tsn2) h.insert(QStringLiteral("gl_djh2"), hf->origNo().trimmed());
    return h;
}
} // namespace

bool DocForm::preparePrint(Report &rep, const QString &no, const QString &flag)
{
    // The style dialog is skipped while printStored runs a batch.
    if (const QString style = printStyleOf(kind()); !style.isEmpty() && !m_batchPrinting) {
        TF_PrinSele dlg(style, this);
        dlg.showModal();
    }
    try {
        rep.load(docTemplateFile(kind()));
    } catch (const ReportError &e) {
        Msg::info(e.message());
        return false;
    }
    // Lines come from the kind's printLines name, or its prefix when it has none.
    openPrintLines(rep, printDocLines(no, QString::fromLatin1(kind().printLines ? kind().printLines : kind().prefix)));
    if (flag == QLatin1String("2")) {
        printDocVars(rep, no, QString::fromLatin1(kind().printVars));
        return true;
    }
    // The stored print's variables by the same rules, from the entry tab's
    // header; then what the form alone holds.
    if (!printEntryVars(rep, no, QString::fromLatin1(kind().prefix), entryPrintHeader(*this))) {
        rep.clearVariables();
        setCompanyVars(rep);
    }
    formPrintVars(rep);
    return true;
}

void DocForm::printEntry(bool preview)
{
    if (operatorLineCount() <= 0) return;
    // The print reads the number's lines: refitted first, they are the window's own.
    const QString no = ownDocNo(*this);
    Report rep;
    if (preview) {
        if (preparePrint(rep, no, QStringLiteral("1"))) rep.preview(this);
        // The lines query is closed whether the preview ran or not.
        dataModule()->Q_GoodsPrin.close();
        return;
    }
    const auto choice = TF_PrintChoice::ask(this);
    // A cancelled print choice prints nothing and leaves the line buttons alone.
    if (!choice) return;
    if (preparePrint(rep, no, QStringLiteral("1"))) printWithChoice(rep, *choice);
    dataModule()->Q_GoodsPrin.close();
    if (entry) entry->showLineButtons(true);
}

void DocForm::previewStored(const QString &no)
{
    if (no.isEmpty()) return;
    Report rep;
    if (preparePrint(rep, no, QStringLiteral("2"))) rep.preview(this);
    dataModule()->Q_GoodsPrin.close();
}

void DocForm::printStored(const QStringList &numbers)
{
    if (numbers.isEmpty()) return;
    m_batchPrinting = true;
    // The guard clears m_batchPrinting on every way out, a thrown exception included, so later
    // single prints show the style dialog again.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_batchPrinting};
    printStoredDocuments(kind(), numbers);
}
