/*
 * Edits one transfer line: its unit, transfer price, quantity and the batch taken from the source
 * warehouse's batch page. FormActivate fills the fields with m_filling set, so the unit combo's
 * change handler does not overwrite loaded prices. A new cart line gets the computed transfer
 * price and the current batch. A cart change is read from jxc_tempspxf2, and entry and pending
 * lines are read from jxc_dbsp. btnOKClick builds a TransferLine and checks the base-unit quantity
 * against the chosen batch's stock. It then writes through writeTransferLine and closes only if no
 * refusal comes back.
 */
#include "stock/tf_kcdb_sele.h"
#include "base/numbers.h"
#include "base/prompter.h"
#include "books/data_module.h"
#include "books/doc_lines.h"
#include "books/login_state.h"
#include "books/prices.h"
#include "books/stock_lines.h"
#include "engine/stock_rows.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>

using namespace stockdocs;

TF_Kcdb_Sele::TF_Kcdb_Sele(const TransferLineArgs &args, QWidget *parent)
    : DocLineDialog("F_Kcdb_Sele", QStringLiteral("商品信息(库存调拨)"), true, parent), m_args(args)
{
    QWidget *info = page();
    placeGoods(GoodsLabels::Order::Transfer);
    comDw = keyedCombo(info, "comDw");
    lDw = place(QStringLiteral("单位："), comDw);
    place(QStringLiteral("单价："), tgpjjj = lineEdit(info, "tgpjjj"));
    tgpjjj->setMaxLength(9);
    tgsj = lineEdit(info, "tgsj");
    tgsj->hide();
    // The sale price is never shown or editable, but it still carries the value written as the
    // line's sj.
    tgsj->setEnabled(false);
    place(QStringLiteral("数量："), tsl = lineEdit(info, "tsl"));
    place(QStringLiteral("产品批号："), tph = lineEdit(info, "tph"));
    place(QStringLiteral("灭菌批号："), tmjph = lineEdit(info, "tmjph"));
    place(QStringLiteral("有效期至："), tyxq = labelNamed(info, "tyxq"));
    place(QStringLiteral("生产日期："), tscrq = labelNamed(info, "tscrq"));
    for (QLineEdit *e : {tph, tmjph}) {
        // Batch fields are not typed; they are set only from the batch page or from the stored
        // row.
        e->setReadOnly(true);
        e->setMaxLength(32);
    }
    for (QLineEdit *e : {tgpjjj, tsl}) e->setValidator(new QDoubleValidator(e));
    addBatchPage();
    addButtons();
    connect(comDw, &QComboBox::currentIndexChanged, this, [this] {
        // Index changes made while FormActivate fills the combo are ignored, so stored prices are
        // not replaced by recomputed ones.
        if (!m_filling) unitChanged();
    });
    resize(620, 380);
}

