/*
 * The sales return entry form, on the DocForm kit. FormActivate either loads a whole return, when
 * zdthDjh names a sale, or starts a fresh return. loadWholeReturn copies the sale's lines only
 * once per hand-off, tracked by m_wholeLoaded. updateBottomJe recomputes the payable and paid
 * amounts after the lines are read and locks the customer and warehouse while lines exist.
 * writeDocument saves with the sale number and then clears both whole-return fields. F7 or
 * btnZdthClick chooses a sale through TF_Xsdjcx.
 */
#include "sales/tf_xsth.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/refusal.h"
#include "base/text_safe.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "engine/balances.h"
#include "printing/report.h"
#include "sales/sales_returns.h"
#include "sales/tf_xsdjcx.h"
#include "sales/tf_xsth_add.h"
#include "sales/tf_xsth_sele.h"
#include "ui/data_grid.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/doc_form/entry_head.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/header_fields.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/query_tab.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"
#include "ui/doc_form/field_pair.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Xsth *F_Xsth = nullptr;

namespace {
// The return changes the kind's default header: it has no settle field, uses pay-back captions and
// the "xsth" phrase key, and omits the original-number field.
HeaderSpec returnSpec(const DocKind &k)
{
    HeaderSpec s = headerSpecOf(k);
    s.settle = "";
    s.payableCaption = "应付金额：";
    s.paidCaption = "实付金额：";
    s.accountCaption = "同时选择付款账户：";
    s.phraseKey = "xsth";
    s.origNo = false;
    return s;
}
} // namespace

// layOutFrame must run before the tabs are built, because buildEntryTab lays widgets into cxTab1
// and uses jsn and dateEdit. When a customer is taken, focus moves to the warehouse.
TF_Xsth::TF_Xsth(QWidget *parent) : DocForm(sreturn::kind(), parent)
{
    layOutFrame("F_Xsth", 1100, 700);
    jsn->setObjectName(QStringLiteral("gldjh"));
    buildEntryTab();
    buildTabs();
    partner->taken = [this] { comCk->setFocus(); };
    setTabCaptions(QStringLiteral("销售退货"), QStringLiteral("待审核退货单"), QStringLiteral("退货查询"));
}

void TF_Xsth::buildEntryTab()
{
    auto *lay = new QVBoxLayout(cxTab1);
    header = new DocHeaderFields(cxTab1, returnSpec(kind()));
    comCk = header->comCk;
    comUser = header->comUser;
    comYhzh = header->comYhzh;
    tyfje = header->tyfje;
    tssje = header->tsfje;
    tnote = header->tnote;
    tfpno = header->tfpno;
    tfpje = header->tfpje;
    tkh = partner->box;
    auto *head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("客户："), cxTab1), 0, 0);
    head->addLayout(fieldPair(tkh, partner->button), 0, 1);
    head->addWidget(new QLabel(QStringLiteral("单号："), cxTab1), 0, 2);
    head->addWidget(jsn, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("退货日期："), cxTab1), 0, 4);
    head->addWidget(dateEdit, 0, 5);
    head->addWidget(new QLabel(QStringLiteral("收货仓库："), cxTab1), 1, 0);
    head->addWidget(comCk, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("经办人："), cxTab1), 1, 2);
    head->addLayout(fieldPair(comUser, header->btnUser), 1, 3);
    lay->addLayout(head);

    cxGridView = makeEntryGrid(qXsth);

    EntryBarSpec spec;
    spec.addOldCaption = "添加商品(F2)";
    spec.addNewCaption = nullptr;
    spec.entryModule = "xsgl";
    spec.entryRight = 4;
    makeEntryBar(cxGridView, qXsth, spec, lay);
    // A scanned code is checked against the current number, date, warehouse key and customer code.
    // noDuplicates is passed through from the entry bar.
    entry->scanRule = [this](const QString &code, bool noDuplicates) {
        return sreturn::scanBarcode({docNo(), docDate(), comCk->currentKey(), khSn(), noDuplicates}, code);
    };
    // "整单退货(F7)" stays hidden: F7 acts while lines may be added.
    btnZdth = entry->addButton("btnZdth", QStringLiteral("整单退货(F7)"));
    btnZdth->hide();
    // The button stays hidden, but its click is still wired to btnZdthClick.
    connect(btnZdth, &QPushButton::clicked, this, &TF_Xsth::btnZdthClick);
    btnAddOld = entry->btnAddOld;
    btnModi = entry->btnModi;
    btnDel = entry->btnDel;
    btnPrin = entry->btnPrin;
    tSptm = entry->tSptm;

    auto *bottom = new QGridLayout;
    bottom->addWidget(header->lYfje, 0, 0);
    bottom->addWidget(tyfje, 0, 1);
    bottom->addWidget(header->lSfje, 0, 2);
    bottom->addWidget(tssje, 0, 3);
    bottom->addWidget(new QLabel(QStringLiteral("备注："), cxTab1), 1, 0);
    bottom->addLayout(fieldPair(tnote, header->btnNote), 1, 1, 1, 3);
    bottom->addWidget(header->lFp, 2, 0);
    bottom->addWidget(tfpno, 2, 1);
    bottom->addWidget(header->lFpje, 2, 2);
    bottom->addWidget(tfpje, 2, 3);
    lay->addLayout(bottom);
    // The account panel is added only when the header spec created it.
    if (header->RzPanel_Yhzh) lay->addWidget(header->RzPanel_Yhzh);
    btnCancel = addSaveRow(lay);
}

