/*
 * Edits the counted quantity of one stock batch, for a new cart row, an existing cart row or a
 * document line. FormActivate loads the batch and, for an existing row, its stored count and book
 * quantity. It then shows the product, the warehouse's current book figure for the batch and the
 * cost. btnOKClick passes the batch key with the edited batch numbers, the book quantity held in
 * m_book, the count and the cost to writeCountLine. When that call returns a refusal, the dialog
 * stays open.
 */
#include "stock/tf_kcpd_sele.h"
#include "base/numbers.h"
#include "books/doc_lines.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>

using namespace stocktake;

// Cost and sterilisation batch are read-only, so the count and the product batch number are the
// only editable values. The validator accepts decimals.
TF_Kcpd_Sele::TF_Kcpd_Sele(const CountArgs &args, QWidget *parent)
    : DocLineDialog("F_Kcpd_Sele", QStringLiteral("盘点商品设置"), false, parent), m_args(args)
{
    placeGoods(GoodsLabels::Order::Count);
    place(QStringLiteral("盘点数量："), tsl = lineEdit(this, "tsl"));
    place(QStringLiteral("成本价："), tcbj = lineEdit(this, "tcbj"));
    place(QStringLiteral("产品批号："), tph = lineEdit(this, "tph"));
    place(QStringLiteral("灭菌批号："), tmjph = lineEdit(this, "tmjph"));
    place(QStringLiteral("生产日期："), tscrq = labelNamed(this, "tscrq"));
    place(QStringLiteral("有效期至："), tyxq = labelNamed(this, "tyxq"));
    tsl->setMaxLength(9);
    tsl->setValidator(new QDoubleValidator(tsl));
    tcbj->setReadOnly(true);
    tmjph->setReadOnly(true);
    tph->setMaxLength(32);
    placeNote(QStringLiteral("批号为空时，生产日期、有效期、灭菌批号自动置空"));
    addButtons();
    resize(560, 260);
}

void TF_Kcpd_Sele::FormActivate()
{
    // The batch shown: a new cart row's, else the edited row's.
    BatchKey b = m_args.batch;
    double count = 0;
    bool haveCount = false;
    // Cart rows read ts_sl,ts_dj from jxc_tempspxf and lines read pd_sl,kc_sl from jxc_kcpdsp. In
    // both cases the sixth and seventh columns are taken as count and book quantity. Only Line
    // mode passes the document number.
    if (m_args.mode != CountMode::CartAdd) {
        const bool cart = m_args.mode == CountMode::CartModi;
        const ResultSet r = lineRowValues(cart ? QStringLiteral("jxc_tempspxf") : QStringLiteral("jxc_kcpdsp"),
                                          QStringLiteral("g_sn,t_ph,t_yxq,t_scrq,t_mjph,") +
                                              (cart ? QStringLiteral("ts_sl,ts_dj") : QStringLiteral("pd_sl,kc_sl")),
                                          m_args.rowId, cart, m_args.mode == CountMode::Line ? m_args.docNo : QString());
        // If the row is missing, the passed batch is kept and the count falls back to the live
        // book quantity.
        if (!r.isEmpty()) {
            b = {r.text(0, 0), r.text(0, 1), r.text(0, 2), r.text(0, 3), r.text(0, 4)};
            count = r.num(0, 5);
            m_book = r.num(0, 6);
            haveCount = true;
        }
    }
    m_args.batch = b;
    showRow(openSelect(QStringLiteral("select * from jxc_goods where g_sn=?"), {b.gSn}));
    const BatchBook book = batchBook(m_args.ckSn, b);
    // A new cart row takes its book quantity at this moment. Edited rows keep the stored one read
    // above, or 0 when that row was not found.
    if (m_args.mode == CountMode::CartAdd) m_book = book.sl;
    // gkc is blank when the batch has no stock record. With 'g' and 15 digits, 3 shows as "3" and
    // 2.5 as "2.5".
    gkc->setText(book.found ? QString::number(book.sl, 'g', 15) : QString());
    tsl->setText(QString::number(haveCount ? count : book.sl, 'g', 15));
    // The warehouse's cost at the price decimals, as the quick add keeps it.
    tcbj->setText(roundText(book.cost, csXsws));
    tph->setText(b.ph);
    tmjph->setText(b.mjph);
    tscrq->setText(b.scrq);
    tyxq->setText(b.yxq);
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Kcpd_Sele::btnOKClick()
{
    bool ok = false;
    // Empty or non-numeric text stops here, and focus returns to the count.
    const double count = tsl->text().trimmed().toDouble(&ok);
    if (!ok) {
        Msg::info(QStringLiteral("数量不能为负数！"));
        tsl->setFocus();
        return;
    }
    BatchKey b = m_args.batch;
    // Only the two batch numbers are taken back from the fields; the dates stay as they were
    // loaded.
    b.ph = tph->text();
    b.mjph = tmjph->text();
    const QString refusal = writeCountLine(m_args.mode, m_args.rowId, {b, m_book, count, tcbj->text().toDouble(), m_args.docNo});
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        tsl->setFocus();
        return;
    }
    accept();
}
