/*
 * Implements the stocktake form. On the entry tab, counted batches of one warehouse are kept in
 * qKcpdsp, with the book and counted totals shown from stocktake::totals. The pending and query
 * tabs get their own column sets and captions, and their hooks route typed counts and audits
 * through the stocktake rules. writeDocument saves through stocktake::save with the current time.
 * cancelAfterLastStocktake cancels the last audited stocktake together with every later document.
 */
#include "stock/tf_kcpd.h"
#include "base/clock.h"
#include "base/prompter.h"
#include "base/refusal.h"
#include "books/doc_refit.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/rights.h"
#include "printing/print_vars.h"
#include "printing/report.h"
#include "stock/stock_docs.h"
#include "stock/stock_form.h"
#include "stock/stocktake.h"
#include "stock/tf_kcpd_add.h"
#include "stock/tf_kcpd_sele.h"
#include "ui/data_grid.h"
#include "ui/doc_form/doc_lines.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/header_fields.h"
#include "ui/doc_form/header_rows.h"
#include "ui/doc_form/pending_tab.h"
#include "ui/doc_form/query_tab.h"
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

TF_Kcpd *F_Kcpd = nullptr;

namespace {

// The entry grid; cost and amount hidden.
const LineColumn kCols[] = {
    {"g_sn", "商品编号", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_name", "商品名称", 140, LineVis::Always, LineFmt::Text, nullptr, false},
    {"dw_name", "单位", 50, LineVis::Always, LineFmt::Text, nullptr, false},
    {"gg_name", "规格型号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"pd_sl", "盘点数量", 70, LineVis::Always, LineFmt::Qty, nullptr, true},
    {"kc_sl", "库存数量", 70, LineVis::Always, LineFmt::Qty, nullptr, true},
    {"cysl", "差异数量", 70, LineVis::Always, LineFmt::Qty, nullptr, true},
    {"t_ph", "生产批号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_scrq", "生产日期", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_yxq", "有效期至", 80, LineVis::Always, LineFmt::Text, nullptr, false},
    {"t_mjph", "灭菌批号", 90, LineVis::Always, LineFmt::Text, nullptr, false},
    {"g_sccs", "生产厂商", 120, LineVis::Always, LineFmt::Text, nullptr, false},
};

const DocKind &kPd() { return *docKind(QStringLiteral("PD")); }
// Formats with up to 15 significant digits and no trailing zeros. Example: 12.5 gives "12.5", and
// 3.0 gives "3".
QString qty(double v) { return QString::number(v, 'g', 15); }

} // namespace

TF_Kcpd::TF_Kcpd(QWidget *parent)
    : DocForm(kPd(), parent), pendingTab(addPendingTab()), queryTab(addQueryTab())
{
    setObjectName(QStringLiteral("F_Kcpd"));
    dateEdit->setObjectName(QStringLiteral("dateCg"));
    resize(1000, 640);
    applyFontSize();
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addWidget(cxPage);
    buildEntryTab();
    pendingTab->setDateForm(QStringLiteral("TF_ModiDate"));
    pendingTab->btn_Date->setText(QStringLiteral("更改日期"));
    // The count beside the book in both grids, the cost and difference amount by the price right.
    static const LineColumn kBook[] = {{"pd_sl", "盘点数量", 70, LineVis::Always, LineFmt::Qty, nullptr, true},
                                       {"kc_sl", "库存数量", 70, LineVis::Always, LineFmt::Qty, nullptr, true},
                                       {"cysl", "差异数量", 70, LineVis::Always, LineFmt::Qty, nullptr, true}};
    setupLineGrid(pendingTab->cxGrid2View, kBook, LineVisibility());
    // The line grid gets only 库存数量 and 差异数量 here, by starting after the first entry and taking
    // two. The captions below then rename whichever of pd_sl, pd_dj and pd_zje exist, and skip the
    // missing ones.
    setupLineGrid(pendingTab->cxGrid3View, kBook + 1, 2, LineVisibility());
    for (const auto &c : {std::pair{"pd_sl", "盘点数量"}, std::pair{"pd_dj", "核算单价"}, std::pair{"pd_zje", "盈亏金额"}})
        if (GridColumn *g = pendingTab->cxGrid3View->column(QLatin1String(c.first))) g->caption = QString::fromUtf8(c.second);
    pendingTab->cxGrid3View->columnsChanged();
    queryTab->setDocumentsTitle(QStringLiteral("库存盘点单据表"));
    // The lower panels follow the form's height.
    pendingTab->setDetailFollowsForm(this);
    queryTab->setDetailFollowsForm(this);
    // Documents and lines only; the bulk cancel is the stocktake's own.
    queryTab->btnView2->hide();
    queryTab->btn_UnChkAll->hide();
    queryTab->setCancelViewRefusal(QStringLiteral("取消审核操作只能在“单据表”进行。"));
    btn_CancelAfter = queryTab->addFormButton("btn_CancelAfter", QStringLiteral("取消盘点之后的全部单据"));
    connect(btn_CancelAfter, &QPushButton::clicked, this, &TF_Kcpd::cancelAfterLastStocktake);
    // In the query's lines grids, gl_sysl is the counted quantity and gl_sl is relabelled as the
    // difference.
    static const LineColumn kCount[] = {{"gl_sysl", "盘点数量", 70, LineVis::Always, LineFmt::Qty, nullptr, true},
                                        {"kc_sl", "库存数量", 70, LineVis::Always, LineFmt::Qty, nullptr, true}};
    // The documents with their totals; their lines and the lines view list every counted batch.
    setupLineGrid(queryTab->cxGrid1View, kBook, LineVisibility());
    for (DataGrid *g : {queryTab->cxGrid11View, queryTab->cxGrid35View}) {
        setupLineGrid(g, kCount, LineVisibility());
        if (GridColumn *c = g->column(QStringLiteral("gl_sl"))) c->caption = QStringLiteral("差异数量");
        g->columnsChanged();
    }
    setTabHooks();
    setTabCaptions(QStringLiteral("库存盘点单"), QStringLiteral("待审核盘点单"), QStringLiteral("库存盘点查询"));
    setWindowTitle(QStringLiteral("库存盘点"));
}

void TF_Kcpd::buildEntryTab()
{
    auto *lay = new QVBoxLayout(cxTab1);
    header = makeHeader(cxTab1, headerSpecOf(kind()));
    tkcsl = labelNamed(cxTab1, "tkcsl");
    tpdsl = labelNamed(cxTab1, "tpdsl");
    lay->addLayout(stockform::headGrid(cxTab1, *header,
                                       {{{"单据编号：", jsn}, {"盘点日期：", dateEdit}, {"盘点仓库：", comCk}},
                                        {{"经 办 人：", nullptr, handlerRow(*header)}, {"库存数量：", tkcsl}, {"盘点数量：", tpdsl}}}));

    makeGrid(cxTab1, qKcpdsp);
    // setupListGrid takes a vector, so the fixed column table is copied into one.
    setupListGrid(cxGridView, std::vector<LineColumn>(std::begin(kCols), std::end(kCols)), LineVisibility());

    EntryBarSpec spec;
    spec.addOldCaption = "产品添加(F2)";
    spec.addNewCaption = nullptr;
    spec.entryModule = "kcgl";
    // The entry bar's rights are kcgl number 5.
    spec.entryRight = 5;
    // Counted batches are picked, not scanned.
    spec.barcodePanel = false;
    entry = DocEntryControls::makeEntryBar(*this, cxTab1, qKcpdsp, spec, [this] { btnModiClick(); }, [this] { openGridViewData(docNo()); },
                         [this](bool preview) { DocForm::printEntry(preview); });
    lay->addWidget(RzGroupBox_Btns);
    lay->addWidget(cxGridView, 1);
    btnCancel = addSaveRow(lay);
    connect(cxGridView, &DataGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
}

void TF_Kcpd::setTabHooks()
{
    DocTabHooks h;
    // The guard first: a counted product moved after the sheet's date leaves it pending.
    h.joinAuditRefusals = true;
    h.ownWarehouses = [] { return boundToWarehouses(); };
    h.addLines = [this](const PendingDoc &d) { return addPendingGoods(d); };
    h.modifyLine = [this](const PendingDoc &d, qint64 lineId, const QString &) {
        TF_Kcpd_Sele dlg({stocktake::CountMode::PendingLine, lineId, {}, d.ckSn}, this);
        return dlg.showModal() == QDialog::Accepted;
    };
    // A count typed into the pending lines grid goes through the count rule (the amount on the frozen book).
    h.editLine = [](qint64 lineId, const QString &key, const QString &typed, const QString &) -> QString {
        // Only the quantity key is handled; edits to any other key pass with no refusal.
        if (key != QLatin1String("sl")) return QString();
        bool ok = false;
        const double n = typed.trimmed().toDouble(&ok);
        // Text that does not parse as a number is refused with the message shown here.
        if (!ok) return QStringLiteral("数量不能为负数！");
        // The line's batch, frozen book quantity and price are reread so that the count is written
        // against them, not against current stock.
        const ResultSet l = openSelect(QStringLiteral("select g_sn,t_ph,t_yxq,t_scrq,t_mjph,kc_sl,pd_dj from jxc_kcpdsp where id=?"), {lineId});
        if (l.isEmpty()) return QStringLiteral("该记录已被删除，不能修改！");
        return stocktake::writeCountLine(stocktake::CountMode::PendingLine, lineId,
                                         {{l.text(0, 0), l.text(0, 1), l.text(0, 2), l.text(0, 3), l.text(0, 4)}, l.num(0, 5), n, l.num(0, 6)});
    };
    // The lines view lists every counted batch, equal ones too.
    h.narrow = [](docs::DocFilter &f) { f.linesOfDocuments = true; };
    // Totals are recomputed by the header's document number, which is looked up from its id.
    h.updateTotals = [](qint64 headerId) {
        stocktake::updatePdsl(queryScalar(QStringLiteral("select gl_djh from jxc_kcpd where id=?"), {headerId}));
    };
    setDocTabHooks(h);
}

void TF_Kcpd::FormActivate()
{
    btnOK->setEnabled(true);
    header->fillLists();
    // Unlike the transfer form, every activation starts a new document.
    initTab();
    entry->applyRights();
    activateDocTabs();
    // The bulk cancel needs the kcgl right number 7.
    btn_CancelAfter->setEnabled(hasRight(QStringLiteral("kcgl"), 7));
}

void TF_Kcpd::initTab()
{
    btnOK->setEnabled(true);
    showTab(0);
    header->reset();
    setDocDate(sysToday());
    // Lines left under the drawn number are shown again, not deleted.
    setDocNo(docs::provisionalNo(kind(), docDate()));
    openGridViewData(docNo());
    queryTab->reset();
}

void TF_Kcpd::FormClose()
{
    qKcpdsp.close();
    dataModule()->Q_GoodsPrin.close();
}

int TF_Kcpd::operatorLineCount() const { return qKcpdsp.recordCount(); }

void TF_Kcpd::openGridViewData(const QString &no)
{
    const OwnLines w = windowLines(kind(), no, QStringLiteral("a"));
    // cysl is the count minus the book quantity. Example: 8 counted against a book of 10 gives -2.
    qKcpdsp.open(QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,b.g_sccs,a.pd_sl-a.kc_sl as cysl "
                                "from jxc_kcpdsp a,jxc_goods b where a.g_sn=b.g_sn and %1 order by a.id")
                     .arg(w.cond),
                 w.params);
    updateBottomJe();
}

void TF_Kcpd::updateBottomJe()
{
    const bool lines = !qKcpdsp.isEmpty();
    entry->showLineButtons(lines);
    comCk->setEnabled(!lines);
    // The totals labels come from stocktake::totals for the document number, not from summing the
    // grid.
    const stocktake::Totals t = stocktake::totals(docNo());
    tpdsl->setText(qty(t.pdsl));
    tkcsl->setText(qty(t.kcsl));
}

DocGoodsPicker *TF_Kcpd::makePicker() { return new TF_Kcpd_Add(this); }

void TF_Kcpd::btnModiClick()
{
    if (qKcpdsp.isEmpty() || qKcpdsp.currentRow() < 0) return;
    const qint64 id = qKcpdsp.integer(QStringLiteral("id"));
    // The batch key is left empty; Line mode passes the entry number, so the write is limited to
    // this document.
    TF_Kcpd_Sele dlg({stocktake::CountMode::Line, id, {}, comCk->currentKey(), docNo()}, this);
    dlg.showModal();
    openGridViewData(docNo());
    qKcpdsp.locateId(id);
}

stocktake::Head TF_Kcpd::entryHead() const
{
    stocktake::Head h;
    h.djh = docNo();
    h.date = docDate();
    h.ckSn = comCk->currentKey();
    h.uSn = comUser->currentKey();
    h.note = tnote->text();
    return h;
}

QString TF_Kcpd::saveRefusal() { return stocktake::saveRefusal(entryHead(), qKcpdsp.recordCount()); }

QString TF_Kcpd::saveQuestion(bool audit) const
{
    return audit ? QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“库存盘点查询”功能中取消审核！")
                 : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的单据，可以在“待审核\r\n\r\n"
                                  "单据”面板中，进行修改及审核操作！");
}

DocForm::Written TF_Kcpd::writeDocument()
{
    Msg::BoxPrompter ask;
    // The save time is passed as hours and minutes of the current time, alongside the head's date.
    return stockform::written<Written>(stocktake::save(entryHead(), sysNow().toString(QStringLiteral("HH:mm")), ask));
}

void TF_Kcpd::cancelAfterLastStocktake()
{
    // The right checked in FormActivate is repeated here through the button's enabled state.
    if (!btn_CancelAfter->isEnabled()) return;
    const stocktake::LastStocktake pd = stocktake::lastStocktake();
    // An empty number means there is no audited stocktake.
    if (pd.djh.isEmpty()) {
        Msg::info(QStringLiteral("没有已审核的盘点单！"));
        return;
    }
    if (!Msg::yesNo(QStringLiteral("您的操作将取消审核最后一笔库存盘点单：\r\n\r\n单号：") + pd.djh + QStringLiteral("，开单日期：") +
                    pd.date + QStringLiteral("，\r\n\r\n之后的所有其他业务单据，确认吗？")))
        return;
    Msg::BoxPrompter ask;
    // The progress callback ignores its counts and only processes events, so the window stays
    // responsive during the bulk cancel.
    const stocktake::BulkResult r = stocktake::cancelAfter(pd, ask, [](int, int) { QApplication::processEvents(); });
    // The query is refreshed before the report, so the cancelled documents have already left the
    // list when the report is read.
    queryTab->search();
    Msg::info(stocktake::bulkReport(r));
}