void TF_Xsth::buildTabs()
{
    pendingTab = addPendingTab();
    pendingTab->setNotice(QStringLiteral("说明：“待审核”的退货单不会使库存变化，不影响帐务，且允许修改。“已审核”的单据会影响帐务，且不允许修改。"));
    pendingTab->setDateForm(QStringLiteral("TF_ModiDateXs"));
    pendingTab->btn_Date->setText(QStringLiteral("更改"));
    queryTab = addQueryTab();
    queryTab->btn_UnChkAll->hide(); // one return at a time
    // The key finds the customer or the return's number.
    queryTab->setDocumentsKeyCaption(QStringLiteral("客户/单据号："));
    queryTab->setCancelViewRefusal(QStringLiteral("批量取消只能在单据表进行！\r\n\r\n（如需取消审核某个单据，请按右键！）"));
    DocTabHooks h;
    h.deletePending = [](qint64 id) { return sreturn::deletePending(id); };
    h.deleteLine = [](qint64 id, qint64 lineId) { return sreturn::deletePendingLine(id, lineId); };
    h.updateTotals = [](qint64 id) { sreturn::updatePendingTotals(id); };
    // Operators are limited to their own warehouses only when csCgyh is "1" and the role is not
    // the admin role.
    h.ownWarehouses = [] { return csCgyh == QLatin1String("1") && roleSn != kAdminRole; };
    h.querySql = [](docs::QueryView view, const docs::DocFilter &f, Params &ps) { return sreturn::querySql(view, f, ps); };
    h.addLines = [this](const PendingDoc &d) { return addPendingGoods(d); };
    // A line's price, quantity, tax or discount typed in the grid is spread
    // and priced as the line editor's.
    h.editLine = [this](qint64 lineId, const QString &key, const QString &typed, const QString &no) {
        return sreturn::editRow(false, lineId, key, typed, pendingTab->current().partner, no);
    };
    h.modifyLine = [this](const PendingDoc &d, qint64 lineId, const QString &gSn) {
        LineTarget t = pendingLineTarget(d, lineId, gSn);
        TF_Xsth_Sele dlg(t, this);
        return dlg.showModal() == QDialog::Accepted;
    };
    setDocTabHooks(h);
}

// ---------------------------------------------------------------- entry

void TF_Xsth::FormActivate()
{
    // During batch printing, activation leaves the form as it is, so the document being printed is
    // not reset.
    if (batchPrinting()) return;
    btnOK->setEnabled(true);
    showTab(0);
    header->fillLists();
    partner->search();
    if (!zdthDjh.isEmpty())
        loadWholeReturn();
    else
        initTab();
    entry->applyRights();
    partner->applyRights();
    activateDocTabs();
    const QDate today = sysToday();
    // The query period starts on the first day of the previous month. For example, any day in
    // March gives February 1.
    queryTab->tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    applyLineVisibility(cxGridView, entryColumns(kind()), kindLineVisibility(kind()));
    header->applyVisibility(showSj);
}

// A fresh return is dated today.
QDate TF_Xsth::newEntryDate() const { return sysToday(); }

// The header is reset, and the date and provisional number are set, before the sale is looked up.
// If the sale is not found, the form falls back to a fresh return and the whole-return state is
// cleared.
void TF_Xsth::loadWholeReturn()
{
    showTab(0);
    header->reset();
    setDocDate(sysToday());
    docDateText = docDate();
    setDocNo(sreturn::provisionalNo(docDate()));
    const sreturn::WholeSource s = sreturn::wholeSource(zdthDjh);
    if (!s.found) {
        zdthDjh.clear();
        initTab();
        return;
    }
    partner->setPartner(s.khSn, s.khName);
    comCk->selectKey(s.ckSn);
    comUser->selectKey(s.uSn);
    tnote->setText(s.note);
    // Copied once per hand-off: the sale's amounts stand until the first
    // change of a line.
    if (m_wholeLoaded != zdthDjh) {
        try {
            // copyWholeReturn returns the number the copied lines were written under, and it
            // replaces the provisional one.
            setDocNo(sreturn::copyWholeReturn(zdthDjh, docNo(), docDate()));
        } catch (const Refusal &r) {
            // Returned meanwhile by another workstation.
            Msg::refused(r);
            zdthDjh.clear();
            initTab();
            return;
        }
        m_wholeLoaded = zdthDjh;
    }
    openGridViewData(docNo());
    // These are set after openGridViewData, so they override the amounts that updateBottomJe just
    // computed from the lines.
    header->setPayable(s.payable);
    header->setPaid(s.paid);
}

QString TF_Xsth::khSn() const { return partner->code(); }

