/*
 * Fills and saves the return line dialog. FormActivate reads the requisition line lyLineId joined
 * to its goods row, together with its unit factor. It shows the line's document number,
 * quantities, batch data and the stock in the context warehouse. It then fills the editable fields
 * by mode. A new cart row proposes the quantity still out and a return price; a cart row or a
 * stored line shows its saved values. btnOKClick reads the quantity and cost and writes one
 * ReturnLine through writeReturnLine. When a refusal comes back, the dialog stays open with it.
 */
#include "production/tf_bmth_sele.h"
#include "base/numbers.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "engine/stock_rows.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>

using namespace deptdocs;

TF_Bmth_Sele::TF_Bmth_Sele(const ReturnLineArgs &args, QWidget *parent)
    : DocLineDialog("F_Bmth_Sele", QStringLiteral("退回商品设置"), false, parent), m_args(args)
{
    placeGoods(GoodsLabels::Order::Receipt);
    place(QStringLiteral("领用单号："), lydjh = labelNamed(this, "lydjh"));
    place(QStringLiteral("领用数量："), lysl = labelNamed(this, "lysl"));
    place(QStringLiteral("已退回数："), hhsl = labelNamed(this, "hhsl"));
    place(QStringLiteral("产品批号："), tph = labelNamed(this, "tph"));
    place(QStringLiteral("灭菌批号："), tmjph = labelNamed(this, "tmjph"));
    place(QStringLiteral("有效期至："), tyxq = labelNamed(this, "tyxq"));
    place(QStringLiteral("生产日期："), tscrq = labelNamed(this, "tscrq"));
    place(QStringLiteral("退回数量："), tsl = lineEdit(this, "tsl"));
    lCbj = place(QStringLiteral("成本价："), tgpjjj = lineEdit(this, "tgpjjj"));
    place(QStringLiteral("备　注："), tnote = lineEdit(this, "tnote"));
    tnote->setMaxLength(60);
    for (QLineEdit *e : {tsl, tgpjjj}) e->setValidator(new QDoubleValidator(e));
    addButtons();
    resize(560, 320);
}

void TF_Bmth_Sele::FormActivate()
{
    // Only a goods row with g_jy=0 and a g_sn other than '00000000' matches; otherwise r is empty
    // and the read-only labels stay blank.
    const ResultSet r = openSelect(QStringLiteral("select a.g_name,a.gg_name,a.color_name,a.g_sccs,a.g_bz,b.*,%1 as unit_factor "
                                                  "from jxc_goods a,jxc_bmlysp b where a.g_jy=0 and a.g_sn<>'00000000' and "
                                                  "a.g_sn=b.g_sn and b.id=?")
                                       .arg(lineFactorSql(deptdocs::requisitionKind(), QStringLiteral("b."))),
                                   {m_args.lyLineId});
    if (!r.isEmpty()) {
        showRow(r);
        lydjh->setText(r.text(0, "gl_djh"));
        lysl->setText(r.text(0, "ly_sl"));
        // Shows ly_hhsl plus ly_qxsl; for example 3 and 2 show 5. The 'g' format with 15 digits
        // drops trailing zeros.
        hhsl->setText(QString::number(r.num(0, "ly_hhsl") + r.num(0, "ly_qxsl"), 'g', 15));
        tph->setText(r.text(0, "t_ph2"));
        tmjph->setText(r.text(0, "t_mjph"));
        tyxq->setText(r.text(0, "t_yxq"));
        tscrq->setText(r.text(0, "t_scrq"));
        // The stock shown is that of the goods in the context warehouse, not the requisition's.
        gkc->setText(getKcsl(m_args.ckSn, r.text(0, "g_sn")));
    }
    // A missing row, or a factor of zero or less, falls back to 1, so the price is never scaled by
    // zero.
    const double factor = !r.isEmpty() && r.num(0, "unit_factor") > 0 ? r.num(0, "unit_factor") : 1.0;
    switch (m_args.mode) {
    case LineMode::CartAdd:
        // A new cart row proposes the whole quantity still out on the requisition line.
        tsl->setText(QString::number(openQuantity(m_args.lyLineId), 'g', 15));
        // The price comes from returnPrice with the factor above and is rounded to csXsws digits;
        // it stays empty when the requisition line was not found.
        tgpjjj->setText(r.isEmpty() ? QString()
                                    : roundText(returnPrice(m_args.lyLineId, r.text(0, "g_sn"), factor, m_args.ckSn,
                                                            m_args.date),
                                                csXsws));
        tnote->clear();
        break;
    case LineMode::CartModi: {
        // The three values arrive in the order asked for: quantity, price, note.
        const ResultSet c = lineRowValues(QStringLiteral("jxc_tempspxf2"), QStringLiteral("ts_sl,ts_dj,ts_note"), m_args.rowId, true, QString());
        if (!c.isEmpty()) {
            tsl->setText(c.text(0, 0));
            tgpjjj->setText(c.text(0, 1));
            tnote->setText(c.text(0, 2));
        }
        break;
    }
    // Any other mode reads the stored line from jxc_bmlysp; only LineMode::Line narrows it by the
    // document number m_args.djh.
    default: {
        const ResultSet l = lineRowValues(QStringLiteral("jxc_bmlysp"), QStringLiteral("ly_sl,ly_dj,t_ph"), m_args.rowId, false,
                                          m_args.mode == LineMode::Line ? m_args.djh : QString());
        if (!l.isEmpty()) {
            tsl->setText(l.text(0, 0));
            tgpjjj->setText(l.text(0, 1));
            tnote->setText(l.text(0, 2));
        }
        break;
    }
    }
    // The cost field and its label follow showJj, so the price can be hidden while it is still
    // saved.
    tgpjjj->setVisible(showJj);
    lCbj->setVisible(showJj);
    // Selecting all lets the first keystroke replace the proposed quantity.
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Bmth_Sele::btnOKClick()
{
    double q = 0, price = 0;
    // If either reader fails, the dialog stays open and nothing is written.
    if (!readQuantity(tsl, q) || !readCost(tgpjjj, price)) return;
    ReturnLine l;
    l.lyLineId = m_args.lyLineId;
    l.sl = q;
    l.dj = price;
    l.note = tnote->text();
    // An empty string means the line was written; any other text is the reason it was not.
    const QString refusal = writeReturnLine(m_args.mode, m_args.rowId, m_args.djh, l);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        tsl->setFocus();
        return;
    }
    accept();
}
