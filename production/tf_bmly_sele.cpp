/*
 * Edits one requisition line in a dialog. FormActivate fills the fields from the product, the
 * warehouse's cost and stock, and, for an existing row, from the cart row or the requisition line.
 * btnOKClick checks the quantity in base units against the batch's stock, then writes through
 * writeRequisitionLine. m_filling stops the unit combo's change handler from repricing while the
 * fields are being filled. The LineMode in m_args decides which table is read and how the row is
 * written.
 */
#include "production/tf_bmly_sele.h"
#include "base/numbers.h"
#include "books/doc_lines.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/prices.h"
#include "books/stock_lines.h"
#include "engine/stock_rows.h"
#include "masterdata/tf_spxxgl_pic2.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace deptdocs;

TF_Bmly_Sele::TF_Bmly_Sele(const RequisitionLineArgs &args, QWidget *parent)
    : DocLineDialog("F_Bmly_Sele", QStringLiteral("领用商品设置"), true, parent), m_args(args)
{
    QWidget *info = page();
    placeGoods(GoodsLabels::Order::Transfer);
    lCbj = place(QStringLiteral("成本价："), tgpjjj = lineEdit(info, "tgpjjj"));
    place(QStringLiteral("数量："), tsl = lineEdit(info, "tsl"));
    comDw = keyedCombo(info, "comDw");
    lDw = place(QStringLiteral("单位："), comDw);
    place(QStringLiteral("备　注："), tph = lineEdit(info, "tph"));
    tph->setMaxLength(32);
    place(QStringLiteral("产品批号："), tph2 = lineEdit(info, "tph2"));
    place(QStringLiteral("灭菌批号："), tmjph = lineEdit(info, "tmjph"));
    place(QStringLiteral("有效期至："), tyxq = labelNamed(info, "tyxq"));
    place(QStringLiteral("生产日期："), tscrq = labelNamed(info, "tscrq"));
    // The batch fields are read-only; they are filled only from the batch page or from a stored
    // row.
    for (QLineEdit *e : {tph2, tmjph}) {
        e->setReadOnly(true);
        e->setMaxLength(64);
    }
    for (QLineEdit *e : {tgpjjj, tsl}) e->setValidator(new QDoubleValidator(e));
    addBatchPage();
    btnPic = new QPushButton(this);
    btnPic->setObjectName(QStringLiteral("btnPic"));
    btnPic->setText(QStringLiteral("查看图片(F4)"));
    addButtons(btnPic);
    connect(btnPic, &QPushButton::clicked, this, &TF_Bmly_Sele::btnPicClick);
    connect(comDw, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling) unitChanged();
    });
    resize(640, 400);
}

void TF_Bmly_Sele::FormActivate()
{
    // Stays set until the end, so that selecting a stored row's unit does not overwrite its stored
    // price with the cost.
    m_filling = true;
    fillUnits(comDw, lDw, m_args.gSn);
    showRow(openSelect(QStringLiteral("select * from jxc_goods where g_sn=?"), {m_args.gSn}));
    tsl->setText(QStringLiteral("1"));
    tph->clear();
    gkc->setText(getKcsl(m_args.ckSn, m_args.gSn));
    // Default price: the cost in the document's warehouse on its date, rounded to csXsws decimals.
    tgpjjj->setText(roundText(costPrice(m_args.gSn, m_args.ckSn, m_args.date), csXsws));
    batches->load(m_args.gSn, m_args.ckSn);
    // Cleared on every activation, so a new line carries no values left over from an earlier one.
    m_djh2.clear();
    m_idck = 0;
    // Loads row 0 of a stored row into the fields. Column names differ between tables, so the
    // quantity, price, note and batch column names are passed in.
    const auto load = [this](const ResultSet &r, const char *sl, const char *dj, const char *note, const char *ph) {
        if (r.isEmpty()) return;
        tsl->setText(r.text(0, sl));
        tgpjjj->setText(r.text(0, dj));
        tph->setText(r.text(0, note));
        comDw->selectText(r.text(0, "dw_name"));
        dwname->setText(r.text(0, "dw_name"));
        tph2->setText(r.text(0, ph));
        tmjph->setText(r.text(0, "t_mjph"));
        tyxq->setText(r.text(0, "t_yxq"));
        tscrq->setText(r.text(0, "t_scrq"));
        keepOrigin(r);
        showBatchStock(m_args.gSn, m_args.ckSn, tph2->text(), tyxq->text(), tscrq->text(), tmjph->text());
    };
    // CartAdd starts from the first unit and the first batch. CartModi reads the cart table. Line
    // and PendingLine read jxc_bmlysp, and only Line passes the entry's number.
    switch (m_args.mode) {
    case LineMode::CartAdd:
        comDw->setCurrentIndex(0);
        takeBatch();
        break;
    case LineMode::CartModi:
        load(lineRowValues(QStringLiteral("jxc_tempspxf2"), QStringLiteral("*"), m_args.rowId, true, QString()), "ts_sl", "ts_dj", "ts_note",
             "t_ph");
        break;
    default:
        load(lineRowValues(QStringLiteral("jxc_bmlysp"), QStringLiteral("*"), m_args.rowId, false, m_args.mode == LineMode::Line ? m_args.docNo : QString()),
             "ly_sl", "ly_dj", "t_ph", "t_ph2");
        break;
    }
    // The cost field and its label are shown only with showJj.
    tgpjjj->setVisible(showJj);
    lCbj->setVisible(showJj);
    m_filling = false;
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Bmly_Sele::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_F4) {
        // The key is zeroed so that F4 is consumed here.
        key = 0;
        btnPicClick();
    }
}

