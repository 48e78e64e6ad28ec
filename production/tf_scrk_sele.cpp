/*
 * Configures the kit's line editor for production receipt and return lines. The constructor picks
 * the dialog style by kind, caps the note at 60 characters and drops the first tab; a return also
 * gets a batch page. FormActivate hides the unit, tax, discount and total fields and forgets any
 * remembered batch. It then takes the page's current batch for a new cart line, or reads the
 * edited line's stored batch values. takeBatch fills the batch fields from the page, and
 * completeValues copies them into the line, keeping stored dates while the batch number is
 * unchanged.
 */
#include "production/tf_scrk_sele.h"
#include "base/numbers.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_rules.h"
#include "production/dept_docs.h"
#include "ui/data_grid.h"
#include "ui/doc_form/batch_page.h"
#include "ui/keyed_combo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {
// The purchase history the kit reads is not shown here.
const LineEditorStyle kReceipt{"F_Scrk_Sele", "生产入库商品设置", false, "jxc_jhsp", "jxc_jhd", false};
// The two styles differ only in their caption.
const LineEditorStyle kReturn{"F_Scrk_Sele", "生产退库商品设置", false, "jxc_jhsp", "jxc_jhd", false};
} // namespace

TF_Scrk_Sele::TF_Scrk_Sele(const DocKind &kind, const LineTarget &target, QWidget *parent)
    : DocLineEditor(kind, deptdocs::isReturn(kind) ? kReturn : kReceipt, target, parent), m_doc(&kind)
{
    tnote->setMaxLength(60);
    // No purchase history here; a return chooses among the warehouse's batches.
    cxPage->removeTab(0);
    if (deptdocs::isReturn(kind)) {
        batches = new DocBatchPage;
        cxPage->addTab(batches, QStringLiteral("库存批次选择"));
        // The batch carried by the signal is ignored; takeBatch reads the page's current batch
        // instead.
        connect(batches, &DocBatchPage::taken, this, [this](const StockBatch &) { takeBatch(); });
    }
}

void TF_Scrk_Sele::FormActivate()
{
    // Only a return has a page. It is loaded with the target product's batches in the target
    // warehouse.
    if (batches) batches->load(target().gSn, target().ckSn);
    DocLineEditor::FormActivate();
    // One unit, no tax, no discount, no total to type: quantity × cost.
    for (QWidget *w : {static_cast<QWidget *>(comDw), findChild<QWidget *>(QStringLiteral("ttaxBox")), static_cast<QWidget *>(ttaxdj),
                       findChild<QWidget *>(QStringLiteral("tdzlBox")), static_cast<QWidget *>(tzje), static_cast<QWidget *>(gscjj)}) {
        w->setVisible(false);
        // A field's caption is found under the name "l_" plus the field's object name, and is
        // hidden with it when present.
        if (auto *l = findChild<QLabel *>(QStringLiteral("l_") + w->objectName())) l->setVisible(false);
    }
    // Tax is forced to zero and the calculator notified, so the shown amounts carry no tax.
    calc.tax = 0;
    calc.taxChanged();
    showCalc();
    cxPage->setVisible(batches != nullptr);
    // The remembered batch is cleared on every activation. A receipt has no page, so it always
    // keeps an empty m_ph and never reuses stored dates.
    m_ph.clear();
    m_yxq.clear();
    m_scrq.clear();
    if (!batches) return;
    if (target().mode == LineEditMode::CartAdd) {
        takeBatch();
    } else {
        // Modes other than CartAdd read the line's stored t_ph, t_yxq and t_scrq. If there is no
        // row, these stay empty.
        const ResultSet r = editedValues(QStringLiteral("t_ph,t_yxq,t_scrq"));
        if (r.rowCount()) {
            m_ph = r.text(0, 0);
            m_yxq = r.text(0, 1);
            m_scrq = r.text(0, 2);
        }
    }
    tsl->setFocus();
}

void TF_Scrk_Sele::takeBatch()
{
    // The production date first: its change proposes an expiry.
    tph->clear();
    tmjph->clear();
    tdate1->setDate(storedDateOrToday(QString()));
    tyxq->setDate(storedDateOrToday(QString()));
    chkYxq->setChecked(false);
    m_ph.clear();
    m_yxq.clear();
    m_scrq.clear();
    calc.qty = 0;
    gkc->setText(QStringLiteral("0"));
    if (!batches->isEmpty()) {
        const StockBatch b = batches->current();
        tph->setText(b.ph);
        tmjph->setText(b.mjph);
        tdate1->setDate(storedDateOrToday(b.scrq));
        // An empty expiry or "0000-00" ticks chkYxq and leaves the expiry date at today. A value
        // shorter than ten characters gets "-01" appended before it is parsed, so a month-only
        // value becomes that month's first day.
        if (b.yxq.isEmpty() || b.yxq == QLatin1String("0000-00"))
            chkYxq->setChecked(true);
        else
            tyxq->setDate(storedDateOrToday(b.yxq.size() < 10 ? b.yxq + QStringLiteral("-01") : b.yxq));
        m_ph = b.ph;
        m_yxq = b.yxq;
        m_scrq = b.scrq;
        // A batch gives quantity 1 and shows its stock in gkc, rounded to 8 places. With no batch,
        // the quantity stays 0 and the stock shows 0.
        calc.qty = 1;
        gkc->setText(roundText(b.sl, 8));
    }
    // The calculator is notified of the quantity and redrawn in both cases.
    calc.qtyChanged();
    showCalc();
}

void TF_Scrk_Sele::completeValues(LineValues &v)
{
    // The batch texts as typed: they key the batch rows.
    v.ph = tph->text().trimmed();
    // tmjph is kept only together with a batch number; with no batch number it is stored empty.
    v.mjph = v.ph.isEmpty() ? QString() : tmjph->text().trimmed();
    // The note is cut to 60 characters after sqlSafe, since sqlSafe may alter the typed text.
    v.bz = sqlSafe(tnote->text().trimmed()).left(60);
    // A batch taken and kept keeps its stored dates.
    if (!v.ph.isEmpty() && v.ph == m_ph) {
        v.yxq = m_yxq;
        v.scrq = m_scrq;
    }
}

QString TF_Scrk_Sele::writeRefusal() const
{
    // Only a line of a pending document can be refused here. Cart and entry lines get an empty
    // string, which means they may be written.
    if (target().mode != LineEditMode::PendingModi) return QString();
    return docs::pendingLineRefusal(*m_doc, target().docNo, target().rowId);
}
