/*
 * Builds and drives the sales order form on the document-form kit. It has an entry tab, a pending
 * tab and an audited-order query tab. The entry tab aliases the kit's header, partner and
 * entry-bar widgets into named members. The kit calls the overrides: openGridViewData reloads
 * qLsxssp for a number. updateBottomJe then sets the line buttons, the warehouse lock and the
 * payable total. Grid edits, barcode scans, pending-line edits, audit cancel and voiding all go
 * through sorder functions, and saving goes through saveRefusal, saveQuestion and writeDocument.
 */
#include "sales/tf_spdd.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/prompter.h"
#include "base/text_safe.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "engine/balances.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "sales/orders.h"
#include "sales/tf_spdd_add.h"
#include "sales/tf_spdd_sele.h"
#include "ui/data_grid.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/doc_form/entry_head.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/header_fields.h"
#include "ui/doc_form/order_query_tab.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/doc_form/pending_tab.h"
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
#include <QTabWidget>
#include <QVBoxLayout>

// Global pointer to the kept form; it starts null.
TF_Spdd *F_Spdd = nullptr;

namespace {

// The entry grid: price, discount, quantity, tax and tax-inclusive price
// edited in place (sorder::setChange).
const LineColumn kCols[] = {
    {"g_sn", "商品编号", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_name", "商品名称", 150, LineVis::Always, LineFmt::Text, nullptr, false},
    {"dw_name", "单位", 50, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gg_name", "规格型号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"color_name", "注册证号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"ls_lsj", "零售价", 70, LineVis::Sj, LineFmt::Amount, nullptr, false},
    {"ls_dj", "单价", 70, LineVis::Sj, LineFmt::Amount, "dj", false},
    {"ls_dzl", "折扣", 55, LineVis::Discount, LineFmt::Rate, "dzl", false},
    {"dj", "折后价", 70, LineVis::Discount, LineFmt::Amount, nullptr, false},
    {"ls_sl", "订单数量", 70, LineVis::Always, LineFmt::Qty, "sl", true},
    {"ls_je", "金额", 80, LineVis::Tax, LineFmt::Amount, nullptr, true},
    {"ls_tax", "税率", 55, LineVis::Tax, LineFmt::Rate, "tax", false},
    {"ls_taxdj", "含税单价", 75, LineVis::Tax, LineFmt::Amount, "taxdj", false},
    {"ls_taxje", "税额", 70, LineVis::Tax, LineFmt::Amount, nullptr, true},
    {"ls_zje", "总金额", 85, LineVis::Sj, LineFmt::Amount, nullptr, true},
    {"t_ph", "产品批号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_scrq", "生产日期", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_yxq", "有效期至", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_mjph", "灭菌批号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"ls_bz", "备注", 100, LineVis::Always, LineFmt::Text, nullptr, false},
};

// True when csCgyh is "1" and the login role is not kAdminRole. The header's warehousesBound and
// both tabs' ownWarehouses hooks share this one test, re-read at each call.
bool ownWarehouses() { return csCgyh == QLatin1String("1") && roleSn != kAdminRole; }

// The grid edits' answer: the lowest discount's notice shown with 1 stored.
QString editAnswer(const QString &msg, bool written)
{
    // A written edit shows msg as information, if there is one, and returns empty; an unwritten
    // edit returns msg itself. For example, written with "X" shows X and returns "", while
    // unwritten returns "X".
    if (written && !msg.isEmpty()) Msg::info(msg);
    return written ? QString() : msg;
}

} // namespace

// The kind comes from sorder::kPrefix. Both tabs are created before buildTabs sets their hooks,
// and the captions come last.
TF_Spdd::TF_Spdd(QWidget *parent) : DocForm(*docKind(sorder::kPrefix), parent)
{
    layOutFrame("F_Spdd", 1100, 680);
    jsn->setObjectName(QStringLiteral("gldjh"));
    pendingTab = addPendingTab();
    queryTab = addOrderQueryTab();
    buildEntryTab();
    buildTabs();
    setTabCaptions(QStringLiteral("销售订单"), QStringLiteral("待审核销售单"), QStringLiteral("商品销售查询"));
    // The form's caption is the sales one (the menu names it 销售订单).
    setWindowTitle(QStringLiteral("商品销售"));
}

void TF_Spdd::buildEntryTab()
{
    auto *lay = new QVBoxLayout(cxTab1);
    HeaderSpec spec = headerSpecOf(kind());
    // The kind's header spec, without the invoice and freight fields.
    spec.invoice = false;
    spec.freight = false;
    spec.phraseKey = nullptr; // the note is typed
    header = new DocHeaderFields(cxTab1, spec);
    // A lambda, so csCgyh and roleSn are read whenever the header asks, not once at build time.
    header->warehousesBound = [] { return ownWarehouses(); };
    // The header's widgets are aliased into the members declared in the header, so the rest of the
    // form reaches them by those names.
    comCk = header->comCk;
    comUser = header->comUser;
    comJsfs = header->comJsfs;
    comYhzh = header->comYhzh;
    tyfje = header->tyfje;
    tssje = header->tsfje;
    tnote = header->tnote;
    tsn2 = header->tsn2;
    tkh = partner->box;
    RzPanelKh = partner->panel;

    auto *head = new QGridLayout;
    auto label = [this](const QString &t) { return new QLabel(t, cxTab1); };
    head->addWidget(label(QStringLiteral("客        户：")), 0, 0);
    head->addLayout(fieldPair(tkh, partner->button), 0, 1);
    head->addWidget(label(QStringLiteral("单号")), 0, 2);
    head->addWidget(jsn, 0, 3);
    head->addWidget(label(QStringLiteral("开单日期：")), 0, 4);
    head->addWidget(dateEdit, 0, 5);
    head->addWidget(label(QStringLiteral("出货仓库：")), 1, 0);
    head->addWidget(comCk, 1, 1);
    lay->addLayout(head);

    // Each in-place edit goes to sorder::setChange with the line id, the column key, the typed
    // text and the current number. editAnswer turns the result into the grid's answer.
    cxGridView = makeEntryGrid(qLsxssp, kCols, int(std::size(kCols)), salesLineVisibility(),
                               [this](qint64 id, const QString &key, const QString &typed) {
                                   bool written = false;
                                   const QString msg = sorder::setChange(id, key, typed, &written, {docNo()});
                                   return editAnswer(msg, written);
                               });

    EntryBarSpec es;
    es.addOldCaption = "商品添加(F2)";
    es.addNewCaption = nullptr;
    es.importCaption = "从Excel导入商品销售单(&E)";
    es.importForm = "TF_Spdd_Import";
    es.exportCaption = "导出商品销售单到Excel(&X)";
    es.entryModule = "xsgl";
    es.entryRight = 18;
    es.cutAtFullWidthComma = true;
    makeEntryBar(cxGridView, qLsxssp, es, lay);
    // A scanned code is resolved against the current number, date, warehouse key and customer
    // code. noDuplicates is passed through, and any question is asked through a message-box
    // prompter.
    entry->scanRule = [this](const QString &code, bool noDuplicates) {
        Msg::BoxPrompter ask;
        const sorder::ScanContext c{docNo(), docDate(), comCk->currentKey(), partner->code(), noDuplicates};
        return sorder::scanBarcode(c, code, ask);
    };
    // The entry bar's widgets are aliased into named members, like the header's.
    RzGroupBox_Btns = entry->RzGroupBox_Btns;
    RzPanel_Tm = entry->RzPanel_Tm;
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
    bottom->addWidget(comJsfs, 0, 4);
    bottom->addWidget(label(QStringLiteral("经办人：")), 0, 5);
    bottom->addLayout(fieldPair(comUser, header->btnUser), 0, 6);
    bottom->addWidget(label(QStringLiteral("备         注：")), 1, 0);
    bottom->addWidget(tnote, 1, 1, 1, 3);
    bottom->addWidget(header->lsn2, 1, 4);
    bottom->addWidget(tsn2, 1, 5, 1, 2);
    lay->addLayout(bottom);
    // The bank account panel is added only when the header created it.
    if (header->RzPanel_Yhzh) lay->addWidget(header->RzPanel_Yhzh);
    btnCancel = addSaveRow(lay);
    // A double click on a line opens the same line editor as the modify button.
    connect(cxGridView, &DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
}

void TF_Spdd::buildTabs()
{
    // The pending tab's date edit opens the form named TF_Spdd_Modi.
    pendingTab->setDateForm(QStringLiteral("TF_Spdd_Modi"));
    pendingTab->setAuditOneQuestion(QStringLiteral("您确定审核选中的单据吗？"));
    // Orders have no list prints.
    pendingTab->btn_Prin->hide();
    pendingTab->btn_Lxdy->hide();
    queryTab->setCaptions(QStringLiteral("销售数量"), QStringLiteral("收货仓库："));
    DocTabHooks h;
    // The hooks route the tabs' work into sorder and into this form's editors.
    h.keepPaid = [] { return sorder::keepPaid(); };
    h.ownWarehouses = [] { return ownWarehouses(); };
    // Pending-line edits pass the pending order's own number with true as the second field, unlike
    // the entry grid, which passes only docNo().
    h.editLine = [](qint64 lineId, const QString &key, const QString &typed, const QString &no) {
        bool written = false;
        const QString msg = sorder::setChange(lineId, key, typed, &written, {no, true});
        return editAnswer(msg, written);
    };
    // Adding lines and modifying one line of a pending order reuse this form's picker and line
    // editor.
    h.addLines = [this](const PendingDoc &d) { return addPendingGoods(d); };
    h.modifyLine = [this](const PendingDoc &d, qint64 lineId, const QString &gSn) { return modifyPendingLine(d, lineId, gSn); };
    setDocTabHooks(h);
    OrderQueryHooks q;
    // The query tab's audit cancel and void go straight to sorder; its preview shows the stored
    // order through previewStored.
    q.unCheck = [](const QString &no) { return sorder::unCheck(no); };
    q.setVoid = [](const QString &no, bool isVoid) { sorder::setVoid(no, isVoid); };
    q.preview = [this](const QString &no) { previewStored(no); };
    q.ownWarehouses = [] { return ownWarehouses(); };
    queryTab->setHooks(q);
}

void TF_Spdd::FormActivate()
{
    // Each activation re-enables saving and clears tsn2. Lists, visibility and rights are then
    // refreshed before the tabs activate.
    btnOK->setEnabled(true);
    tsn2->clear();
    header->fillLists();
    header->applyVisibility(showSj);
    partner->applyRights();
    partner->search();
    initTab();
    entry->applyRights();
    activateDocTabs();
    // Line columns follow the current sales visibility. ls_lsj also needs csLsj true and showSj.
    applyLineVisibility(cxGridView, kCols, int(std::size(kCols)), salesLineVisibility());
    cxGridView->setColumnVisible(QStringLiteral("ls_lsj"), isTrue(csLsj) && showSj);
}

void TF_Spdd::FormClose()
{
    // Closes every dataset the form opened, including the data module's shared Q_GoodsPrin.
    qLsxssp.close();
    pendingTab->qShdj.close();
    pendingTab->qShsp.close();
    queryTab->qCgd.close();
    queryTab->qCgsp.close();
    queryTab->qCgsp2.close();
    dataModule()->Q_GoodsPrin.close();
}

// The line count given to saveRefusal is the number of rows in qLsxssp.
int TF_Spdd::operatorLineCount() const { return qLsxssp.recordCount(); }

void TF_Spdd::openGridViewData(const QString &no)
{
    // Opens the kind's entry-line query for the number, then refreshes buttons and totals from the
    // rows returned.
    const BoundSql q = docs::entryLines(kind(), no);
    qLsxssp.open(q.sql, q.params);
    updateBottomJe();
}

void TF_Spdd::updateBottomJe()
{
    const bool lines = !qLsxssp.isEmpty();
    entry->showLineButtons(lines);
    // The warehouse of an order cannot change once it has lines.
    comCk->setEnabled(!lines);
    // With no lines, the customer can be changed again. With lines, the customer controls are left
    // as they are, not disabled here.
    if (!lines) {
        tkh->setEnabled(true);
        partner->button->setEnabled(true);
    }
    // Refreshes the payable amount after every reload.
    showPayable();
}

// Each call makes a new TF_Spdd_Add parented to this form.
DocGoodsPicker *TF_Spdd::makePicker() { return new TF_Spdd_Add(this); }

void TF_Spdd::goodsPicked(const QString &no)
{
    // After the picker, the lines are reloaded for the current number. A non-empty no moves focus
    // to the handler combo.
    openGridViewData(docNo());
    if (!no.isEmpty()) comUser->setFocus();
}

void TF_Spdd::btnModiClick()
{
    // Nothing opens without a target row. After the editor closes, the grid reloads on the same
    // row id, whether or not the editor wrote.
    const auto t = entryLineTarget(qLsxssp);
    if (!t) return;
    TF_Spdd_Sele dlg(*t, this);
    dlg.showModal();
    reloadEntryAt(qLsxssp, t->rowId);
}

bool TF_Spdd::modifyPendingLine(const PendingDoc &d, qint64 lineId, const QString &gSn)
{
    // Returns the editor's written flag to the pending tab's modifyLine hook.
    LineTarget t = pendingLineTarget(d, lineId, gSn);
    TF_Spdd_Sele dlg(t, this);
    dlg.showModal();
    return dlg.written();
}

QString TF_Spdd::saveRefusal()
{
    // Fills the order header from the entry fields. sorder::saveRefusal judges it together with
    // the line count, and a non-empty string is the refusal.
    sorder::OrderHeader h;
    fillEntryHead(*this, h);
    return sorder::saveRefusal(h, operatorLineCount());
}

QString TF_Spdd::saveQuestion(bool audit) const { return sorder::saveConfirmation(audit); }

DocForm::Written TF_Spdd::writeDocument()
{
    // On top of the common head, the header's payable, paid, settlement index, account, note and
    // origNo are filled in. saveOrder returns the number, writes the header id into w.headerId and
    // audits when auditOnSave is set.
    sorder::OrderHeader h;
    fillEntryHead(*this, h);
    h.payable = header->payable();
    h.paid = header->paid();
    h.settle = header->settleIndex();
    h.account = header->account();
    h.note = header->note();
    h.origNo = header->origNo();
    Written w;
    w.no = sorder::saveOrder(h, auditOnSave(), &w.headerId);
    return w;
}

// Printing after a save follows csDjzddy.
bool TF_Spdd::printOnSave() const { return isTrue(csDjzddy); }

