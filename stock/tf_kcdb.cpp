/*
 * Implements the stock transfer form. On the entry tab, a source warehouse (comCk), a receiving
 * warehouse (comCk2) and a line grid backed by qDbsp are served by the kit's entry bar and barcode
 * scanning. Lines are written by the picker (TF_Kcdb_Add), by the line editor (TF_Kcdb_Sele) or by
 * a scan. After each write, openGridViewData reopens qDbsp for the current number, and setButtons
 * locks the source warehouse while lines exist. FormActivate refills the lists and starts a new
 * document unless skipActivate holds "1" during a print. The pending and query tabs are configured
 * through DocTabHooks, and printing goes through setPrinPara.
 */
#include "stock/tf_kcdb.h"
#include "base/clock.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_refit.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "masterdata/staff.h"
#include "printing/print_lines.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "stock/stock_docs.h"
#include "stock/stock_form.h"
#include "stock/tf_kcdb_add.h"
#include "stock/tf_kcdb_sele.h"
#include "ui/data_grid.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/header_fields.h"
#include "ui/doc_form/header_rows.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/print_choice.h"
#include "ui/doc_form/query_tab.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TF_Kcdb *F_Kcdb = nullptr;

namespace {

// The entry grid (none editable); 单价 and 总金额 by cs_dbdj and the price rights, see applyPrices.
const LineColumn kCols[] = {
    {"g_sn", "商品编号", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_name", "商品名称", 140, LineVis::Always, LineFmt::Text, nullptr, false},
    {"dw_name", "单位", 50, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gg_name", "商品规格", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"db_dj", "单价", 70, LineVis::Jj, LineFmt::Amount, nullptr, false},
    {"db_sj", "售价", 70, LineVis::Sj, LineFmt::Amount, nullptr, false},
    {"db_sl", "数量", 60, LineVis::Always, LineFmt::Qty, nullptr, true},
    {"db_zje", "总金额", 80, LineVis::Jj, LineFmt::Amount, nullptr, true},
    {"t_ph", "产品批号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_scrq", "生产日期", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_yxq", "有效期至", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_mjph", "灭菌批号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_sccs", "生产厂商", 120, LineVis::Always, LineFmt::Text, nullptr, false},
};

// Prices by cs_dbdj: the transfer price with showJj, or ("1") the sale price with showSj.
LineVisibility transferVisibility()
{
    // Example: with cs_dbdj "1" and showSj true, only the sale price column shows. With any other
    // cs_dbdj, the transfer price shows only if showJj is true, so both may end up hidden.
    LineVisibility v;
    const bool bySale = csDbdj == QLatin1String("1");
    v.jj = !bySale && showJj;
    v.sj = bySale && showSj;
    return v;
}


// The transfer document kind is looked up by its "DB" code on each call.
const DocKind &kDb() { return *docKind(QStringLiteral("DB")); }

} // namespace

TF_Kcdb::TF_Kcdb(QWidget *parent)
    : StockDocForm(kDb(), parent), pendingTab(addPendingTab()), queryTab(addQueryTab())
{
    setObjectName(QStringLiteral("F_Kcdb"));
    dateEdit->setObjectName(QStringLiteral("dateCg"));
    resize(1000, 640);
    applyFontSize();
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addWidget(cxPage);
    buildEntryTab();
    pendingTab->setNotice(QStringLiteral("说明：“待审核”的库存调拨单只有变成“已审核”状态后，才能使库存量、账务等信息发生变化。"
                                         "“已审核”状态的单据不允许再修改，“待审核”的允许修改。"));
    pendingTab->setDateForm(QStringLiteral("TF_ModiDate"));
    queryTab->setDocumentsTitle(QStringLiteral("库存调拨单据表"));
    // The lower panels follow the form's height.
    pendingTab->setDetailFollowsForm(this);
    queryTab->setDetailFollowsForm(this);
    // The chosen conditions are kept in m_query before the search so that the narrow hook applies
    // them; a cancelled dialog leaves the previous conditions in force.
    connect(queryTab->addFormButton("btn_Gjcx", QStringLiteral("高级查询")), &QPushButton::clicked, this, [this] {
        if (const auto q = TF_Kcdb_Cx::ask(this)) {
            m_query = *q;
            queryTab->search();
        }
    });
    setTabHooks();
    setTabCaptions(QStringLiteral("库存调拨单"), QStringLiteral("待审核调拨单"), QStringLiteral("库存调拨查询"));
    setWindowTitle(QStringLiteral("库存调拨"));
}

void TF_Kcdb::buildEntryTab()
{
    auto *lay = new QVBoxLayout(cxTab1);
    // The header fields come from the transfer kind's own header spec.
    header = makeHeader(cxTab1, headerSpecOf(kind()));
    // The receiving warehouse: every warehouse, whatever the binding.
    comCk2 = keyedCombo(cxTab1, "comCk2");
    lay->addLayout(stockform::headGrid(cxTab1, *header,
                                       {{{"单据编号：", jsn}, {"开单日期：", dateEdit}, {"经 办 人：", nullptr, handlerRow(*header)}},
                                        {{"调出仓库：", comCk}, {"调入仓库：", comCk2}}}));

    makeGrid(cxTab1, qDbsp);
    // The price columns are set here at build time and set again on every activation, since the
    // rights and cs_dbdj are read then.
    setupLineGrid(cxGridView, kCols, transferVisibility());

    EntryBarSpec spec;
    spec.addOldCaption = "添加商品(F2)";
    spec.addNewCaption = nullptr;
    spec.entryModule = "kcgl";
    // Together with entryModule this names the kcgl right number 2 that the entry bar applies in
    // applyRights.
    spec.entryRight = 2;
    entry = DocEntryControls::makeEntryBar(*this, cxTab1, qDbsp, spec, [this] { btnModiClick(); }, [this] { openGridViewData(docNo()); },
                         [this](bool preview) { printEntry(preview); });
    // A scan takes the product from the source warehouse's key. The kit's result is copied field
    // by field from stockdocs' result, including the message, whether to clear the box, the number
    // and the line id.
    entry->scanRule = [this](const QString &code, bool noDuplicates) {
        Msg::BoxPrompter ask;
        const stockdocs::ScanResult s = stockdocs::scanTransfer(docNo(), docDate(), comCk->currentKey(), code, noDuplicates, ask);
        docs::ScanResult r;
        r.message = s.message;
        r.clearBox = s.clearBox;
        r.docNo = s.djh;
        r.lineId = s.lineId;
        return r;
    };
    // After a successful scan, the grid is reopened and the cursor is placed on the written line,
    // so the operator sees the added or raised quantity.
    entry->scanned = [this](qint64 lineId) {
        openGridViewData(docNo());
        qDbsp.locateId(lineId);
    };
    RzPanel_Tm = entry->RzPanel_Tm;
    tSptm = entry->tSptm;
    btnPanelAdd = entry->btnPanelAdd;
    btnPanelModi = entry->btnPanelModi;
    lay->addWidget(RzGroupBox_Btns);
    lay->addWidget(cxGridView, 1);
    lay->addWidget(RzPanel_Tm);

    btnCancel = addSaveRow(lay);
    connect(cxGridView, &DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
}

void TF_Kcdb::setTabHooks()
{
    DocTabHooks h;
    h.ownWarehouses = [] { return boundToWarehouses(); };
    h.addLines = [this](const PendingDoc &d) { return addPendingGoods(d); };
    h.modifyLine = [this](const PendingDoc &d, qint64 lineId, const QString &gSn) {
        // A pending line is edited against the pending document's own warehouse and date, not
        // against the entry tab's combos.
        TF_Kcdb_Sele dlg({stockdocs::TransferLineMode::PendingLine, lineId, gSn, d.ckSn, d.date}, this);
        return dlg.showModal() == QDialog::Accepted;
    };
    // A stored document prints with flag "2". Q_GoodsPrin is closed even when the template fails
    // to load.
    h.preview = [this](const QString &no) {
        Report rep;
        if (setPrinPara(rep, no, QStringLiteral("2"))) rep.preview(this);
        dataModule()->Q_GoodsPrin.close();
    };
    // Empty strings in m_query set no condition, so a cleared query narrows nothing.
    h.narrow = [this](docs::DocFilter &f) {
        f.ckSn = m_query.ckSn;
        f.ckIn = m_query.ckIn;
        f.uSn = m_query.uSn;
        // In- and out-rows of a transfer cancel out in the ledger: the summary sums the lines.
        f.summaryOfLines = true;
    };
    setDocTabHooks(h);
}

void TF_Kcdb::fillReceiving()
{
    comCk2->clear();
    // Every warehouse is listed in id order, because the receiving side is not limited by the
    // operator's binding.
    const ResultSet all = openSelect(QStringLiteral("select ck_name,ck_sn from jxc_ckxx order by id"));
    for (int r = 0; r < all.rowCount(); ++r) comCk2->addKeyed(all.text(r, 0), all.text(r, 1));
    // With two or more warehouses the second is preselected, so the receiving default is not the
    // first entry; with one warehouse the only entry is taken.
    comCk2->setCurrentIndex(comCk2->count() > 1 ? 1 : 0);
}

void TF_Kcdb::FormActivate()
{
    btnOK->setEnabled(true);
    // During an entry-tab print, an activation only re-enables OK and clears the flag, keeping the
    // document and its lines.
    if (skipActivate == QLatin1String("1")) {
        skipActivate = QStringLiteral("0");
        return;
    }
    // The lists are filled before initTab, which resets the header onto them.
    header->fillLists();
    fillReceiving();
    initTab();
    entry->applyRights();
    activateDocTabs();
    applyLineVisibility(cxGridView, kCols, int(std::size(kCols)), transferVisibility());
    // The total column follows whichever price is visible. kCols marks db_zje as a transfer-price
    // column, so under cs_dbdj "1" it would otherwise stay hidden even when showSj allows the sale
    // price.
    cxGridView->setColumnVisible(QStringLiteral("db_zje"), csDbdj == QLatin1String("1") ? showSj : showJj);
}

void TF_Kcdb::initTab()
{
    btnOK->setEnabled(true);
    showTab(0);
    header->reset();
    setDocDate(sysToday());
    // The provisional number depends on the kind and today's date, and the grid is opened under it
    // so that lines already written there appear.
    setDocNo(docs::provisionalNo(kind(), docDate()));
    openGridViewData(docNo());
    queryTab->reset();
    // The advanced query's conditions last only until the next new document.
    m_query = {};
    skipActivate = QStringLiteral("0");
}

void TF_Kcdb::FormClose()
{
    qDbsp.close();
    dataModule()->Q_GoodsPrin.close();
}

int TF_Kcdb::operatorLineCount() const { return qDbsp.recordCount(); }

void TF_Kcdb::openGridViewData(const QString &no)
{
    const BoundSql q = docs::entryLines(kind(), no);
    qDbsp.open(q.sql, q.params);
    setButtons();
}

void TF_Kcdb::setButtons()
{
    const bool lines = !qDbsp.isEmpty();
    entry->showLineButtons(lines);
    // The source warehouse is locked while lines exist, since their quantities were taken from its
    // stock.
    comCk->setEnabled(!lines);
}

DocGoodsPicker *TF_Kcdb::makePicker() { return new TF_Kcdb_Add(this); }

void TF_Kcdb::goodsPicked(const QString &)
{
    openGridViewData(docNo());
    // Focus moves to the handler combo only if the picker actually left lines.
    if (!qDbsp.isEmpty()) comUser->setFocus();
}

void TF_Kcdb::btnModiClick()
{
    // With no current row there is nothing to edit.
    if (qDbsp.isEmpty() || qDbsp.currentRow() < 0) return;
    const qint64 id = qDbsp.integer(QStringLiteral("id"));
    TF_Kcdb_Sele dlg(
        {stockdocs::TransferLineMode::Line, id, qDbsp.text(QStringLiteral("g_sn")), comCk->currentKey(), docDate(), docNo()}, this);
    dlg.showModal();
    openGridViewData(docNo());
    // Reopening the grid loses the position, so the cursor is returned to the edited line by its
    // id.
    qDbsp.locateId(id);
}




stockdocs::Head TF_Kcdb::stockHead() const
{
    // The common entry head is extended with the receiving warehouse's key and its displayed name.
    stockdocs::Head h = stockform::entryHead(*this);
    h.ckIn = comCk2->currentKey();
    h.ckInName = comCk2->currentText();
    return h;
}

// The refusal depends on the head, including the receiving warehouse, and on the number of lines
// in the grid.
QString TF_Kcdb::saveRefusal() { return stockdocs::transferRefusal(stockHead(), qDbsp.recordCount()); }

QString TF_Kcdb::saveQuestion(bool audit) const
{
    return audit ? QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“库存调拨查询”功能中取消审核！")
                 : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的调拨单，可以在“待审核调\r\n\r\n"
                                  "拨单”面板中，进行修改及审核操作！");
}

bool TF_Kcdb::setPrinPara(Report &rep, const QString &no, const QString &flag)
{
    try {
        // If the template fails to load, the message is shown and nothing is printed.
        rep.load(docTemplateFile(kind()));
    } catch (const ReportError &e) {
        Msg::info(e.message());
        return false;
    }
    openPrintLines(rep, printDocLines(no, QStringLiteral("DB")));
    // Flag "2" takes the variables from the stored document under the "kcdb" name; any other flag
    // builds them from the entry tab's fields below.
    if (flag == QLatin1String("2")) {
        printDocVars(rep, no, QStringLiteral("kcdb"));
        return true;
    }
    // As the stored document prints, from the entry tab's header.
    const DocKind &k = kind();
    const EntryHeader h{{QString::fromLatin1(k.date), docDate()},
                        {headerColumn(k, "note"), tnote->text().trimmed()},
                        {QStringLiteral("a_name"), adminName},
                        {QStringLiteral("ck_out"), comCk->currentKey()},
                        {QStringLiteral("ck_in"), comCk2->currentKey()},
                        {QStringLiteral("u_sn"), comUser->currentKey()}};
    printEntryVars(rep, no, QString::fromLatin1(k.prefix), h);
    return true;
}

void TF_Kcdb::printEntry(bool preview)
{
    // The warehouses are compared by their displayed names, and a print of a transfer into its own
    // source warehouse is refused.
    if (comCk->currentText() == comCk2->currentText()) {
        Msg::info(QStringLiteral("调出仓库与调入仓库不能相同！"));
        return;
    }
    // An empty grid prints nothing, without a message.
    if (qDbsp.isEmpty()) return;
    Report rep;
    if (preview) {
        if (setPrinPara(rep, docNo(), QStringLiteral("1"))) rep.preview(this);
    } else {
        // An activation while the print runs starts no new document; the
        // hold ends with the print, so the next opening is a full one.
        skipActivate = QStringLiteral("1");
        struct Release {
            QString &flag;
            ~Release() { flag = QStringLiteral("0"); }
        } release{skipActivate};
        if (const auto choice = TF_PrintChoice::ask(this))
            if (setPrinPara(rep, docNo(), QStringLiteral("1"))) printWithChoice(rep, *choice);
    }
    // Closed after both preview and print, so the print lines do not stay open between documents.
    dataModule()->Q_GoodsPrin.close();
}
