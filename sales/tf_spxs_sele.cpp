/*
 * Builds the sales line editor on DocLineEditor. The constructor adds the price row, the
 * customer's history grid and the batch page, and wires a batch click and a history double click
 * into the editor's calculator. FormActivate fills the batch (proposed for a new line, read back
 * for an edited one), retail price, cost and widget visibility, applies a whole-document discount
 * and loads history and batches. The base then calls the overrides: unitPrice and stockText for
 * display, confirmChecks before a write, writeRefusal, completeValues for the extra columns, and
 * lineWritten after. m_batch carries the batch texts taken or stored into both the check and the
 * write.
 */
#include "sales/tf_spxs_sele.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "books/batch_expiry.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/formats.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "books/stock_lines.h"
#include "books/prices.h"
#include "engine/stock_rows.h"
#include "sales/sales_docs.h"
#include "sales/sales_history.h"
#include "sales/tf_price.h"
#include "ui/data_grid.h"
#include "ui/doc_form/batch_page.h"
#include "ui/msg_box.h"
#include "ui/keyed_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const LineEditorStyle kStyle{"F_Spxs_Sele", "商品信息(商品销售)", true, "jxc_jhsp", "jxc_jhd", false};
// Cart modes write the ts_ columns and the others the ls_ columns, as completeValues shows.
bool isCart(LineEditMode m) { return m == LineEditMode::CartAdd || m == LineEditMode::CartModi; }
} // namespace

// The public editor forwards to the protected one with the sale kind and the sales style.
TF_Spxs_Sele::TF_Spxs_Sele(const LineTarget &target, double docDiscount, QWidget *parent)
    : TF_Spxs_Sele(*docKind(sale::kPrefix), kStyle, target, docDiscount, parent)
{
}

TF_Spxs_Sele::TF_Spxs_Sele(const DocKind &kind, const LineEditorStyle &style, const LineTarget &target, double docDiscount,
                           QWidget *parent)
    : DocLineEditor(kind, style, target, parent), m_docDiscount(docDiscount > 0 ? docDiscount : 1)
{
    const PriceRow r = addSalesPriceRow(QStringLiteral("参考售价："), true);
    btnSpsj = r.btnSpsj;
    tlsj = r.tlsj;
    tcbj = r.tcbj;
    connect(btnSpsj, &QPushButton::clicked, this, &TF_Spxs_Sele::btnSpsjClick);

    salesGrid = salesHistoryGrid(qXsLs);
    cxPage->insertTab(0, salesGrid, QStringLiteral("客户消费该商品记录"));
    batches = new DocBatchPage;
    cxPage->addTab(batches, QStringLiteral("库存批次选择"));
    connect(batches, &DocBatchPage::taken, this, [this](const StockBatch &b) {
        // The batch clicked, one of it, its stock the figure compared.
        m_batch = {b.ph, b.yxq, b.scrq};
        tph->setText(b.ph);
        tmjph->setText(b.mjph);
        // The no-expiry box is checked when the batch's expiry is empty or 0000-00, and yxqText
        // then returns an empty text.
        chkYxq->setChecked(b.yxq.isEmpty() || b.yxq == QLatin1String("0000-00"));
        // The production date first: its change derives an expiry from the shelf life.
        tdate1->setDate(storedDateOrToday(b.scrq));
        // A month-only expiry, shorter than 10 characters, gets -01 to make a full date; yyyy-MM
        // becomes yyyy-MM-01.
        if (!chkYxq->isChecked()) tyxq->setDate(storedDateOrToday(b.yxq.size() < 10 ? b.yxq + QStringLiteral("-01") : b.yxq));
        gkc->setText(numText(b.sl));
        // The quantity resets to one and goes through the calculator, so the amounts follow before
        // they are shown.
        calc.qty = 1;
        calc.qtyChanged();
        showCalc();
    });
    // A double click on an earlier sale takes its quantity and price, with the unit set back to
    // the first entry.
    connect(salesGrid, &DataGrid::rowDoubleClicked, this, [this](int) {
        if (qXsLs.isEmpty()) return;
        comDw->setCurrentIndex(0);
        calc.qty = qXsLs.value(QStringLiteral("ls_sl")).toDouble();
        calc.setPrice(qXsLs.value(QStringLiteral("ls_dj")).toDouble());
        showCalc();
    });
}

