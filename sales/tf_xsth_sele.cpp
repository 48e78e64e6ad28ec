/*
 * Drives the sales-return line editor. The constructor adds the return price row and reorders the
 * query tabs: the customer's sales history goes first and a stock batch page goes last.
 * FormActivate loads the batches for the target's product and warehouse and sets the retail price
 * and what parameters show. It then either takes the current batch (new cart or document lines) or
 * reads the batch texts stored on the edited row. takeBatch resets the batch fields and quantity
 * before copying the chosen batch in. completeValues turns m_batch, the unit factor and the cost
 * into the columns written, named for the cart or the document table by mode, and lineWritten
 * passes the written row to sreturn::spreadEditedLine.
 */
#include "sales/tf_xsth_sele.h"
#include "base/numbers.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "books/prices.h"
#include "engine/stock_rows.h"
#include "sales/sales_history.h"
#include "sales/sales_returns.h"
#include "sales/tf_price.h"
#include "ui/data_grid.h"
#include "ui/doc_form/batch_page.h"
#include "ui/keyed_combo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const LineEditorStyle kStyle{"F_Xsth_Sele", "商品信息(销售退货)", false, "jxc_jhsp", "jxc_jhd", false};
// Cart modes write to the cart line table with ts_ columns, and every other mode writes to the
// document line table with th_ columns (see FormActivate and completeValues).
bool isCart(LineEditMode m) { return m == LineEditMode::CartAdd || m == LineEditMode::CartModi; }
} // namespace

TF_Xsth_Sele::TF_Xsth_Sele(const LineTarget &target, QWidget *parent) : DocLineEditor(sreturn::kind(), kStyle, target, parent)
{
    // The row's button and retail-price edit are kept in members because FormActivate and
    // completeValues use them after construction.
    const PriceRow r = addSalesPriceRow(QStringLiteral("退货单价："), false);
    btnSpsj = r.btnSpsj;
    tlsj = r.tlsj;
    connect(btnSpsj, &QPushButton::clicked, this, &TF_Xsth_Sele::btnSpsjClick);

    // The customer's purchases and the batches, no purchase history.
    cxPage->removeTab(cxPage->indexOf(historyGrid));
    // Inserted at index 0 so the sales history is the first tab, while the batch page is appended
    // after every other tab.
    salesGrid = salesHistoryGrid(qXsLs);
    cxPage->insertTab(0, salesGrid, QStringLiteral("客户消费该商品记录"));
    batches = new DocBatchPage;
    cxPage->addTab(batches, QStringLiteral("库存批次选择"));
    // The signal's batch is ignored: takeBatch resets the fields and reads the page's current
    // batch itself.
    connect(batches, &DocBatchPage::taken, this, [this](const StockBatch &) { takeBatch(); });
}

void TF_Xsth_Sele::FormActivate()
{
    const LineTarget &t = target();
    // Loaded before anything else, for the target's product and warehouse, so the page holds its
    // batches when takeBatch runs below.
    batches->load(t.gSn, t.ckSn);
    DocLineEditor::FormActivate();
    // The retail price comes from the goods row, rounded by roundN to csXsws, and is shown with
    // its label only when csLsj is set.
    tlsj->setText(numText(roundN(queryScalar(QStringLiteral("select g_lsj from jxc_goods where g_sn=?"), {t.gSn}).toDouble(), csXsws)));
    tlsj->setVisible(isTrue(csLsj));
    findChild<QLabel *>(QStringLiteral("l_tlsj"))->setVisible(isTrue(csLsj));
    btnSpsj->setVisible(showSj);
    // Both the price button and the price field are gated by csXgdj.
    btnSpsj->setEnabled(isTrue(csXgdj));
    tgpjjj->setEnabled(isTrue(csXgdj));
    acceptanceBox->hide();
    openSalesHistory(qXsLs, t.gSn, t.ghsSn);
    // The batch tab is brought forward, whichever tab the base activation left current.
    cxPage->setCurrentIndex(cxPage->indexOf(batches));
    // New lines take the page's current batch. Edited lines keep the batch texts stored on their
    // row, so a stored empty expiry stays empty.
    if (t.mode == LineEditMode::CartAdd || t.mode == LineEditMode::DocNew) {
        takeBatch();
    } else {
        m_batch = sale::BatchTexts::stored(
            (isCart(t.mode) ? cartLineTable(sreturn::kind()) : docLineTable(sreturn::kind())).table, t.rowId);
    }
    showCalc();
}

