/*
 * Builds and drives the purchase receipt form on the document-form kit. The constructor lays out
 * the title and tab page, builds the entry, pending and query tabs, and installs the hooks through
 * which the kit's tabs reach the receipt rules. Entry work from the entry bar, picker, kit chooser
 * and order import goes through the receipt rules, and afterwards qJhsp is reopened by the
 * document number and the payable amount is refreshed. FormActivate resets the captions, date,
 * lists and rights each time the form is shown. Saving gathers the header through headerOfForm,
 * together with the held contract number, for the rule checks and the write.
 */
#include "purchase/tf_cgjh.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/text_safe.h"
#include "base/workbook/workbook_writer.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/formats.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "engine/balances.h"
#include "engine/un_check.h"
#include "masterdata/staff.h"
#include "printing/print_lines.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "purchase/tf_cgjh_add.h"
#include "purchase/tf_cgjh_sele.h"
#include "ui/data_grid.h"
#include "ui/date_ranges.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/entry_head.h"
#include "ui/doc_form/header_fields.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/doc_form/print_choice.h"
#include "ui/doc_form/tf_prinsele.h"
#include "ui/doc_form/tf_spxs_clsele.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "ui/modal.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
// This is the text form of docDateText, which is set from today's date in FormActivate.
const QString kDate = QStringLiteral("yyyy-MM-dd");
} // namespace

// pendingTab and queryTab are created in the initializer list, so they exist before the build
// steps below fill them.
TF_Cgjh::TF_Cgjh(QWidget *parent)
    : DocForm(*docKind(QStringLiteral("CJ")), parent), pendingTab(addPendingTab()), queryTab(addQueryTab())
{
    setObjectName(QStringLiteral("F_Cgjh"));
    dateEdit->setObjectName(QStringLiteral("dateCg"));
    resize(1100, 700);
    applyFontSize();
    auto *lay = new QVBoxLayout(this);
    auto *title = new QHBoxLayout;
    // The title label is bold and six points larger than the form font.
    QFont f = Label1->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    Label1->setFont(f);
    title->addWidget(Label1);
    title->addStretch();
    lay->addLayout(title);
    lay->addWidget(cxPage);
    buildEntryTab();
    buildPendingTab();
    buildQueryTab();
    setTabHooks();
    // Once a supplier is taken, focus moves on to the warehouse.
    partner->taken = [this] { header->comCk->setFocus(); };
    // These are the plain receipt captions. FormActivate switches them to the acceptance captions
    // when purchase orders are on.
    setTabCaptions(QStringLiteral("采购进货"), QStringLiteral("待审核采购单"), QStringLiteral("采购进货查询"));
}

TF_Cgjh::~TF_Cgjh() = default;

// ---------------------------------------------------------------- building

