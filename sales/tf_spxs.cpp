/*
 * Runs the sales document form: an entry tab with the customer, header fields and a whole-document
 * discount over the line dataset qLsxssp, then a pending tab and a query tab whose hooks send
 * deletes, totals, line edits, adds and line changes to the sale:: rules. Every change to the
 * lines reopens qLsxssp through openGridViewData, and updateBottomJe then locks or frees the
 * warehouse and refreshes the payable amount. Gift lines, marked "(赠品)" in t_zp, are edited in
 * TF_Spxs_Sele2, and other lines in TF_Spxs_Sele with the applicable whole discount. A save runs
 * saveRefusal, then askBeforeSave (stock and expiry, then prepayment), and then writeDocument,
 * which carries askBeforeSave's expired-batch answer into sale::saveSale.
 */
#include "sales/tf_spxs.h"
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
#include "sales/sales_docs.h"
#include "sales/tf_spxs_add.h"
#include "sales/tf_spxs_add2.h"
#include "sales/tf_spxs_sele2.h"
#include "sales/tf_spxs_sele.h"
#include "ui/data_grid.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/doc_form/entry_head.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/header_fields.h"
#include "ui/doc_form/line_import.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/query_tab.h"
#include "ui/form_registry.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"
#include "ui/doc_form/field_pair.h"

#include <QApplication>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The form instance reached through the header's extern; it is null until something assigns it.
TF_Spxs *F_Spxs = nullptr;