void TF_Kcdb_Sele::FormActivate()
{
    m_filling = true;
    fillUnits(comDw, lDw, m_args.gSn);
    const ResultSet g = openSelect(QStringLiteral("select * from jxc_goods where g_sn=?"), {m_args.gSn});
    showRow(g);
    if (!g.isEmpty()) {
        tgpjjj->setText(g.text(0, "g_jj"));
        tgsj->setText(g.text(0, "g_sj"));
    }
    // The default quantity is 1; the modify modes overwrite it with the stored quantity.
    tsl->setText(QStringLiteral("1"));
    gkc->setText(getKcsl(m_args.ckSn, m_args.gSn));
    batches->load(m_args.gSn, m_args.ckSn);
    m_djh2.clear();
    // Both are cleared on every activation, so a line does not inherit the origin of a previously
    // opened row; batchFields passes the stored row to keepOrigin.
    m_idck = 0;
    const auto batchFields = [this](const ResultSet &r) {
        tph->setText(r.text(0, "t_ph"));
        tmjph->setText(r.text(0, "t_mjph"));
        tyxq->setText(r.text(0, "t_yxq"));
        tscrq->setText(r.text(0, "t_scrq"));
        keepOrigin(r);
        showBatchStock(m_args.gSn, m_args.ckSn, tph->text(), tyxq->text(), tscrq->text(), tmjph->text());
    };
    switch (m_args.mode) {
    case TransferLineMode::CartAdd:
        comDw->setCurrentIndex(0);
        // An empty unit means the base unit, and the price is rounded to csXsws decimals.
        // takeBatch then fills the batch from the page's current row.
        tgpjjj->setText(roundText(transferPrice(m_args.gSn, QString(), m_args.ckSn, m_args.date), csXsws));
        takeBatch();
        break;
    case TransferLineMode::CartModi: {
        const ResultSet r = lineRowValues(QStringLiteral("jxc_tempspxf2"), QStringLiteral("*"), m_args.rowId, true, QString());
        // If the cart row is gone, the defaults set above remain.
        if (r.isEmpty()) break;
        tsl->setText(r.text(0, "ts_sl"));
        tgpjjj->setText(r.text(0, "ts_dj"));
        tgsj->setText(r.text(0, "ts_lsj"));
        comDw->selectText(r.text(0, "dw_name"));
        dwname->setText(r.text(0, "dw_name"));
        batchFields(r);
        break;
    }
    default: {
        const ResultSet r = lineRowValues(QStringLiteral("jxc_dbsp"), QStringLiteral("*"), m_args.rowId, false,
                                          m_args.mode == TransferLineMode::Line ? m_args.docNo : QString());
        if (r.isEmpty()) break;
        tsl->setText(r.text(0, "db_sl"));
        tgpjjj->setText(r.text(0, "db_dj"));
        tgsj->setText(r.text(0, "db_sj"));
        comDw->selectText(r.text(0, "dw_name"));
        dwname->setText(r.text(0, "dw_name"));
        batchFields(r);
        break;
    }
    }
    tgpjjj->setVisible(showJj);
    m_filling = false;
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Kcdb_Sele::unitChanged()
{
    const QString unit = chosenUnit(comDw);
    // With no unit chosen, the product's own sale price is used; otherwise the sale price of that
    // unit from jxc_goodsdw is used.
    tgsj->setText(unit.isEmpty()
                      ? queryScalar(QStringLiteral("select g_sj from jxc_goods where g_sn=?"), {m_args.gSn})
                      : queryScalar(QStringLiteral("select g_sj from jxc_goodsdw where g_sn=? and dw_name=?"), {m_args.gSn, unit}));
    tgpjjj->setText(roundText(transferPrice(m_args.gSn, unit, m_args.ckSn, m_args.date), csXsws));
}

void TF_Kcdb_Sele::takeBatch()
{
    tph->clear();
    tmjph->clear();
    tyxq->clear();
    tscrq->clear();
    StockBatch b;
    // Without a current batch, all four batch fields stay empty.
    if (!currentBatch(b)) return;
    tph->setText(b.ph);
    tmjph->setText(b.mjph);
    tyxq->setText(b.yxq);
    tscrq->setText(b.scrq);
    // Taking a batch resets the quantity to 1.
    tsl->setText(QStringLiteral("1"));
}

void TF_Kcdb_Sele::btnOKClick()
{
    double q = 0;
    if (!readQuantity(tsl, q)) return;
    const QString unit = chosenUnit(comDw);
    TransferLine l;
    l.entryNo = m_args.docNo;
    l.gSn = m_args.gSn;
    l.sl = q;
    l.dj = tgpjjj->text().trimmed().toDouble();
    l.sj = tgsj->text().trimmed().toDouble();
    // If the combo has no text, the unit name shown from the stored row is used.
    l.dw = comDw->currentText().isEmpty() ? dwname->text() : comDw->currentText();
    // The quantity is converted to base units for the stock check. Example: 2 of a unit with
    // factor 12 is compared as 24.
    l.factor = unitFactor(m_args.gSn, unit);
    l.djh2 = m_djh2;
    l.idck = m_idck;
    l.ph = tph->text();
    l.mjph = tmjph->text();
    l.yxq = tyxq->text();
    l.scrq = tscrq->text();
    // The line's batch is what it may take, in every mode.
    const double stock = stocklines::batchStock(l.gSn, m_args.ckSn, l.ph, l.yxq, l.scrq, l.mjph);
    if (qtyAbove(q * l.factor, stock)) {
        if (!isTrue(csKc)) {
            Msg::info(QStringLiteral("调拨数量不能大于库存数量，重新输入！"));
            return;
        }
        if (!Msg::yesNo(QStringLiteral("调拨数量不能大于库存数量，调拨后将产生负库存，继续调拨吗?"))) return;
    }
    // An empty refusal means the row was written; any text is shown and the dialog stays open.
    const QString refusal = writeTransferLine(m_args.mode, m_args.rowId, l);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    // Recorded so that callers can tell, through written(), that a row was saved.
    m_written = true;
    accept();
}