void TF_Cgjh::buildEntryTab()
{
    auto *lay = new QVBoxLayout(cxTab1);
    header = new DocHeaderFields(cxTab1, headerSpecOf(kind()));
    // The limit is passed as a function, so the header reads the rule when it needs it rather than
    // once at construction.
    header->warehousesBound = [] { return receipt::ownWarehousesOnly(); };
    DocHeaderFields &h = *header;
    auto *head = new QGridLayout;
    // r counts grid rows. Each ++r starts the next row of label and field pairs in columns 0 to 5.
    int r = 0;
    head->addWidget(new QLabel(QStringLiteral("单据编号："), cxTab1), r, 0);
    head->addWidget(jsn, r, 1);
    head->addWidget(new QLabel(QStringLiteral("开单日期："), cxTab1), r, 2);
    head->addWidget(dateEdit, r, 3);
    head->addWidget(h.lsn2, r, 4);
    head->addWidget(h.tsn2, r, 5);
    ++r;
    head->addWidget(new QLabel(QStringLiteral("供 货 商："), cxTab1), r, 0);
    auto *ghsRow = new QHBoxLayout;
    ghsRow->addWidget(partner->box);
    ghsRow->addWidget(partner->button);
    head->addLayout(ghsRow, r, 1);
    head->addWidget(new QLabel(QStringLiteral("仓    库："), cxTab1), r, 2);
    head->addWidget(h.comCk, r, 3);
    head->addWidget(new QLabel(QStringLiteral("经 办 人："), cxTab1), r, 4);
    auto *userRow = new QHBoxLayout;
    userRow->addWidget(h.comUser);
    userRow->addWidget(h.btnUser);
    head->addLayout(userRow, r, 5);
    ++r;
    head->addWidget(new QLabel(QStringLiteral("结算方式："), cxTab1), r, 0);
    head->addWidget(h.comJsfs, r, 1);
    head->addWidget(h.lYfje, r, 2);
    head->addWidget(h.tyfje, r, 3);
    head->addWidget(h.lSfje, r, 4);
    head->addWidget(h.tsfje, r, 5);
    ++r;
    // The bank account panel takes columns 4 and 5 of the note row, and the note itself spans
    // columns 1 to 3.
    head->addWidget(h.RzPanel_Yhzh, r, 4, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("备    注："), cxTab1), r, 0);
    auto *noteRow = new QHBoxLayout;
    noteRow->addWidget(h.tnote);
    noteRow->addWidget(h.btnNote);
    head->addLayout(noteRow, r, 1, 1, 3);
    ++r;
    head->addWidget(h.lFp, r, 0);
    head->addWidget(h.tfpno, r, 1);
    head->addWidget(h.lFpje, r, 2);
    head->addWidget(h.tfpje, r, 3);
    auto *feeRow = new QHBoxLayout;
    feeRow->addWidget(h.lYf);
    feeRow->addWidget(h.tyf);
    feeRow->addWidget(h.lBzf);
    feeRow->addWidget(h.tbzf);
    feeRow->addWidget(h.chkYf);
    head->addLayout(feeRow, r, 4, 1, 2);
    lay->addLayout(head);

    // Typed cell edits go to receipt::setChange under the current document number. The second
    // callback refreshes the payable amount.
    DataGrid *grid = makeEntryGrid(
        qJhsp, [this](qint64 id, const QString &key, const QString &typed) { return receipt::setChange(id, key, typed, {docNo()}); },
        [this] { showPayable(); });

    EntryBarSpec spec;
    spec.importCaption = "从Excel导入采购进货单(&E)";
    spec.importForm = "TF_Cgjh_Import";
    spec.exportCaption = "导出采购进货单到Excel(&X)";
    makeEntryBar(grid, qJhsp, spec, lay);
    entry->addNew = [this] { btnAddNewClick(); };
    // After a delete the lines are reopened. When none remain, the line buttons are hidden.
    entry->afterDelete = [this] {
        openGridViewData(docNo());
        if (qJhsp.isEmpty()) entry->showLineButtons(false);
        showPayable();
    };
    entry->afterImport = [this] {
        openGridViewData(docNo());
        showPayable();
    };
    // A scanned code becomes a line through receipt::scanBarcode under the current number, date
    // and handler. noDuplicates is passed through as the entry bar gives it.
    entry->scanRule = [this](const QString &code, bool noDuplicates) {
        return receipt::scanBarcode(docNo(), docDate(), code, noDuplicates, handlerName());
    };
    // The lines are reloaded at the scanned line's id before the buttons and payable amount are
    // updated.
    entry->scanned = [this](qint64 lineId) {
        reloadEntryAt(qJhsp, lineId);
        entry->showLineButtons(true);
        showPayable();
    };
    btnCgdImport = entry->addButton("btnCgdImport", QStringLiteral("导入订单"));
    btnImportCl = entry->addButton("btnImportCl", QStringLiteral("材料套料入库"));
    btnImportCl->hide();
    connect(btnImportCl, &QPushButton::clicked, this, &TF_Cgjh::btnImportClClick);

    addSaveRow(lay);
    // The order import is enabled only when TF_Cgjh_ImportDD is registered. Its visibility is set
    // on each activation from acceptance().
    btnCgdImport->setEnabled(formRegistered(QStringLiteral("TF_Cgjh_ImportDD")));
    connect(btnCgdImport, &QPushButton::clicked, this, &TF_Cgjh::importOrder);
}

void TF_Cgjh::buildPendingTab()
{
    DocPendingTab *t = pendingTab;
    t->setNotice(QStringLiteral("说明：“待审核”的采购单只有变成“已审核”状态后，才能使库存量、账务等信息发生变化。“已审核”状态的单据不允许再修改，“待审核”的允许修改。"));
    t->setDateForm(QStringLiteral("TF_ModiDateJh"));
    // Opens TF_Cgjh_Pic by name on the chosen pending document's number.
    t->addPopupAction(QStringLiteral("单据拍照(&P)"),
                      [this](const PendingDoc &d) { openForm(QStringLiteral("TF_Cgjh_Pic"), this, d.no); });
}