// Returns 0 when qXsth is not open.
int TF_Xsth::operatorLineCount() const { return qXsth.isActive() ? qXsth.recordCount() : 0; }

void TF_Xsth::openGridViewData(const QString &no)
{
    const BoundSql q = sreturn::entryLines(no);
    qXsth.open(q.sql, q.params);
    updateBottomJe();
}

// Once lines exist, the customer and warehouse are locked, because the lines were priced and
// stocked for them. The partner button is hidden throughout a whole return.
void TF_Xsth::updateBottomJe()
{
    const bool lines = !qXsth.isEmpty();
    entry->showLineButtons(lines);
    comCk->setEnabled(!lines);
    tkh->setEnabled(!lines);
    partner->button->setEnabled(!lines);
    partner->button->setVisible(zdthDjh.isEmpty());
    showPayable();
    // A sale's discount line comes back with the goods the lines hold.
    if (header && lines) {
        const double pay = sreturn::payable(docNo());
        header->setPayable(pay);
        // With csXsje "0", paid always equals payable. Otherwise paid changes here only during the
        // whole return that was copied. In every other case it keeps what was typed.
        if (csXsje == QLatin1String("0")) header->setPaid(pay);
        // A whole return pays back what the sale was paid for the lines it keeps.
        else if (!m_wholeLoaded.isEmpty() && m_wholeLoaded == zdthDjh)
            header->setPaid(sreturn::wholePaid(sreturn::wholeSource(zdthDjh), pay));
    }
}

DocGoodsPicker *TF_Xsth::makePicker() { return new TF_Xsth_Add(this); }

// Returns true to refuse the picker. The add button and warehouse are checked first, and only then
// is an empty customer reported.
bool TF_Xsth::pickRefused()
{
    if (!btnAddOld->isEnabled() || warehouseMissing()) return true;
    if (!tkh->text().trimmed().isEmpty()) return false;
    Msg::info(sreturn::kSaveNoCustomer);
    return true;
}

void TF_Xsth::btnModiClick()
{
    // If no line is targeted, nothing opens. After the editor closes, the grid is reread at that
    // row whatever the dialog returned.
    const auto t = entryLineTarget(qXsth);
    if (!t) return;
    TF_Xsth_Sele dlg(*t, this);
    dlg.showModal();
    reloadEntryAt(qXsth, t->rowId);
}

void TF_Xsth::btnZdthClick()
{
    // The checks run in order: add disabled (silent), no warehouse, unsaved lines, no customer,
    // and a query already showing. The first failure stops the call.
    if (!btnAddOld->isEnabled()) return;
    if (comCk->count() == 0) {
        Msg::info(QStringLiteral("请添加仓库信息！"));
        return;
    }
    if (!qXsth.isEmpty()) {
        Msg::info(QStringLiteral("请先保存本次的退货单据！"));
        return;
    }
    if (tkh->text().trimmed().isEmpty()) {
        Msg::info(sreturn::kSaveNoCustomer);
        return;
    }
    if (TF_Xsdjcx::isShowing()) {
        Msg::info(QStringLiteral("“销售单据查询”已经打开，请先关闭“顾客退货”窗口再选择退货单据！"));
        return;
    }
    // The sales document query gives back the sale chosen; its lines are
    // copied here (with their batches) and the sale keeps its number on the
    // form until the save marks it returned whole.
    const auto sale = TF_Xsdjcx::pickWholeReturn(this);
    // Closing the query without choosing leaves the form unchanged.
    if (!sale) return;
    zdthDjh = *sale;
    loadWholeReturn();
}

QString TF_Xsth::saveRefusal()
{
    sreturn::ReturnHeader h;
    fillEntryHead(*this, h);
    return sreturn::saveRefusal(h, operatorLineCount());
}

QString TF_Xsth::saveQuestion(bool) const { return sreturn::saveConfirmation(); }

// saleNo is empty for an ordinary return. The whole-return fields are cleared only after
// saveReturn returns, so the next activation starts a fresh return.
DocForm::Written TF_Xsth::writeDocument()
{
    sreturn::ReturnHeader h;
    fillEntryHead(*this, h);
    h.payable = header->payable();
    h.paid = header->paid();
    h.account = header->account();
    h.note = header->note();
    h.invoiceNo = header->invoiceNo();
    h.invoiceAmount = header->invoiceAmount();
    h.saleNo = zdthDjh;
    Written w;
    w.no = sreturn::saveReturn(h, &w.headerId);
    zdthDjh.clear();
    m_wholeLoaded.clear();
    return w;
}

// Clearing the whole-return state keeps a reopened form from resuming the sale.
void TF_Xsth::FormClose()
{
    zdthDjh.clear();
    m_wholeLoaded.clear();
    qXsth.close();
}

void TF_Xsth::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // The partner panel gets keys first. F7 is then consumed, so the base handler does not also
    // act on it.
    if (partner->keyDown(key)) return;
    if (key == Qt::Key_F7) {
        key = 0;
        btnZdthClick();
        return;
    }
    DocForm::FormKeyDown(key, shift);
}

void TF_Xsth::f2OnPendingTab() { btnAddOldClick(); }

