/*
 * Purchase return form built on DocForm. The constructor lays out the entry tab and the pending
 * and query tabs; FormActivate refills lists and then either loads a whole return or starts a new
 * entry. Lines live in qThsp and are reopened by document number after every pick, edit or delete,
 * and setButtons locks supplier and warehouse once any line exists. A whole return is driven by
 * zdthDjh: btnZdthClick or setWholeReturn sets it, loadWholeReturn copies the receipt's lines once
 * per hand-off as tracked by m_wholeLoaded, and writeDocument or FormClose clears both. Saving
 * asks preturn for the refusal, the stock question and the write.
 */
#include "purchase/tf_cgth.h"
#include "purchase/tf_jthcx.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/prompter.h"
#include "base/refusal.h"
#include "base/text_safe.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "engine/un_check.h"
#include "purchase/returns.h"
#include "purchase/tf_cgth_add.h"
#include "purchase/tf_cgth_sele.h"
#include "books/formats.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "ui/data_grid.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/doc_form/entry_head.h"
#include "ui/doc_form/doc_tabs.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/query_tab.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/header_fields.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Starts null; nothing in this file assigns it.
TF_Cgth *F_Cgth = nullptr;

namespace {
// Trimmed field text through strToFloatDef with 0 as its default, so a blank field counts as 0.
double numberOf(const QLineEdit *e) { return strToFloatDef(e->text().trimmed(), 0); }

// Header settings for a return: captions for money received back, an empty settle text, and no
// freight or original-number field.
HeaderSpec returnSpec()
{
    HeaderSpec s;
    s.settle = "";
    s.payableCaption = "应收金额：";
    s.paidCaption = "实收金额：";
    s.accountCaption = "同时选择收款账户：";
    s.phraseKey = "th";
    s.freight = false;
    s.origNo = false;
    return s;
}
} // namespace

TF_Cgth::TF_Cgth(QWidget *parent)
    : DocForm(preturn::kind(), parent), pendingTab(addPendingTab()), queryTab(addQueryTab())
{
    layOutFrame("F_Cgth", 1100, 700);
    buildEntryTab();
    buildTabs();
    // tghs aliases the partner box, so the supplier checks below read its text.
    tghs = partner->box;
    // Once a supplier is taken, focus moves on to the warehouse.
    partner->taken = [this] { comCk->setFocus(); };
    setTabCaptions(QStringLiteral("采购退货"), QStringLiteral("待审核退货单"), QStringLiteral("退货查询"));
}

void TF_Cgth::buildEntryTab()
{
    auto *lay = new QVBoxLayout(cxTab1);
    // DocHeaderFields owns the header widgets; their pointers are copied into the public fields
    // that the save and whole-return code read.
    header = new DocHeaderFields(cxTab1, returnSpec());
    comCk = header->comCk;
    comUser = header->comUser;
    comYhzh = header->comYhzh;
    tyfje = header->tyfje;
    tsfje = header->tsfje;
    tnote = header->tnote;
    tfpno = header->tfpno;
    tfpje = header->tfpje;
    auto *head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("单号"), cxTab1), 0, 0);
    head->addWidget(jsn, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("退货日期："), cxTab1), 0, 2);
    head->addWidget(dateEdit, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("供货商："), cxTab1), 1, 0);
    auto *ghsRow = new QHBoxLayout;
    ghsRow->addWidget(partner->box);
    ghsRow->addWidget(partner->button);
    head->addLayout(ghsRow, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("出货仓库："), cxTab1), 1, 2);
    head->addWidget(comCk, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("经办人："), cxTab1), 1, 4);
    auto *userRow = new QHBoxLayout;
    userRow->addWidget(comUser);
    userRow->addWidget(header->btnUser);
    head->addLayout(userRow, 1, 5);
    head->addWidget(header->lYfje, 2, 0);
    head->addWidget(tyfje, 2, 1);
    head->addWidget(header->lSfje, 2, 2);
    head->addWidget(tsfje, 2, 3);
    head->addWidget(new QLabel(QStringLiteral("余款记入应付帐款"), cxTab1), 2, 4);
    // RzPanel_Yhzh and btnNote may be null, so each is placed only when it exists.
    if (header->RzPanel_Yhzh) head->addWidget(header->RzPanel_Yhzh, 2, 5);
    head->addWidget(new QLabel(QStringLiteral("备　注："), cxTab1), 3, 0);
    auto *noteRow = new QHBoxLayout;
    noteRow->addWidget(tnote);
    if (header->btnNote) noteRow->addWidget(header->btnNote);
    head->addLayout(noteRow, 3, 1, 1, 3);
    head->addWidget(header->lFp, 4, 0);
    head->addWidget(tfpno, 4, 1);
    head->addWidget(header->lFpje, 4, 2);
    head->addWidget(tfpje, 4, 3);
    lay->addLayout(head);

    cxGridView = makeEntryGrid(qThsp);

    EntryBarSpec spec;
    spec.addOldCaption = "添加商品(F2)";
    spec.addNewCaption = nullptr;
    spec.entryRight = 4;
    spec.barcodePanel = false;
    makeEntryBar(cxGridView, qThsp, spec, lay);
    // After a delete, the lines are reloaded by document number and the locks and totals are
    // refreshed.
    entry->afterDelete = [this] {
        openGridViewData(docNo());
        updateBottomJe();
    };
    btnAddOld = entry->btnAddOld;
    btnModi = entry->btnModi;
    btnDel = entry->btnDel;
    btnPrin = entry->btnPrin;
    // The whole-return button is added to the bar and wired here, outside the kit's spec.
    btnZdth = entry->addButton("btnZdth", QStringLiteral("整单退货"));
    connect(btnZdth, &QPushButton::clicked, this, &TF_Cgth::btnZdthClick);

    btnCancel = addSaveRow(lay);
}