void TF_Cgjh::buildQueryTab()
{
    DocQueryTab *t = queryTab;
    t->setDocumentsTitle(QStringLiteral("供货商采购业务单据表"));
    // A whole return is first checked by receipt::wholeReturnRefusal. The whole requisition below
    // passes no such check. The hand-off keys match the result keys returnWhole and issueWhole.
    btn_Zdth = t->addHandOffButton("btn_Zdth", QStringLiteral("整单退货"), QStringLiteral("整单退货只能在单据表进行！"),
                                   QStringLiteral("returnWhole"), [](const QString &no) { return receipt::wholeReturnRefusal(no); });
    btn_Zdly = t->addHandOffButton("btn_Zdly", QStringLiteral("整单领用"), QStringLiteral("整单领用只能在单据表进行！"),
                                   QStringLiteral("issueWhole"));
    t->addDocumentsPopupAction(QStringLiteral("查看照片(&P)"),
                               [this](const QString &no) { openForm(QStringLiteral("TF_Cgjh_PicView"), this, no); });
}

void TF_Cgjh::setTabHooks()
{
    DocTabHooks h;
    // Each hook wraps a receipt rule, so the kit's tabs can delete, total and edit stored receipts
    // through these functions.
    h.deletePending = [](qint64 id) { return receipt::deletePending(id); };
    h.deleteLine = [](qint64 id, qint64 lineId) { return receipt::deletePendingLine(id, lineId); };
    h.updateTotals = [](qint64 id) { receipt::updatePendingTotals(id); };
    h.editLine = [](qint64 lineId, const QString &key, const QString &typed, const QString &no) {
        // Unlike the entry grid's call, this passes the pending document's own number with true as
        // the second option.
        return receipt::setChange(lineId, key, typed, {no, true});
    };
    h.ownWarehouses = [] { return receipt::ownWarehousesOnly(); };
    h.addLines = [this](const PendingDoc &d) { return addPendingGoods(d); };
    h.modifyLine = [this](const PendingDoc &d, qint64 lineId, const QString &gSn) {
        LineTarget t = pendingLineTarget(d, lineId, gSn);
        TF_Cgjh_Sele dlg(t, this);
        // Reports to the kit whether the line editor was accepted.
        return dlg.showModal() == QDialog::Accepted;
    };
    // The stored receipt previewed with its print lines left open.
    h.preview = [this](const QString &no) {
        Report rep;
        // The preview runs only when preparePrint succeeds for the number.
        if (preparePrint(rep, no, QStringLiteral("2"))) rep.preview(this);
    };
    setDocTabHooks(h);
}

// ---------------------------------------------------------------- activation and a new document

bool TF_Cgjh::acceptance() const { return sysParams.purchaseOrders; }

void TF_Cgjh::FormActivate()
{
    // During batch printing, activation does nothing else, so the entry state stays untouched.
    if (batchPrinting()) return;
    btnOK->setEnabled(true);
    // With purchase orders on, the form acts as acceptance receipt: the captions change and the
    // order import button shows.
    const bool acc = acceptance();
    if (acc)
        setTabCaptions(QStringLiteral("验收入库"), QStringLiteral("待审核验收入库单"), QStringLiteral("验收入库查询"));
    else
        setTabCaptions(QStringLiteral("采购进货"), QStringLiteral("待审核采购单"), QStringLiteral("采购进货查询"));
    const QDate today = sysToday();
    btnCgdImport->setVisible(acc);
    showTab(0);
    setDocDate(today);
    // docDateText holds the same date as text in yyyy-MM-dd form.
    docDateText = today.toString(kDate);
    // The lists are refilled and the supplier search rerun before initTab starts a fresh document.
    header->fillLists();
    partner->search();
    initTab();
    applyRights();
    // Visibility by parameter and right.
    const LineVisibility vis = kindLineVisibility(kind());
    applyLineVisibility(entryGrid(), entryColumns(kind()), vis);
    header->applyVisibility(kindPricesShown(kind()));
    // Column widths fit automatically unless both csBarcode and csHs are true.
    const bool fit = !(isTrue(csBarcode) && isTrue(csHs));
    entryGrid()->setAutoColumnWidth(fit);
}