namespace {

// The entry grid: price, quantity, tax, tax-inclusive price and discount
// edited in place (sales::setChange).
const LineColumn kCols[] = {
    {"g_sn", "商品编号", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_name", "商品名称", 150, LineVis::Always, LineFmt::Text, nullptr, false},
    {"dw_name", "单位", 50, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gg_name", "规格型号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"ls_lsj", "零售价", 70, LineVis::Always, LineFmt::Amount, nullptr, false},
    {"ls_dj", "单价", 70, LineVis::Sj, LineFmt::Amount, "dj", false},
    {"ls_sl", "数量", 60, LineVis::Always, LineFmt::Qty, "sl", true},
    {"ls_tax", "税率%", 55, LineVis::Tax, LineFmt::Rate, "tax", false},
    {"ls_taxdj", "含税单价", 75, LineVis::Tax, LineFmt::Amount, "taxdj", false},
    {"ls_dzl", "折扣", 55, LineVis::Discount, LineFmt::Rate, "dzl", false},
    {"dj", "折后价", 70, LineVis::Discount, LineFmt::Amount, nullptr, false},
    {"ls_je", "金额", 80, LineVis::Tax, LineFmt::Amount, nullptr, true},
    {"ls_taxje", "税额", 70, LineVis::Tax, LineFmt::Amount, nullptr, true},
    {"ls_zje", "总金额", 85, LineVis::Sj, LineFmt::Amount, nullptr, true},
    {"t_ph", "产品批号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_scrq", "生产日期", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_yxq", "有效期至", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_mjph", "灭菌批号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gl_djh2", "订单编号", 110, LineVis::Order, LineFmt::Text, nullptr, false},
    {"t_jhrq", "交货日期", 80, LineVis::Acceptance, LineFmt::Text, nullptr, false},
    {"t_zlzk", "质量状况", 70, LineVis::Acceptance, LineFmt::Text, nullptr, false},
    {"t_ysjl", "验收结论", 70, LineVis::Acceptance, LineFmt::Text, nullptr, false},
    {"t_ysr", "复核人员", 70, LineVis::Acceptance, LineFmt::Text, nullptr, false},
    {"t_ysrq", "验收日期", 80, LineVis::Acceptance, LineFmt::Text, nullptr, false},
    {"t_ccbg", "出厂检验报告", 90, LineVis::Acceptance, LineFmt::Text, nullptr, false},
    {"ls_bz", "备注", 100, LineVis::Always, LineFmt::Text, nullptr, false},
};

// When this is on, FormActivate gives the three tabs the check-out captions and shows the
// order-import button.
bool checkOut() { return sysParams.salesOrders; }

// One in-place edit of a sales line (entry grid, or the pending grid of
// `pendingNo`): a discount below the lowest is stored as 1 and said.
QString gridEdit(qint64 id, const QString &key, const QString &typed, const docs::LineOf &of)
{
    bool written = false;
    // sale::setChange reports through `written` whether it stored the edit. A stored edit that
    // carries a message, such as a discount below the lowest being stored as 1, only shows that
    // message, and the grid gets an empty refusal. An edit that was not stored returns its message
    // as the refusal.
    const QString msg = sale::setChange(id, key, typed, &written, of);
    if (written && !msg.isEmpty()) Msg::info(msg);
    return written ? QString() : msg;
}

// The whole-document discount stored on a pending sale.
double storedDiscount(qint64 headerId)
{
    const QString v = queryScalar(QStringLiteral("select ls_dzl from jxc_lsxsd where id=?"), {headerId});
    // A value that does not parse falls back to 1, and zero or a negative value also becomes 1.
    // For example, 0.85 stays 0.85, while 0 and -0.5 both give 1.
    const double d = strToFloatDef(v, 1);
    return d > 0 ? d : 1;
}

} // namespace

TF_Spxs::TF_Spxs(QWidget *parent) : DocForm(*docKind(sale::kPrefix), parent)
{
    layOutFrame("F_Spxs", 1100, 680);
    jsn->setObjectName(QStringLiteral("gldjh"));
    // The entry tab goes first because it sets up header and partner, and the hooks and
    // FormActivate use both.
    buildEntryTab();
    buildTabs();
    // These are only the default captions; FormActivate resets them on each activation according
    // to checkOut().
    setTabCaptions(QStringLiteral("商品销售"), QStringLiteral("待审核销售单"), QStringLiteral("商品销售查询"));
}

void TF_Spxs::buildEntryTab()
{
    auto *lay = new QVBoxLayout(cxTab1);
    HeaderSpec spec = headerSpecOf(kind());
    // Turns on the freight and packing fields that the fifth grid row lays out.
    spec.freight = true;
    header = new DocHeaderFields(cxTab1, spec);
    // Warehouses are limited only when csCgyh is "1" and the user is not in the admin role; the
    // pending-tab hook applies the same rule.
    header->warehousesBound = [] { return csCgyh == QLatin1String("1") && roleSn != kAdminRole; };
    // Aliases to the header's widgets, so the rest of the form and its saves use the form's own
    // field names.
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
    // Starts at 1, which means no whole-document discount.
    tdzl = new QLineEdit(QStringLiteral("1"), cxTab1);
    tdzl->setObjectName(QStringLiteral("tdzl"));
    tdzl->setMaximumWidth(70);
    // textEdited fires only on user typing, so setting the text in entryOpened does not re-apply
    // the discount to the lines.
    connect(tdzl, &QLineEdit::textEdited, this, &TF_Spxs::wholeDiscountTyped);

    auto *head = new QGridLayout;
    auto label = [this](const QString &t) { return new QLabel(t, cxTab1); };
    head->addWidget(label(QStringLiteral("客        户：")), 0, 0);
    head->addLayout(fieldPair(tkh, partner->button), 0, 1);
    head->addWidget(label(QStringLiteral("单据编号：")), 0, 2);
    head->addWidget(jsn, 0, 3);
    head->addWidget(label(QStringLiteral("开单日期：")), 0, 4);
    head->addWidget(dateEdit, 0, 5);
    head->addWidget(label(QStringLiteral("仓        库：")), 1, 0);
    head->addWidget(comCk, 1, 1);
    head->addWidget(label(QStringLiteral("经 办 人：")), 1, 2);
    head->addLayout(fieldPair(comUser, header->btnUser), 1, 3);
    head->addWidget(label(QStringLiteral("结算方式：")), 1, 4);
    head->addWidget(comJsfs, 1, 5);
    head->addWidget(header->lYfje, 2, 0);
    head->addWidget(tyfje, 2, 1);
    head->addWidget(header->lSfje, 2, 2);
    head->addWidget(tssje, 2, 3);
    auto *ld = label(QStringLiteral("整单折扣："));
    head->addWidget(ld, 2, 4);
    auto *dz = new QHBoxLayout;
    dz->addWidget(tdzl);
    dz->addWidget(label(QStringLiteral("使用整单折扣会忽略商品折扣")));
    head->addLayout(dz, 2, 5);
    head->addWidget(label(QStringLiteral("备        注：")), 3, 0);
    head->addLayout(fieldPair(tnote, header->btnNote), 3, 1, 1, 3);
    head->addWidget(header->lsn2, 3, 4);
    head->addWidget(tsn2, 3, 5);
    head->addWidget(header->lFp, 4, 0);
    head->addWidget(header->tfpno, 4, 1);
    head->addWidget(header->lFpje, 4, 2);
    head->addWidget(header->tfpje, 4, 3);
    auto *fr = new QHBoxLayout;
    fr->addWidget(header->lYf);
    fr->addWidget(header->tyf);
    fr->addWidget(header->lBzf);
    fr->addWidget(header->tbzf);
    head->addLayout(fr, 4, 4, 1, 2);
    lay->addLayout(head);
    // This bank-account panel exists only for some header specs.
    if (header->RzPanel_Yhzh) lay->addWidget(header->RzPanel_Yhzh);

    // The grid's in-place edits go through gridEdit against the current document number; the
    // pending hook passes its own number with the second flag set.
    cxGridView = makeEntryGrid(qLsxssp, kCols, int(std::size(kCols)), salesLineVisibility(),
                               [this](qint64 id, const QString &key, const QString &typed) { return gridEdit(id, key, typed, {docNo()}); });

    EntryBarSpec es;
    es.addOldCaption = "商品添加(F2)";
    es.addNewCaption = nullptr;
    es.importCaption = "从Excel导入商品销售单(&E)";
    es.importForm = "TF_Spxs_Import";
    es.exportCaption = "导出商品销售单到Excel(&X)";
    es.entryModule = "xsgl";
    es.entryRight = 1;
    makeEntryBar(cxGridView, qLsxssp, es, lay);
    btnZpAdd = entry->addButton("btnZpAdd", QStringLiteral("添加赠品"));
    connect(btnZpAdd, &QPushButton::clicked, this, &TF_Spxs::btnZpAddClick);
    btnCgdImport = entry->addButton("btnCgdImport", QStringLiteral("导入订单"));
    connect(btnCgdImport, &QPushButton::clicked, this, &TF_Spxs::importOrder);
    // The scan context is rebuilt from the header on every scan, so it always uses the currently
    // chosen warehouse, customer and handler.
    entry->scanRule = [this](const QString &code, bool noDuplicates) {
        Msg::BoxPrompter ask;
        sale::ScanContext c{docNo(), docDate(), comCk->currentKey(), customerSn(), comUser->currentText(), noDuplicates};
        return sale::scanBarcode(c, code, ask);
    };
    RzGroupBox_Btns = entry->RzGroupBox_Btns;
    RzPanel_Tm = entry->RzPanel_Tm;
    btnAddOld = entry->btnAddOld;
    btnModi = entry->btnModi;
    btnDel = entry->btnDel;
    btnPrin = entry->btnPrin;
    tSptm = entry->tSptm;

    btnCancel = addSaveRow(lay);
    // Double-clicking a row opens the same line editor as the modify button.
    connect(cxGridView, &DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
}

void TF_Spxs::buildTabs()
{
    pendingTab = addPendingTab();
    pendingTab->setNotice(QStringLiteral("说明：“待审核”的销售单不会使库存减少，不影响帐务，且允许修改。“已审核”的单据会影响帐务，且不允许修改。"));
    pendingTab->setDateForm(QStringLiteral("TF_ModiDateXs"));
    pendingTab->setHidesPos(true);
    // Gifts for a pending sale go through the gift picker against that document.
    btnZpAdd2 = pendingTab->addLineButton("btnZpAdd2", QStringLiteral("添加赠品"), [this](const PendingDoc &d) { return pendingGifts(d); });

    // "查询全部客户" from the query tab: every customer's sales.
    queryTab = addQueryTab([this] {
        // Clearing the customer filter before searching is what makes the search cover every
        // customer.
        queryTab->tGhsname3->clear();
        queryTab->search();
    });
    // The documents list prints as the sales of the customer typed.
    auto title = [this] {
        const QString kh = queryTab->tGhsname3->text().trimmed();
        queryTab->setDocumentsTitle((kh.isEmpty() ? QStringLiteral("所有客户") : kh) + QStringLiteral("销售单据"));
    };
    // Runs once now so the title is right before anything is typed. With the box blank, the title
    // reads "所有客户销售单据".
    title();
    connect(queryTab->tGhsname3, &QLineEdit::textChanged, this, title);
    // The whole return is refused when sale::wholeReturnRefusal returns a message; otherwise it is
    // handed off through the form's "returnWhole" result.
    btn_Zdth = queryTab->addHandOffButton("btn_Zdth", QStringLiteral("整单退货"), QStringLiteral("整单退货只能在单据表进行！"),
                                          QStringLiteral("returnWhole"), [](const QString &no) { return sale::wholeReturnRefusal(no); });
    btn_Lxdy3 = queryTab->addFormButton("btn_Lxdy3", QStringLiteral("连续打印"));
    connect(btn_Lxdy3, &QPushButton::clicked, this, &TF_Spxs::btnLxdy3Click);

    DocTabHooks h;
    h.deletePending = [](qint64 id) { return sale::deletePending(id); };
    h.deleteLine = [](qint64 id, qint64 lineId) { return sale::deletePendingLine(id, lineId); };
    h.updateTotals = [](qint64 id) { sale::updatePendingTotals(id); };
    h.editLine = [](qint64 lineId, const QString &key, const QString &typed, const QString &no) {
        return gridEdit(lineId, key, typed, {no, true});
    };
    h.ownWarehouses = [] { return csCgyh == QLatin1String("1") && roleSn != kAdminRole; };
    h.addLines = [this](const PendingDoc &d) {
        // A pending sale's stored discount must reach the picker here, because runPicker sets the
        // discount only for unsaved targets.
        pickerAs<TF_Spxs_Add>().setDocDiscount(storedDiscount(d.headerId));
        return addPendingGoods(d);
    };
    h.modifyLine = [this](const PendingDoc &d, qint64 lineId, const QString &gSn) { return pendingLineModified(d, lineId, gSn); };
    setDocTabHooks(h);
}

bool TF_Spxs::pendingGifts(const PendingDoc &d)
{
    TF_Spxs_Add2 gifts(this);
    // Counts as a change only when the gift picker returns a document number.
    return !gifts.pick(pendingPickTarget(d)).isEmpty();
}

bool TF_Spxs::pendingLineModified(const PendingDoc &d, qint64 lineId, const QString &gSn)
{
    // A gift line goes to the gift editor with the pending-line target, and its result is read
    // from written(). Any other line counts as changed only when the sales editor is accepted.
    if (queryScalar(QStringLiteral("select t_zp from jxc_lsxssp where id=?"), {lineId}) == QStringLiteral("(赠品)")) {
        sale::GiftLine g;
        g.target = sale::GiftTarget::PendingLine;
        g.rowId = lineId;
        g.gSn = gSn;
        g.ckSn = d.ckSn;
        g.date = d.date;
        g.handler = comUser->currentText();
        TF_Spxs_Sele2 dlg(g, d.partner, d.no, this);
        dlg.showModal();
        return dlg.written();
    }
    LineTarget t = pendingLineTarget(d, lineId, gSn);
    // The handler written is the one currently selected on the entry tab, not the pending
    // document's.
    t.handler = comUser->currentText();
    TF_Spxs_Sele dlg(t, storedDiscount(d.headerId), this);
    return dlg.showModal() == QDialog::Accepted;
}

void TF_Spxs::btnLxdy3Click() { queryTab->printListed(QStringLiteral("连续打印只能在“单据表”进行。")); }

QString TF_Spxs::customerSn() const { return partner->code(); }

void TF_Spxs::FormActivate()
{
    // While a batch print runs, activation skips the whole refresh.
    if (batchPrinting()) return;
    btnOK->setEnabled(true);
    const bool co = checkOut();
    // Check-out mode renames all three tabs together, so captions never mix the two modes.
    setTabCaptions(co ? QStringLiteral("复核出库") : QStringLiteral("商品销售"),
                   co ? QStringLiteral("待审核复核出库单") : QStringLiteral("待审核销售单"),
                   co ? QStringLiteral("复核出库查询") : QStringLiteral("商品销售查询"));
    header->fillLists();
    header->applyVisibility(showSj);
    partner->applyRights();
    partner->search();
    initTab();
    entry->applyRights();
    applyLineVisibility(cxGridView, kCols, int(std::size(kCols)), salesLineVisibility());
    // The retail price column shows only when csLsj is set, whatever salesLineVisibility allows.
    cxGridView->setColumnVisible(QStringLiteral("ls_lsj"), isTrue(csLsj));
    btnCgdImport->setVisible(co);
    // The import button is shown only in check-out mode and enabled only when the import form is
    // registered.
    btnCgdImport->setEnabled(formRegistered(QStringLiteral("TF_Spxs_ImportDD")));
    activateDocTabs();
    // Whole return needs the sales-return form to be registered.
    btn_Zdth->setEnabled(formRegistered(QStringLiteral("TF_Xsth")));
}

// Each newly opened entry starts with no whole discount.
void TF_Spxs::entryOpened() { tdzl->setText(QStringLiteral("1")); }

void TF_Spxs::FormClose()
{
    qLsxssp.close();
    dataModule()->Q_GoodsPrin.close();
    // A contract still attached here belongs to an unsaved document, so it is deleted.
    // writeDocument clears the field after a save, so a saved contract is kept.
    if (!contract.isEmpty()) {
        deleteContract(contract);
        contract.clear();
    }
}

// saveRefusal uses this count of loaded lines.
int TF_Spxs::operatorLineCount() const { return qLsxssp.recordCount(); }

void TF_Spxs::importOrder()
{
    // The import takes the number, date and handler, and gives back the
    // number its lines went under and the order whose header fills ours.
    const QVariantMap r = openForm(QStringLiteral("TF_Spxs_ImportDD"), this, importTarget(*this)).toMap();
    if (!r.isEmpty()) {
        setDocNo(r.value(QStringLiteral("no")).toString());
        partner->setPartner(r.value(QStringLiteral("khSn")).toString(), r.value(QStringLiteral("khName")).toString());
        tnote->setText(r.value(QStringLiteral("note")).toString());
        comJsfs->setCurrentIndex(r.value(QStringLiteral("settle")).toInt());
        comCk->selectText(r.value(QStringLiteral("ckName")).toString());
        comUser->selectText(r.value(QStringLiteral("uName")).toString()); // a handler not listed stays as chosen
        comYhzh->selectText(r.value(QStringLiteral("account")).toString());
        // The source order number goes into tsn2 only when the whole order was imported.
        if (r.value(QStringLiteral("whole")).toBool()) tsn2->setText(r.value(QStringLiteral("orderNo")).toString());
    }
    openGridViewData(docNo());
}

void TF_Spxs::openGridViewData(const QString &no)
{
    const BoundSql q = sale::entryLines(no);
    // Each reload ends in updateBottomJe, so the buttons, warehouse lock and payable amount follow
    // the lines.
    qLsxssp.open(q.sql, q.params);
    updateBottomJe();
}

void TF_Spxs::updateBottomJe()
{
    const bool lines = !qLsxssp.isEmpty();
    entry->showLineButtons(lines);
    // The warehouse stays locked while any line exists. The customer is unlocked only when there
    // are no lines; this method never locks it.
    comCk->setEnabled(!lines);
    if (!lines) {
        tkh->setEnabled(true);
        partner->button->setEnabled(true);
    }
    showPayable();
}

void TF_Spxs::wholeDiscountTyped()
{
    // Text that does not parse is passed as 0 here, while the save and the editors fall back to 1.
    const double v = strToFloatDef(tdzl->text().trimmed(), 0);
    const QString no = sale::applyWholeDiscount(docNo(), docDate(), v);
    // An empty number means the discount was not applied, and the grid is left as it is.
    if (no.isEmpty()) return;
    // The rule may return a different document number, and the form adopts it before reloading.
    if (no != docNo()) setDocNo(no);
    openGridViewData(no);
}

DocGoodsPicker *TF_Spxs::makePicker() { return new TF_Spxs_Add(this); }

QString TF_Spxs::runPicker(DocGoodsPicker &p, const PickTarget &t)
{
    // The entry's whole discount; a pending sale's is set by its hook.
    if (!t.saved) static_cast<TF_Spxs_Add &>(p).setDocDiscount(strToFloatDef(tdzl->text(), 1));
    return p.pick(t);
}

void TF_Spxs::btnZpAddClick()
{
    // A gift needs a warehouse, so the picker does not open without one.
    if (warehouseMissing()) return;
    TF_Spxs_Add2 gifts(this);
    const QString no = gifts.pick(pickTarget());
    // The gift picker may return a new document number, which the form adopts; the grid reopens
    // either way.
    if (!no.isEmpty() && no != docNo()) setDocNo(no);
    openGridViewData(docNo());
}

void TF_Spxs::btnModiClick()
{
    // Does nothing when there are no lines or no current row.
    if (qLsxssp.isEmpty() || qLsxssp.currentRow() < 0) return;
    const qint64 id = qLsxssp.integer(QStringLiteral("id"));
    // Gift lines use the gift editor on the entry line, with no pending number.
    if (qLsxssp.text(QStringLiteral("t_zp")) == QStringLiteral("(赠品)")) {
        sale::GiftLine g;
        g.target = sale::GiftTarget::Line;
        g.rowId = id;
        g.docNo = docNo();
        g.gSn = qLsxssp.text(QStringLiteral("g_sn"));
        g.ckSn = comCk->currentKey();
        g.date = docDate();
        g.handler = comUser->currentText();
        TF_Spxs_Sele2 dlg(g, customerSn(), QString(), this);
        dlg.showModal();
        reloadEntryAt(qLsxssp, id);
        return;
    }
    const auto t = entryLineTarget(qLsxssp);
    // When no target can be built for the current row, no editor opens.
    if (!t) return;
    TF_Spxs_Sele dlg(*t, strToFloatDef(tdzl->text(), 1), this);
    dlg.showModal();
    // Reloads positioned on the edited id, so the cursor stays on that line.
    reloadEntryAt(qLsxssp, id);
}

sale::SaleHeader TF_Spxs::entryHeader() const
{
    sale::SaleHeader h;
    fillEntryHead(*this, h);
    h.payable = header->payable();
    h.paid = header->paid();
    // Only settlement index 1 is stored as 1; any other index, such as 2, is stored as 0.
    h.settle = header->settleIndex() == 1 ? 1 : 0;
    return h;
}

QString TF_Spxs::saveRefusal() { return sale::saveRefusal(entryHeader(), operatorLineCount()); }

bool TF_Spxs::askBeforeSave(bool, Prompter &ask)
{
    const sale::SaleHeader h = entryHeader();
    QSet<QString> expiredAnswered;
    // Reset first so a refused save does not leave an earlier answer behind.
    m_expiredTaken = false;
    if (!sale::stockAllows(h.docNo, h.ckSn, ask, &expiredAnswered)) return false;
    // Any batch that got an expired-batch answer marks the save as taking expired stock.
    m_expiredTaken = !expiredAnswered.isEmpty();
    const QString prepay = sale::prepaymentQuestion(h.khSn, h.settle, h.payable, h.paid);
    // A prepayment question, when there is one, must be answered yes for the save to go on.
    return prepay.isEmpty() || Msg::yesNo(prepay);
}

QString TF_Spxs::saveQuestion(bool) const { return sale::saveConfirmation(); }

DocForm::Written TF_Spxs::writeDocument()
{
    sale::SaleHeader h = entryHeader();
    // This depends on askBeforeSave having run in the same save, because the value is set there.
    h.expiredTaken = m_expiredTaken;
    h.account = header->account();
    h.note = header->note();
    h.origNo = header->origNo();
    h.invoiceNo = header->invoiceNo();
    h.invoiceAmount = header->invoiceAmount();
    h.freight = header->freight();
    h.packing = header->packing();
    // The whole discount falls back to 1 when the box does not parse.
    h.discount = strToFloatDef(tdzl->text(), 1);
    h.contract = contract;
    Written w;
    w.no = sale::saveSale(h, &w.headerId);
    // Cleared after the save so that FormClose does not delete a contract that now belongs to a
    // saved document.
    contract.clear();
    return w;
}

// Printing on save follows the csDjzddy setting.
bool TF_Spxs::printOnSave() const { return isTrue(csDjzddy); }