void TF_Bmly_Sele::btnPicClick()
{
    TF_Spxxgl_Pic2 pic(m_args.gSn + QStringLiteral(".jpg"), this);
    pic.showModal();
}

void TF_Bmly_Sele::unitChanged()
{
    // Example: with a cost of 2.5 per base unit and a factor of 10, the price shown is 25.00 when
    // csXsws is 2.
    const double factor = unitFactor(m_args.gSn, chosenUnit(comDw));
    tgpjjj->setText(roundText(costPrice(m_args.gSn, m_args.ckSn, m_args.date) * factor, csXsws));
}

void TF_Bmly_Sele::takeBatch()
{
    // All batch fields are cleared first, so that a selection with no batch keeps none of the
    // previous batch's values.
    tph->clear();
    tph2->clear();
    tmjph->clear();
    tyxq->clear();
    tscrq->clear();
    StockBatch b;
    if (!currentBatch(b)) {
        // No batch with stock: the line takes the stock without batch number.
        showBatchStock(m_args.gSn, m_args.ckSn, QString(), QString(), QString(), QString());
        return;
    }
    tph2->setText(b.ph);
    tmjph->setText(b.mjph);
    tyxq->setText(b.yxq);
    tscrq->setText(b.scrq);
    // The quantity resets to 1 whenever a batch is taken.
    tsl->setText(QStringLiteral("1"));
}

void TF_Bmly_Sele::btnOKClick()
{
    double q = 0, price = 0;
    // Either reader returning false stops the save, and nothing is written.
    if (!readQuantity(tsl, q) || !readCost(tgpjjj, price)) return;
    const QString unit = chosenUnit(comDw);
    Line l;
    l.entryNo = m_args.docNo;
    l.gSn = m_args.gSn;
    l.sl = q;
    l.dj = price;
    // Falls back to the product's base unit label when the combo has no text.
    l.dw = comDw->currentText().isEmpty() ? dwname->text() : comDw->currentText();
    l.factor = unitFactor(m_args.gSn, unit);
    l.note = tph->text();
    l.djh2 = m_djh2;
    l.idck = m_idck;
    l.ph = tph2->text();
    l.mjph = tmjph->text();
    l.yxq = tyxq->text();
    l.scrq = tscrq->text();
    Msg::BoxPrompter ask;
    // The line's batch is what it may take, in every mode.
    const QString stock =
        lineStockRefusal(q * l.factor, stocklines::batchStock(l.gSn, m_args.ckSn, l.ph, l.yxq, l.scrq, l.mjph), ask);
    // "-" means the operator declined at the prompt; any other non-empty text is a refusal that is
    // shown to them.
    if (stock == QLatin1String("-")) return;
    if (!stock.isEmpty()) {
        Msg::info(stock);
        return;
    }
    const QString refusal = writeRequisitionLine(m_args.mode, m_args.rowId, l);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    // m_written is set only after a successful write, so written() tells the caller whether a row
    // changed.
    m_written = true;
    accept();
}