void TF_Cgjh::applyRights()
{
    entry->applyRights();
    // btnAddNewClick checks this same visibility and enablement, so the F9 key follows these
    // settings too.
    entry->btnAddNew->setVisible(hasRight(QStringLiteral("cggl"), 17) && entry->entryAllowed());
    entry->btnAddNew->setEnabled(formRegistered(QStringLiteral("TF_Spxxgl_Add")));
    partner->applyRights();
    activateDocTabs();
    // A hand-off to a form this program does not have stays disabled.
    btn_Zdth->setEnabled(formRegistered(QStringLiteral("TF_Cgth")) &&
                         (hasRight(QStringLiteral("cggl"), 4) || hasRight(QStringLiteral("cggl"), 5) ||
                          hasRight(QStringLiteral("cggl"), 6)));
    btn_Zdly->setEnabled(formRegistered(QStringLiteral("TF_Bmly")) &&
                         (hasRight(QStringLiteral("xsgl"), 10) || hasRight(QStringLiteral("xsgl"), 11) ||
                          hasRight(QStringLiteral("xsgl"), 12)));
}

void TF_Cgjh::entryOpened()
{
    // Opening an entry that has lines refreshes the payable amount. An empty entry leaves it as it
    // is.
    if (!qJhsp.isEmpty()) showPayable();
}

void TF_Cgjh::openGridViewData(const QString &no)
{
    // The rule supplies the SQL and its bound parameters for the document number.
    const BoundSql q = receipt::entryLines(no);
    qJhsp.open(q.sql, q.params);
}

// An unopened dataset counts as zero lines for the save refusal.
int TF_Cgjh::operatorLineCount() const { return qJhsp.isActive() ? qJhsp.recordCount() : 0; }

QString TF_Cgjh::handlerName() const { return header->handlerName(); }

void TF_Cgjh::FormClose()
{
    // Closes the supplier list, the entry lines and both tabs' datasets, and then the shared print
    // query.
    for (Dataset *d : {&partner->list, &qJhsp, &pendingTab->qShdj, &pendingTab->qShsp, &queryTab->qGhsDJ, &queryTab->qJhsp2,
                       &queryTab->qGoodsHZ, &queryTab->qGoodsList})
        d->close();
    dataModule()->Q_GoodsPrin.close();
    // A contract held for an unsaved document is deleted on close. writeDocument clears it after a
    // save, so a saved contract is not deleted here.
    if (!m_contract.isEmpty()) {
        deleteContract(m_contract);
        m_contract.clear();
    }
}

void TF_Cgjh::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // The supplier panel sees the key first. If it handles the key, the form does not.
    if (partner->keyDown(key)) return;
    if (key == Qt::Key_F9) {
        // The key is set to 0 so the kit does not also act on F9. Right 1 of cggl is needed, and
        // btnAddNewClick then applies its own checks.
        key = 0;
        if (hasRight(QStringLiteral("cggl"), 1)) btnAddNewClick();
        return;
    }
    DocForm::FormKeyDown(key, shift);
}

// ---------------------------------------------------------------- lines

DocGoodsPicker *TF_Cgjh::makePicker() { return new TF_Cgjh_Add(this); }

// Picking is refused while the entry's button group is disabled.
bool TF_Cgjh::pickRefused() { return !entry->RzGroupBox_Btns->isEnabled(); }

void TF_Cgjh::goodsPicked(const QString &no)
{
    // An empty number means nothing was written, and then only the payable refresh runs.
    if (!no.isEmpty()) {
        openGridViewData(no);
        header->comUser->setFocus();
        if (!qJhsp.isEmpty()) entry->showLineButtons(true);
    }
    showPayable();
}

void TF_Cgjh::btnAddNewClick()
{
    // This guards the F9 path, which calls here without the button being clicked.
    if (!entry->btnAddNew->isVisible() || !entry->btnAddNew->isEnabled()) return;
    // The line editor is passed as a function that returns the number it wrote under, or an empty
    // string when nothing was written.
    addNewProductLine(QStringLiteral("cgjh"), [this](const LineTarget &t) {
        TF_Cgjh_Sele dlg(t, this);
        dlg.showModal();
        return dlg.written() ? dlg.docNo() : QString();
    });
    if (!qJhsp.isEmpty()) entry->showLineButtons(true);
    showPayable();
}

TF_Spxs_Clsele &TF_Cgjh::kitChooser()
{
    // The kit chooser is created on first use, parented to the form, and kept for later uses.
    if (!m_kits) m_kits = new TF_Spxs_Clsele(this);
    return *m_kits;
}

void TF_Cgjh::btnImportClClick()
{
    KitChoice kit;
    if (!kitChooser().choose(QStringLiteral("spxs"), &kit)) return;
    // insertKit returns the number the kit's lines went under, and that becomes the form's
    // document number.
    const QString no = receipt::insertKit(docNo(), docDate(), kit.gSn, kit.qty, handlerName());
    setDocNo(no);
    // The quantity uses 'g' with 15 digits, so 2.5 shows as 2.5 and 3 as 3, with no trailing
    // zeros.
    header->tnote->setText(kit.gName + QStringLiteral("：【数量：") + QString::number(kit.qty, 'g', 15) + QStringLiteral("】  配料入库。"));
    openGridViewData(no);
    showPayable();
    if (!qJhsp.isEmpty()) entry->showLineButtons(true);
}