void TF_Xsth_Sele::takeBatch()
{
    tph->clear();
    tmjph->clear();
    // The production date first: its change derives an expiry from the shelf life.
    tdate1->setDate(storedDateOrToday(QString()));
    tyxq->setDate(storedDateOrToday(QString()));
    chkYxq->setChecked(false);
    // With no batch, quantity and shown stock stay 0. With a batch, the quantity starts at 1 and
    // the stock shows the batch's sl.
    calc.qty = 0;
    gkc->setText(QStringLiteral("0"));
    m_batch = {};
    if (!batches->isEmpty()) {
        const StockBatch b = batches->current();
        m_batch = {b.ph, b.yxq, b.scrq};
        tph->setText(b.ph);
        tmjph->setText(b.mjph);
        tdate1->setDate(storedDateOrToday(b.scrq));
        // An empty or '0000-00' expiry ticks chkYxq and leaves the date at today. A text shorter
        // than 10 characters gets '-01' so a year-month value reads as the first of the month.
        if (b.yxq.isEmpty() || b.yxq == QLatin1String("0000-00"))
            chkYxq->setChecked(true);
        else
            tyxq->setDate(storedDateOrToday(b.yxq.size() < 10 ? b.yxq + QStringLiteral("-01") : b.yxq));
        calc.qty = 1;
        gkc->setText(numText(b.sl));
    }
    // Runs even with no batch, so amounts derived from the quantity follow the value set above
    // before showCalc repaints.
    calc.qtyChanged();
    showCalc();
}

void TF_Xsth_Sele::btnSpsjClick()
{
    tgpjjj->setFocus();
    // The price changes only when TF_Price::ask yields a value; otherwise the line keeps its
    // price.
    if (const auto p = TF_Price::ask(target().gSn, this)) {
        calc.setPrice(*p);
        showCalc();
    }
}

QString TF_Xsth_Sele::unitPrice(const QString &unit) const
{
    // The price offered for a unit is sreturn::returnPrice for this customer and product.
    return numText(sreturn::returnPrice(target().ghsSn, target().gSn, unit));
}

bool TF_Xsth_Sele::discountsOn() const { return isTrue(csJhzk); }

void TF_Xsth_Sele::completeValues(LineValues &v)
{
    // m_batch writes its batch texts into v first, given the expiry checkbox and both dates.
    m_batch.apply(v, chkYxq->isChecked(), tyxq->date(), tdate1->date());
    // f is the unit's conversion factor when csFzdw is on, else 1. The unit cost comes from
    // lineUnitCost on the current cost price at the target's warehouse and date, and the total
    // cost from lineCost on v.sl.
    const double f = isTrue(csFzdw) ? dwFactor(target().gSn, comDw->currentText()) : 1.0;
    const double cbj = lineUnitCost(costPrice(target().gSn, target().ckSn, target().date), f), zcb = lineCost(v.sl, cbj);
    const double lsj = strToFloatDef(tlsj->text(), 0);
    if (isCart(target().mode)) {
        v.extra = {{QStringLiteral("ts_cbj"), cbj}, {QStringLiteral("ts_zcb"), zcb}, {QStringLiteral("ts_lsj"), lsj},
                   {QStringLiteral("ts_zhdj"), f}};
        if (target().mode == LineEditMode::CartAdd) {
            v.extra.push_back({QStringLiteral("gl_djh2"), QString()});
            v.extra.push_back({QStringLiteral("idck"), 0});
        }
    } else {
        v.extra = {{QStringLiteral("th_cbj"), cbj}, {QStringLiteral("th_zcb"), zcb}, {QStringLiteral("th_lsj"), lsj},
                   {QStringLiteral("g_zhxs"), f}};
        if (target().mode == LineEditMode::PendingModi) v.extra.push_back({QStringLiteral("a_name"), adminName});
    }
}

QString TF_Xsth_Sele::writeRefusal() const
{
    // Only an edit of a pending document can be refused; every other mode returns an empty
    // refusal.
    if (target().mode != LineEditMode::PendingModi) return QString();
    return docs::pendingLineRefusal(sreturn::kind(), target().docNo, target().rowId);
}

void TF_Xsth_Sele::lineWritten(qint64 rowId)
{
    // Never more back under a batch than the customer bought of it.
    sreturn::spreadEditedLine(isCart(target().mode), rowId, target().ghsSn, target().docNo);
}
