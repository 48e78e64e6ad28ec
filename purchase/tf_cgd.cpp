/*
 * Builds the purchase-order entry form TF_Cgd on DocForm with porder's kind: an entry tab of
 * header fields, a line grid and an entry bar, plus a pending tab and an order-query tab. Cell
 * edits, scans, imports, deletions and picks reload qJhsp from porder::entryLines under the
 * current number, or reload at the changed row, and refresh the totals. Saving runs through the
 * DocForm hooks overridden here. saveRefusal and writeDocument both build the header with headerOf
 * and hand it to porder, and the tabs reach porder through the hook lambdas set in buildTabs.
 */
#include "purchase/tf_cgd.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "printing/report.h"
#include "purchase/orders.h"
#include "ui/doc_form/order_query_tab.h"
#include "purchase/orders.h"
#include "purchase/tf_cgd_add.h"
#include "purchase/tf_cgd_sele.h"
#include "ui/data_grid.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/doc_form/entry_head.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/header_fields.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Cgd *F_Cgd = nullptr;

namespace {
// Blank or unparsable text reads as 0.
double numberOf(const QLineEdit *e) { return strToFloatDef(e->text().trimmed(), 0); }

// The order kind's header spec, without the invoice and freight fields.
HeaderSpec orderSpec()
{
    HeaderSpec s = headerSpecOf(porder::kind());
    s.invoice = false;
    s.freight = false;
    return s;
}
} // namespace

TF_Cgd::TF_Cgd(QWidget *parent)
    : DocForm(porder::kind(), parent), pendingTab(addPendingTab()), queryTab(addOrderQueryTab())
{
    layOutFrame("F_Cgd", 1100, 700);
    buildEntryTab();
    buildTabs();
    tghs = partner->box;
    // Choosing a supplier moves focus to the warehouse combo.
    partner->taken = [this] { comCk->setFocus(); };
    setTabCaptions(QStringLiteral("采购进货"), QStringLiteral("待审核采购订单"), QStringLiteral("采购订单查询"));
}

void TF_Cgd::buildEntryTab()
{
    auto *lay = new QVBoxLayout(cxTab1);
    // The header fields own the combos and edits. The members assigned next are aliases through
    // which the rest of the form reaches them.
    header = new DocHeaderFields(cxTab1, orderSpec());
    comCk = header->comCk;
    comUser = header->comUser;
    comJsfs = header->comJsfs;
    comYhzh = header->comYhzh;
    tyfje = header->tyfje;
    tsfje = header->tsfje;
    tnote = header->tnote;
    tsn2 = header->tsn2;
    // Four grid rows: number, date and original number; supplier, warehouse and handler;
    // settlement, payable and paid; then the note across three columns with the bank-account panel
    // in the last two.
    auto *head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("单据编号："), cxTab1), 0, 0);
    head->addWidget(jsn, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("开单日期："), cxTab1), 0, 2);
    head->addWidget(dateEdit, 0, 3);
    head->addWidget(header->lsn2, 0, 4);
    head->addWidget(tsn2, 0, 5);
    head->addWidget(new QLabel(QStringLiteral("供 货 商："), cxTab1), 1, 0);
    auto *ghsRow = new QHBoxLayout;
    ghsRow->addWidget(partner->box);
    ghsRow->addWidget(partner->button);
    head->addLayout(ghsRow, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("收货仓库："), cxTab1), 1, 2);
    head->addWidget(comCk, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("经 办 人："), cxTab1), 1, 4);
    auto *userRow = new QHBoxLayout;
    userRow->addWidget(comUser);
    userRow->addWidget(header->btnUser);
    head->addLayout(userRow, 1, 5);
    head->addWidget(new QLabel(QStringLiteral("结算方式："), cxTab1), 2, 0);
    head->addWidget(comJsfs, 2, 1);
    head->addWidget(header->lYfje, 2, 2);
    head->addWidget(tyfje, 2, 3);
    head->addWidget(header->lSfje, 2, 4);
    head->addWidget(tsfje, 2, 5);
    head->addWidget(new QLabel(QStringLiteral("备    注："), cxTab1), 3, 0);
    auto *noteRow = new QHBoxLayout;
    noteRow->addWidget(tnote);
    // The note button and the account panel may be null. When the button exists, it is laid out
    // but hidden.
    if (header->btnNote) {
        noteRow->addWidget(header->btnNote);
        header->btnNote->hide();
    }
    head->addLayout(noteRow, 3, 1, 1, 3);
    if (header->RzPanel_Yhzh) head->addWidget(header->RzPanel_Yhzh, 3, 4, 1, 2);
    lay->addLayout(head);

    // Cell edits go to porder::setChange with the current number, and every change refreshes the
    // totals.
    cxGridView = makeEntryGrid(
        qJhsp, [this](qint64 id, const QString &key, const QString &typed) { return porder::setChange(id, key, typed, {docNo()}); },
        [this] { updateBottomJe(); });

    EntryBarSpec spec;
    spec.importCaption = "从Excel导入采购进货单(&E)";
    spec.importForm = "TF_Cgd_Import";
    spec.exportCaption = "导出采购进货单到Excel(&X)";
    spec.entryRight = 18;
    spec.cutAtFullWidthComma = true;
    makeEntryBar(cxGridView, qJhsp, spec, lay);
    entry->addNew = [this] { btnAddNewClick(); };
    // After a deletion the grid reloads, and the line buttons hide once no line remains.
    entry->afterDelete = [this] {
        openGridViewData(docNo());
        if (qJhsp.isEmpty()) entry->showLineButtons(false);
        updateBottomJe();
    };
    entry->afterImport = [this] {
        openGridViewData(docNo());
        showLineButtons();
        updateBottomJe();
    };
    // Scans are resolved against the current number and date, and the caller decides whether
    // duplicates are refused.
    entry->scanRule = [this](const QString &code, bool noDuplicates) {
        return porder::scanBarcode(docNo(), docDate(), code, noDuplicates);
    };
    entry->scanned = [this](qint64 lineId) {
        reloadEntryAt(qJhsp, lineId);
        showLineButtons();
        updateBottomJe();
    };
    // Aliases of the entry bar's buttons, used by the rights and key handling below.
    btnAddOld = entry->btnAddOld;
    btnAddNew = entry->btnAddNew;
    btnModi = entry->btnModi;
    btnDel = entry->btnDel;
    btnPrin = entry->btnPrin;
    btnCancel = addSaveRow(lay);
}