void TF_Spxs_Sele::FormActivate()
{
    DocLineEditor::FormActivate();
    const LineTarget &t = target();
    const bool adding = t.mode == LineEditMode::CartAdd || t.mode == LineEditMode::DocNew;
    // The default batch: the warehouse's first expiring one with stock.
    if (!adding) m_batch = sale::BatchTexts::stored((isCart(t.mode) ? cartLineTable(*docKind(sale::kPrefix)) : docLineTable(*docKind(sale::kPrefix))).table, t.rowId);
    if (adding) {
        // Only the sale kind uses sale::proposedBatch, which is given the document and the cart
        // flag; other kinds take the warehouse's first expiring batch.
        const OutboundBatch b = sells() ? sale::proposedBatch(t.gSn, t.ckSn, isCart(t.mode), t.docNo) : firstExpiringBatch(t.gSn, t.ckSn);
        m_batch = {b.ph, b.yxq, b.scrq};
        tph->setText(b.ph);
        tmjph->setText(b.mjph);
        chkYxq->setChecked(b.yxq.isEmpty() || b.yxq == QLatin1String("0000-00"));
        // The production date first: its change derives an expiry from the shelf life.
        tdate1->setDate(storedDateOrToday(b.scrq));
        if (!chkYxq->isChecked()) tyxq->setDate(storedDateOrToday(b.yxq.size() < 10 ? b.yxq + QStringLiteral("-01") : b.yxq));
    }
    // Retail price from the product's g_lsj and cost at the warehouse on the line's date, both
    // rounded to csXsws places.
    tlsj->setText(numText(roundN(queryScalar(QStringLiteral("select g_lsj from jxc_goods where g_sn=?"), {t.gSn}).toDouble(), csXsws)));
    tcbj->setText(numText(roundN(costPrice(t.gSn, t.ckSn, t.date), csXsws)));
    // The cost is shown only when the system lets sale cost be edited and showCbj holds; each
    // label is hidden with its field.
    const bool cost = sysParams.saleCostEditable && showCbj;
    tcbj->setVisible(cost);
    findChild<QLabel *>(QStringLiteral("l_tcbj"))->setVisible(cost);
    const bool lsj = isTrue(csLsj);
    tlsj->setVisible(lsj);
    findChild<QLabel *>(QStringLiteral("l_tlsj"))->setVisible(lsj);
    btnSpsj->setVisible(showSj);
    // csXgdj decides whether the price picker and the price field can be used.
    btnSpsj->setEnabled(isTrue(csXgdj));
    tgpjjj->setEnabled(isTrue(csXgdj));
    gscjj->setVisible(showJj);
    if (auto *l = findChild<QLabel *>(QStringLiteral("l_gscjj"))) l->setVisible(showJj);
    // The acceptance box appears only when sales orders are on.
    acceptanceBox->setVisible(sysParams.salesOrders);
    // A whole-document discount overrides the line's own.
    if (m_docDiscount != 1) {
        calc.discount = m_docDiscount;
        // discountChanged makes the calculator recompute from the document's rate.
        calc.discountChanged();
    }
    // The customer's earlier purchases (every customer's with cs_activate off).
    openSalesHistory(qXsLs, t.gSn, t.ghsSn);
    // The batches tab is the one shown on opening.
    batches->load(t.gSn, t.ckSn);
    cxPage->setCurrentIndex(cxPage->indexOf(batches));
    showCalc();
}

// Focus goes to the price field first; a price chosen in TF_Price replaces the calculator's price,
// and a cancelled choice leaves the price as it was.
void TF_Spxs_Sele::btnSpsjClick()
{
    tgpjjj->setFocus();
    if (const auto p = TF_Price::ask(target().gSn, this)) {
        calc.setPrice(*p);
        showCalc();
    }
}

QString TF_Spxs_Sele::unitPrice(const QString &unit) const
{
    // The price for this customer, product and unit, as sale::customerPrice gives it.
    return numText(sale::customerPrice(target().ghsSn, target().gSn, unit));
}

QString TF_Spxs_Sele::stockText() const
{
    const LineTarget &t = target();
    // A new line is tested against its batch: the first expiring one's stock.
    if (t.mode == LineEditMode::CartAdd || t.mode == LineEditMode::DocNew) {
        const OutboundBatch b = sells() ? sale::proposedBatch(t.gSn, t.ckSn, isCart(t.mode), t.docNo) : firstExpiringBatch(t.gSn, t.ckSn);
        return numText(b.found ? b.sl : 0);
    }
    // A line changed is tested against its own batch.
    const ResultSet r = editedValues(QStringLiteral("t_ph,t_yxq,t_scrq,t_mjph"));
    // When no edited values come back, the product's whole stock in the warehouse is shown
    // instead.
    if (r.isEmpty()) return getKcsl(t.ckSn, t.gSn);
    // The four texts are read in the order ph, yxq, scrq, mjph, as requested above.
    return numText(stocklines::batchStock(t.gSn, t.ckSn, r.text(0, 0), r.text(0, 1), r.text(0, 2), r.text(0, 3)));
}

bool TF_Spxs_Sele::discountsOn() const { return isTrue(csJhzk); }

// With csFzdw on, the chosen unit's factor; otherwise 1, so cbj equals the entered cost.
double TF_Spxs_Sele::factor() const { return isTrue(csFzdw) ? dwFactor(target().gSn, comDw->currentText()) : 1.0; }