void TF_Cgjh::importOrder()
{
    // The import takes the number, date and handler, and gives back the
    // number its lines went under and the order whose header fills ours.
    const QVariantMap arg{{QStringLiteral("no"), docNo()}, {QStringLiteral("date"), docDate()},
                          {QStringLiteral("handler"), handlerName()}};
    const QVariantMap r = openForm(QStringLiteral("TF_Cgjh_ImportDD"), this, arg).toMap();
    // An empty map leaves the header untouched. The lines are still reopened below.
    if (!r.isEmpty()) {
        setDocNo(r.value(QStringLiteral("no")).toString());
        partner->setPartner(r.value(QStringLiteral("ghsSn")).toString(), r.value(QStringLiteral("ghsName")).toString());
        DocHeaderFields &h = *header;
        h.tnote->setText(r.value(QStringLiteral("note")).toString());
        // The settlement combo is set only when the header has one.
        if (h.comJsfs) h.comJsfs->setCurrentIndex(r.value(QStringLiteral("settle")).toInt());
        h.comCk->selectText(r.value(QStringLiteral("ckName")).toString());
        // A combo whose text is not listed keeps its current choice.
        h.comUser->selectText(r.value(QStringLiteral("uName")).toString()); // a handler not listed stays as chosen
        h.comYhzh->selectText(r.value(QStringLiteral("account")).toString());
        // A whole-order import puts the order number in the original number, clears the invoice
        // number, and resets invoice amount, freight and packing to 0.
        if (r.value(QStringLiteral("whole")).toBool()) {
            h.tsn2->setText(r.value(QStringLiteral("orderNo")).toString());
            h.tfpno->clear();
            for (QLineEdit *e : {h.tfpje, h.tyf, h.tbzf}) e->setText(QStringLiteral("0"));
        }
    }
    // This runs in both cases and reopens the lines under whatever number the form now holds.
    openGridViewData(docNo());
    if (!qJhsp.isEmpty()) entry->showLineButtons(true);
    showPayable();
}

void TF_Cgjh::btnModiClick()
{
    const auto t = entryLineTarget(qJhsp);
    // With no current line there is no target, and the edit is skipped.
    if (!t) return;
    TF_Cgjh_Sele dlg(*t, this);
    dlg.showModal();
    // The lines are reloaded at the edited line whatever the dialog's result.
    reloadEntryAt(qJhsp, t->rowId);
    showPayable();
}

// ---------------------------------------------------------------- saving

receipt::ReceiptHeader TF_Cgjh::headerOfForm() const
{
    receipt::ReceiptHeader h;
    fillEntryHead(*this, h);
    h.payable = header->payable();
    h.paid = header->paid();
    // Settlement index 1 is stored as 1 and every other index as 0. For example, index 2 gives 0.
    h.settle = header->settleIndex() == 1 ? 1 : 0;
    h.account = header->account();
    h.note = header->note();
    h.origNo = header->origNo();
    h.invoiceNo = header->invoiceNo();
    h.invoiceAmount = header->invoiceAmount();
    h.freight = header->freight();
    h.packing = header->packing();
    // The held contract number goes with the header, so both the refusal check and the write see
    // it.
    h.contract = m_contract;
    return h;
}

// The rule checks the gathered header together with the entry's line count.
QString TF_Cgjh::saveRefusal() { return receipt::saveRefusal(headerOfForm(), operatorLineCount()); }

bool TF_Cgjh::auditOnSave() const { return receipt::auditOnSave(); }

QString TF_Cgjh::saveQuestion(bool audit) const
{
    return audit ? QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“进退货查询”功能中取消审核！")
                 : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的采购单，可以在“待审核采\r\n\r\n购单”面板中，进行修改及审核操作！");
}

DocForm::Written TF_Cgjh::writeDocument()
{
    Written w;
    // saveReceipt returns the document number and fills headerId through the pointer.
    w.no = receipt::saveReceipt(headerOfForm(), &w.headerId);
    // Cleared after the write so that FormClose no longer deletes this contract.
    m_contract.clear();
    return w;
}

// A new document only resets the entry tab, through initTab.
void TF_Cgjh::newDocument() { initTab(); }