void TF_Cgth::buildTabs()
{
    pendingTab->setDateForm(QStringLiteral("TF_ModiDateJh"));
    pendingTab->btn_Date->setText(QStringLiteral("更改"));
    queryTab->setDocumentsKeyCaption(QStringLiteral("供货商/单据号："));
    DocTabHooks h;
    // A return's delete frees the receipt it returned whole.
    h.deletePending = [](qint64 id) { return preturn::deletePending(id); };
    h.deleteLine = [](qint64 id, qint64 lineId) { return preturn::deletePendingLine(id, lineId); };
    setDocTabHooks(h);
}

// ---------------------------------------------------------------- entry

void TF_Cgth::FormActivate()
{
    // Runs on each showing: lists are refilled, and a pending whole return is loaded instead of
    // starting a blank entry.
    btnOK->setEnabled(true);
    showTab(0);
    header->fillLists();
    partner->search();
    if (!zdthDjh.isEmpty())
        loadWholeReturn();
    else
        initTab();
    entry->applyRights();
    // The whole-return button needs the cggl right with index 4, apart from the entry bar's own
    // rights.
    btnZdth->setEnabled(hasRight(QStringLiteral("cggl"), 4));
    partner->applyRights();
    activateDocTabs();
    // Grid columns and header fields follow the kind's visibility and price rules.
    const LineVisibility vis = kindLineVisibility(kind());
    applyLineVisibility(cxGridView, entryColumns(kind()), vis);
    header->applyVisibility(kindPricesShown(kind()));
}

// A fresh return is dated today.
QDate TF_Cgth::newEntryDate() const { return sysToday(); }

void TF_Cgth::entryOpened()
{
    // Totals are shown only when the opened entry already has lines.
    setButtons();
    if (!qThsp.isEmpty()) updateBottomJe();
}

void TF_Cgth::loadWholeReturn()
{
    showTab(0);
    // The return is dated today and gets a provisional number for that date before the receipt is
    // looked up.
    setDocDate(sysToday());
    docDateText = docDate();
    setDocNo(preturn::provisionalNo(docDate()));
    const preturn::WholeSource s = preturn::wholeSource(zdthDjh);
    // If the receipt is not found, the hand-off is dropped and the empty entry is shown.
    if (!s.found) {
        zdthDjh.clear();
        openGridViewData(docNo());
        setButtons();
        return;
    }
    partner->setPartner(s.ghsSn, s.ghsName);
    comCk->selectKey(s.ckSn);
    comUser->selectKey(s.uSn);
    tnote->setText(s.note);
    // Copied once per hand-off: the receipt's payable and paid stand until
    // the first change of a line.
    if (m_wholeLoaded != zdthDjh) {
        try {
            // copyWholeReturn returns the number the copied lines are under, and it replaces the
            // provisional number.
            setDocNo(preturn::copyWholeReturn(zdthDjh, docNo(), docDate()));
        } catch (const Refusal &r) {
            // Returned meanwhile by another workstation.
            Msg::refused(r);
            zdthDjh.clear();
            openGridViewData(docNo());
            setButtons();
            return;
        }
        // Recording the receipt here keeps a later activation from copying its lines a second
        // time.
        m_wholeLoaded = zdthDjh;
    }
    // Payable and paid are taken from the receipt on every load, even when the lines were copied
    // earlier.
    header->setPayable(s.payable);
    header->setPaid(s.paid);
    openGridViewData(docNo());
    setButtons();
}

void TF_Cgth::setButtons()
{
    // While any line exists, supplier and warehouse can't be changed and the supplier button is
    // hidden; an empty entry frees them again.
    const bool lines = !qThsp.isEmpty();
    entry->showLineButtons(lines);
    comCk->setEnabled(!lines);
    partner->box->setEnabled(!lines);
    partner->button->setVisible(!lines);
}

void TF_Cgth::openGridViewData(const QString &no)
{
    const BoundSql q = preturn::entryLines(no);
    qThsp.open(q.sql, q.params);
}