QString TF_Spxs_Sele::yxqText() const
{
    // Empty when there is no expiry; otherwise the date as yyyy-MM-dd under csPosrq, or yyyy-MM.
    return chkYxq->isChecked() ? QString() : tyxq->date().toString(isTrue(csPosrq) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM"));
}

bool TF_Spxs_Sele::confirmChecks()
{
    // Gathers the line as it would be written; a refusal text is shown and blocks the write, and a
    // declined prompt blocks it without a message.
    sale::LineCheck c;
    c.gSn = target().gSn;
    c.discount = calc.discount;
    c.qty = calc.qty;
    c.factor = factor();
    c.price = calc.price;
    c.stock = strToFloatDef(gkc->text(), 0);
    c.costPerBase = strToFloatDef(tcbj->text(), 0);
    c.ph = tph->text();
    c.yxq = yxqText();
    c.scrq = tdate1->date().toString(QStringLiteral("yyyy-MM-dd"));
    c.cart = isCart(target().mode);
    c.docNo = target().docNo;
    // A new cart line has no row yet, so 0; every other mode passes its row id.
    c.rowId = target().mode == LineEditMode::CartAdd ? 0 : target().rowId;
    // Spreading over further batches applies only to the sale kind.
    c.spreads = sells();
    c.ckSn = target().ckSn;
    c.mjph = tmjph->text();
    {
        // The texts the write keeps (the kit's reading, then the batch's own).
        const LineBatchTexts shown = lineBatchTexts(target().gSn, {c.ph, c.mjph, c.yxq, c.scrq});
        LineValues v;
        v.ph = shown.ph;
        v.mjph = shown.mjph;
        v.yxq = shown.yxq;
        v.scrq = shown.scrq;
        // The same apply that completeValues runs, so the check sees the batch texts that will be
        // stored.
        m_batch.apply(v, chkYxq->isChecked(), tyxq->date(), tdate1->date());
        c.stored = {v.ph, v.mjph, v.yxq, v.scrq};
    }
    Msg::BoxPrompter ask;
    bool declined = false;
    const QString refusal = sale::checkLine(c, ask, &declined);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return false;
    }
    return !declined;
}

// Adds the sales columns to the values the base writes.
void TF_Spxs_Sele::completeValues(LineValues &v)
{
    m_batch.apply(v, chkYxq->isChecked(), tyxq->date(), tdate1->date());
    const double f = factor();
    const double cost2 = strToFloatDef(tcbj->text(), 0);
    // cbj is the unit cost through the unit factor and zcb the line's total cost from the quantity
    // and cbj.
    const double cbj = lineUnitCost(cost2, f), zcb = lineCost(v.sl, cbj);
    const double lsj = strToFloatDef(tlsj->text(), 0);
    if (isCart(target().mode)) {
        // The cart takes the costs, entered cost and retail price under ts_ names, with ts_zhdj
        // holding the factor.
        v.extra = {{QStringLiteral("ts_cbj"), cbj},   {QStringLiteral("ts_zcb"), zcb}, {QStringLiteral("ts_cbj2"), cost2},
                   {QStringLiteral("ts_lsj"), lsj},   {QStringLiteral("ts_zhdj"), f}};
        // A new cart row is written with t_zp empty.
        if (target().mode == LineEditMode::CartAdd) v.extra.push_back({QStringLiteral("t_zp"), QString()});
    } else {
        // The document line stores the same figures under ls_ names, with g_zhxs holding the
        // factor.
        v.extra = {{QStringLiteral("ls_cbj"), cbj}, {QStringLiteral("ls_zcb"), zcb}, {QStringLiteral("ls_cbj2"), cost2},
                   {QStringLiteral("ls_lsj"), lsj}, {QStringLiteral("g_zhxs"), f},
                   {QStringLiteral("ls_cksl"), isTrue(csSpck) ? 0.0 : v.sl}};
        // An edit of a pending line records the operator's name in a_name.
        if (target().mode == LineEditMode::PendingModi) v.extra.push_back({QStringLiteral("a_name"), adminName});
    }
}

QString TF_Spxs_Sele::writeRefusal() const
{
    // Only an edit of a pending line can be refused: first by sale::pendingRefusal, then when the
    // row's gl_djh no longer names this document.
    if (target().mode != LineEditMode::PendingModi) return QString();
    const QString refusal = sale::pendingRefusal(target().docNo);
    if (!refusal.isEmpty()) return refusal;
    if (queryScalar(QStringLiteral("select gl_djh from jxc_lsxssp where id=?"), {target().rowId}) != target().docNo)
        return QStringLiteral("该记录已被删除，不能修改！");
    return QString();
}

// True only when the editor's kind has the sale prefix; an editor of another kind skips the
// proposal and spreading.
bool TF_Spxs_Sele::sells() const { return QLatin1String(editorKind().prefix) == sale::kPrefix; }

void TF_Spxs_Sele::lineWritten(qint64 rowId)
{
    // After a sale's line is written, sale::spreadEditedLine spreads it over the next batches
    // where its own batch cannot hold it.
    if (sells()) sale::spreadEditedLine(isCart(target().mode), rowId, target().ckSn, target().docNo);
}
