/*
 * Return line editor: DocLineEditor with a batch page placed first, so a line is normally taken
 * from one stock batch of the return's warehouse. Taking a batch fills the batch number, the dates
 * and the shown stock. confirm checks the quantity against the stock preturn::editorStock
 * computes, then calls the kit's btnOKClick. completeValues adds the taken batch's stored dates
 * only while the batch number is unchanged.
 */
#include "purchase/tf_cgth_sele.h"
#include "base/numbers.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/doc_rules.h"
#include "books/prices.h"
#include "books/login_state.h"
#include "books/stock_lines.h"
#include "purchase/returns.h"
#include "ui/data_grid.h"
#include "ui/doc_form/batch_page.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {
const LineEditorStyle kStyle{"F_Cgth_Sele", "商品信息(采购退货)", false, "jxc_jhsp", "jxc_jhd", false};
} // namespace

TF_Cgth_Sele::TF_Cgth_Sele(const LineTarget &target, QWidget *parent) : DocLineEditor(preturn::kind(), kStyle, target, parent)
{
    batches = new DocBatchPage;
    cxPage->insertTab(0, batches, QStringLiteral("库存批次选择"));
    connect(batches, &DocBatchPage::taken, this, [this](const StockBatch &) { takeBatch(); });
    // The kit's OK handler is disconnected so that the stock check runs first.
    disconnect(btnOK, &QPushButton::clicked, nullptr, nullptr);
    connect(btnOK, &QPushButton::clicked, this, &TF_Cgth_Sele::confirm);
    connect(historyGrid, &DataGrid::rowDoubleClicked, this, [this](int) { takeHistory(); });
}

void TF_Cgth_Sele::takeHistory()
{
    if (qJhLs.isEmpty() || qJhLs.currentRow() < 0) return;
    // A double-clicked history row supplies a price and a quantity in base units.
    takeBaseUnitPrice(qJhLs.num(QStringLiteral("jh_dj")), qJhLs.num(QStringLiteral("jh_sl")));
}

void TF_Cgth_Sele::FormActivate()
{
    // Batches are loaded before the kit's activation, so takeBatch below has them.
    batches->load(target().gSn, target().ckSn);
    DocLineEditor::FormActivate();
    // For an existing line, the stored batch fields are read back and the shown stock becomes that
    // batch's stock.
    if (target().mode != LineEditMode::CartAdd && target().mode != LineEditMode::DocNew) {
        const ResultSet r = editedValues(QStringLiteral("t_ph,t_yxq,t_scrq,t_mjph"));
        if (r.rowCount()) {
            m_ph = r.text(0, 0);
            m_yxq = r.text(0, 1);
            m_scrq = r.text(0, 2);
            // The line's own batch is what it may take back to the supplier.
            gkc->setText(roundText(stocklines::batchStock(target().gSn, target().ckSn, m_ph, m_yxq, m_scrq, r.text(0, 3)), 8));
        }
    }
    cxPage->setCurrentIndex(0);
    // A new cart line starts on the current batch.
    if (target().mode == LineEditMode::CartAdd) takeBatch();
}

void TF_Cgth_Sele::takeBatch()
{
    // Every field is cleared first, so with no batches the line ends with quantity 0 and stock 0.
    tph->clear();
    tmjph->clear();
    m_ph.clear();
    m_yxq.clear();
    m_scrq.clear();
    tyxq->setDate(storedDateOrToday(QString()));
    tdate1->setDate(storedDateOrToday(QString()));
    chkYxq->setChecked(false);
    calc.qty = 0;
    gkc->setText(QStringLiteral("0"));
    if (!batches->isEmpty()) {
        const StockBatch b = batches->current();
        tph->setText(b.ph);
        tmjph->setText(b.mjph);
        m_ph = b.ph;
        m_yxq = b.yxq;
        m_scrq = b.scrq;
        // An empty or "0000-00" expiry checks chkYxq; a year-month value gets "-01" appended
        // before it is parsed as a date.
        if (b.yxq.isEmpty() || b.yxq == QLatin1String("0000-00"))
            chkYxq->setChecked(true);
        else
            tyxq->setDate(storedDateOrToday(b.yxq.size() < 10 ? b.yxq + QStringLiteral("-01") : b.yxq));
        tdate1->setDate(storedDateOrToday(b.scrq));
        calc.qty = 1;
        gkc->setText(roundText(b.sl, 8));
    }
    tsl->clear();
    showCalc();
}

void TF_Cgth_Sele::confirm()
{
    bool ok = false;
    const double q = tsl->text().trimmed().toDouble(&ok);
    // The stock check runs only for a readable positive quantity.
    if (ok && q > 0) {
        // With cs_fzdw the quantity is converted by the chosen unit's factor: 2 of a unit with
        // factor 12 is compared as 24.
        const double factor = isTrue(csFzdw) ? dwFactor(target().gSn, comDw->currentText()) : 1.0;
        // A batch taken from the page is the batch's stored texts.
        const bool taken = !m_ph.isEmpty() && (tph->text() == m_ph || tph->text() == sqlSafe(m_ph));
        const BatchShare line{taken ? m_ph : QString(), m_yxq, m_scrq, tmjph->text(), q};
        // The row id is passed only for an existing line; new lines pass 0.
        const double stock = preturn::editorStock(target().gSn, target().ckSn, line, factor, inCart(), target().docNo,
                                                  target().mode == LineEditMode::CartAdd || target().mode == LineEditMode::DocNew
                                                      ? 0
                                                      : target().rowId,
                                                  strToFloatDef(gkc->text(), 0));
        // Too little stock refuses the line without cs_kc, and asks the user with it.
        if (qtyAbove(q * factor, stock)) {
            if (!isTrue(csKc)) {
                Msg::info(QStringLiteral("库存数量小于退货数量，不能退货！"));
                return;
            }
            if (!Msg::yesNo(QStringLiteral("库存数量小于退货数量，退货后将产生负库存，继续退货吗?"))) return;
        }
    }
    btnOKClick();
}

void TF_Cgth_Sele::completeValues(LineValues &v)
{
    // A batch number typed over the one taken is no stored batch.
    if (v.ph.isEmpty() || (v.ph != m_ph && v.ph != sqlSafe(m_ph))) return;
    v.yxq = m_yxq;
    v.scrq = m_scrq;
}

QString TF_Cgth_Sele::writeRefusal() const
{
    // Only a pending return's line is checked, through the shared pending-line rule.
    if (target().mode != LineEditMode::PendingModi) return QString();
    return docs::pendingLineRefusal(preturn::kind(), target().docNo, target().rowId);
}

bool TF_Cgth_Sele::inCart() const
{
    return target().mode == LineEditMode::CartAdd || target().mode == LineEditMode::CartModi;
}

// After a write, preturn spreads the edited line, and inCart tells it whether the row is a cart
// row or a document row.
void TF_Cgth_Sele::lineWritten(qint64 rowId) { preturn::spreadEditedLine(inCart(), rowId, target().ckSn, target().docNo); }