void TF_Cgd::buildTabs()
{
    // Pending documents change their date through the TF_Cgd_Modi form.
    pendingTab->setDateForm(QStringLiteral("TF_Cgd_Modi"));
    queryTab->setCaptions(QStringLiteral("入库数量"), QStringLiteral("收货仓库："));
    OrderQueryHooks q;
    q.unCheck = [](const QString &no) { return porder::unCheck(no); };
    q.setVoid = [](const QString &no, bool isVoid) { porder::setVoid(no, isVoid); };
    q.preview = [this](const QString &no) { previewStored(no); };
    q.ownWarehouses = [] { return porder::ownWarehousesOnly(); };
    queryTab->setHooks(q);
    DocTabHooks h;
    h.updateTotals = [](qint64 id) { porder::updatePendingTotals(id); };
    h.keepPaid = [] { return porder::keepPaidOnCredit(); };
    // Pending-tab edits pass the pending number with true; the entry grid passes the number alone.
    h.editLine = [](qint64 lineId, const QString &key, const QString &typed, const QString &no) {
        return porder::setChange(lineId, key, typed, {no, true});
    };
    h.addLines = [this](const PendingDoc &d) { return addPendingGoods(d); };
    h.modifyLine = [this](const PendingDoc &d, qint64 lineId, const QString &gSn) {
        LineTarget t = pendingLineTarget(d, lineId, gSn);
        TF_Cgd_Sele dlg(t, this);
        // True only when the line dialog was accepted.
        return dlg.showModal() == QDialog::Accepted;
    };
    setDocTabHooks(h);
}

// ---------------------------------------------------------------- entry

void TF_Cgd::FormActivate()
{
    // Skipped entirely while batch printing.
    if (batchPrinting()) return;
    btnOK->setEnabled(true);
    showTab(0);
    // Every activation resets the date to today and remembers it as text.
    setDocDate(sysToday());
    docDateText = docDate();
    header->fillLists();
    partner->search();
    initTab();
    entry->applyRights();
    // Shown only with both rights; enabled only when TF_Spxxgl_Add is registered.
    btnAddNew->setVisible(hasRight(QStringLiteral("qtcz"), 1) && hasRight(QStringLiteral("cggl"), 18));
    btnAddNew->setEnabled(formRegistered(QStringLiteral("TF_Spxxgl_Add")));
    partner->applyRights();
    activateDocTabs();
    applyLineVisibility(cxGridView, entryColumns(kind()), kindLineVisibility(kind()));
    header->applyVisibility(kindPricesShown(kind()));
}