// 0 when the dataset is not open, so the save check sees no lines.
int TF_Cgth::operatorLineCount() const { return qThsp.isActive() ? qThsp.recordCount() : 0; }

QString TF_Cgth::ghsSn() const { return partner->code(); }

void TF_Cgth::updateBottomJe()
{
    setButtons();
    showPayable();
}

DocGoodsPicker *TF_Cgth::makePicker() { return new TF_Cgth_Add(this); }

bool TF_Cgth::pickRefused()
{
    // A disabled add button refuses silently; otherwise a supplier is required, because the picker
    // lists goods by the return's supplier.
    if (!btnAddOld->isEnabled()) return true;
    if (!tghs->text().trimmed().isEmpty()) return false;
    Msg::info(QStringLiteral("请选择供货商！"));
    return true;
}

void TF_Cgth::goodsPicked(const QString &)
{
    openGridViewData(docNo());
    updateBottomJe();
}

void TF_Cgth::btnModiClick()
{
    // No target means no current line; after the modal editor the grid is reopened at the same
    // row.
    const auto t = entryLineTarget(qThsp);
    if (!t) return;
    TF_Cgth_Sele dlg(*t, this);
    dlg.showModal();
    reloadEntryAt(qThsp, t->rowId);
    updateBottomJe();
}

void TF_Cgth::btnDelClick() { entry->deleteCurrentLine(); }

// saveRefusal, askBeforeSave and writeDocument all fill the header the same way through
// fillEntryHead.
QString TF_Cgth::saveRefusal()
{
    preturn::ReturnHeader h;
    fillEntryHead(*this, h);
    return preturn::saveRefusal(h, operatorLineCount());
}

bool TF_Cgth::askBeforeSave(bool, Prompter &ask)
{
    preturn::ReturnHeader h;
    fillEntryHead(*this, h);
    // The stock check may question the user through ask, and a false result stops the save.
    return preturn::stockAllows(h.docNo, h.ckSn, ask);
}

QString TF_Cgth::saveQuestion(bool audit) const
{
    return audit ? QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“进退货查询”功能中取消审核！")
                 : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的退货单，可以在“待审核\r\n\r\n退货单”面板中，进行修改及审核操作！");
}

DocForm::Written TF_Cgth::writeDocument()
{
    preturn::ReturnHeader h;
    fillEntryHead(*this, h);
    // Blank amount fields are written as 0.
    h.payable = numberOf(tyfje);
    h.paid = numberOf(tsfje);
    h.account = header->account();
    h.note = tnote->text();
    h.invoiceNo = tfpno->text();
    h.invoiceAmount = numberOf(tfpje);
    // receiptNo carries the receipt returned whole, or is empty for an ordinary return.
    h.receiptNo = zdthDjh;
    Written w;
    // saveReturn returns the saved number and fills in the header id.
    w.no = preturn::saveReturn(h, &w.headerId);
    // The hand-off ends with the save, so the next showing starts a new return.
    zdthDjh.clear();
    m_wholeLoaded.clear();
    return w;
}

void TF_Cgth::FormClose()
{
    // Closing drops the hand-off and the lines, so a later showing starts over.
    zdthDjh.clear();
    m_wholeLoaded.clear();
    qThsp.close();
}

// ---------------------------------------------------------------- whole return from the purchase query

void TF_Cgth::btnZdthClick()
{
    if (!btnZdth->isEnabled()) return;
    // A whole return needs an empty entry, a supplier, a warehouse and a handler, and the purchase
    // query must not already be open.
    if (!qThsp.isEmpty()) return Msg::info(QStringLiteral("请先保存本次的退货单据！"));
    if (tghs->text().trimmed().isEmpty()) return Msg::info(QStringLiteral("请选择供货商！"));
    if (comCk->count() == 0) return Msg::info(QStringLiteral("请选择仓库！"));
    if (comUser->count() == 0) return Msg::info(QStringLiteral("请选择经办人！"));
    if (TF_Jthcx::isShowing())
        return Msg::info(QStringLiteral("“进退货查询”已经打开，请先关闭“采购退货”窗口再选择退货单据！"));
    // pickWholeReturn gives the chosen receipt number, or nothing when no receipt is chosen.
    const auto receiptNo = TF_Jthcx::pickWholeReturn(this);
    if (!receiptNo) return;
    // The receipt's lines with their batches under this return's number,
    // dated today, with the receipt's header and invoice.
    zdthDjh = *receiptNo;
    loadWholeReturn();
    // Invoice number and amount are copied only from the receipt row with j_status=1, and only
    // into fields that exist.
    const ResultSet r = openSelect(QStringLiteral("select j_fpno,j_fpje from jxc_jhd where gl_djh=? and j_status=1"), {zdthDjh});
    if (!r.isEmpty()) {
        if (tfpno) tfpno->setText(r.text(0, 0));
        if (tfpje) tfpje->setText(amountText(r.num(0, 1)));
    }
}