void TF_Cgd::entryOpened()
{
    // Totals are refreshed only when lines are open.
    if (!qJhsp.isEmpty()) updateBottomJe();
}

void TF_Cgd::showLineButtons() { entry->showLineButtons(!qJhsp.isEmpty()); }

void TF_Cgd::openGridViewData(const QString &no)
{
    const BoundSql q = porder::entryLines(no);
    qJhsp.open(q.sql, q.params);
}

// 0 while the dataset is closed.
int TF_Cgd::operatorLineCount() const { return qJhsp.isActive() ? qJhsp.recordCount() : 0; }

QString TF_Cgd::ghsSn() const { return partner->code(); }

void TF_Cgd::updateBottomJe()
{
    showPayable();
}

DocGoodsPicker *TF_Cgd::makePicker() { return new TF_Cgd_Add(this); }

// Picking is refused while the entry buttons' group is disabled.
bool TF_Cgd::pickRefused() { return !entry->RzGroupBox_Btns->isEnabled(); }

void TF_Cgd::goodsPicked(const QString &)
{
    openGridViewData(docNo());
    showLineButtons();
    updateBottomJe();
}

void TF_Cgd::btnAddNewClick()
{
    // F9 reaches here without checking the button, so this guard applies the button's own
    // visibility and enabled state.
    if (!btnAddNew->isVisible() || !btnAddNew->isEnabled()) return;
    addNewProductLine(QStringLiteral("cgjh"), [this](const LineTarget &t) {
        TF_Cgd_Sele dlg(t, this);
        dlg.showModal();
        // Returns the dialog's number only when it wrote a line.
        return dlg.written() ? dlg.docNo() : QString();
    });
    showLineButtons();
    updateBottomJe();
}

void TF_Cgd::btnModiClick()
{
    const auto t = entryLineTarget(qJhsp);
    // No current line: nothing opens.
    if (!t) return;
    TF_Cgd_Sele dlg(*t, this);
    dlg.showModal();
    reloadEntryAt(qJhsp, t->rowId);
    updateBottomJe();
}

// ---------------------------------------------------------------- saving

namespace {
porder::OrderHeader headerOf(const TF_Cgd &f, const DocHeaderFields &h)
{
    porder::OrderHeader o;
    fillEntryHead(f, o);
    o.payable = h.payable();
    o.paid = h.paid();
    // Only the second settlement entry (index 1) maps to 1; every other entry maps to 0.
    o.settle = h.settleIndex() == 1 ? 1 : 0;
    o.account = h.account();
    o.note = h.note();
    o.origNo = h.origNo();
    return o;
}
} // namespace

QString TF_Cgd::saveRefusal() { return porder::saveRefusal(headerOf(*this, *header), operatorLineCount()); }

bool TF_Cgd::auditOnSave() const { return porder::auditOnSave(); }

QString TF_Cgd::saveQuestion(bool audit) const
{
    // The question depends on whether the save audits at once.
    return audit ? QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“采购订单查询”功能中取消审核！")
                 : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的采购订单，可以在“待审核\r\n\r\n采购订单”面板中，进行修改及审核操作！");
}

DocForm::Written TF_Cgd::writeDocument()
{
    Written w;
    // The header row's id is handed back in w.headerId.
    w.no = porder::saveOrder(headerOf(*this, *header), &w.headerId);
    return w;
}

bool TF_Cgd::printOnSave() const { return isTrue(csDjzddy); }

// ---------------------------------------------------------------- tabs, keys, closing


void TF_Cgd::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // The partner panel gets the key first and may consume it.
    if (partner->keyDown(key)) return;
    if (key == Qt::Key_F9) {
        // F9 is consumed even without the right, so the base form never sees it.
        key = 0;
        if (hasRight(QStringLiteral("cggl"), 18)) btnAddNewClick();
        return;
    }
    DocForm::FormKeyDown(key, shift);
}

void TF_Cgd::FormClose()
{
    // Every dataset of the form and its tabs is closed, along with the shared goods print query.
    for (Dataset *d : {&partner->list, &qJhsp, &pendingTab->qShdj, &pendingTab->qShsp}) d->close();
    for (Dataset *d : {&queryTab->qCgd, &queryTab->qCgsp, &queryTab->qCgsp2}) d->close();
    dataModule()->Q_GoodsPrin.close();
}

// ---------------------------------------------------------------- printing

