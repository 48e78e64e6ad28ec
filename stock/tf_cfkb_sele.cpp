/*
 * Edits one split result line. FormActivate fills it from a proposal for a new cart line, from a
 * jxc_tempspxf cart row, or from a jxc_cfsp line, depending on the mode. btnOKClick checks the
 * quantity and cost and hands a Line to writeLine. m_filling keeps the production-date handler
 * from overwriting a stored expiry while fields are filled, and m_shelfMonths, set during
 * activation, drives each later recomputation of the expiry.
 */
#include "stock/tf_cfkb_sele.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "books/combos.h"
#include "books/data_module.h"
#include "books/doc_kinds.h"
#include "books/doc_lines.h"
#include "books/login_state.h"
#include "ui/doc_form/line_editor.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace splitdocs;

TF_Cfkb_Sele::TF_Cfkb_Sele(const ResultLineArgs &args, QWidget *parent) : HvForm(parent), m_args(args)
{
    setObjectName(QStringLiteral("F_Cfkb_Sele"));
    setWindowTitle(QStringLiteral("商品信息(商品拆分)"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int row = 0;
    labels = new GoodsLabels(this, grid, row);
    grid->addWidget(new QLabel(QStringLiteral("预设进价："), this), row, 0);
    gscjj = labelNamed(this, "gscjj");
    grid->addWidget(gscjj, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("入库仓库："), this), row, 2);
    comCk = new KeyedCombo(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    grid->addWidget(comCk, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("拆分成本："), this), row, 0);
    tgpjjj = lineEdit(this, "tgpjjj");
    grid->addWidget(tgpjjj, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("拆分数量："), this), row, 2);
    tsl = lineEdit(this, "tsl");
    grid->addWidget(tsl, row++, 3);
    // Both fields accept only doubles, but btnOKClick still parses and checks them, because the
    // validator lets partial input through.
    for (QLineEdit *e : {tgpjjj, tsl}) {
        e->setValidator(new QDoubleValidator(e));
        e->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    }
    grid->addWidget(new QLabel(QStringLiteral("拆分成本是拆分商品的成本价"), this), row++, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("产品批号："), this), row, 0);
    tph = lineEdit(this, "tph");
    grid->addWidget(tph, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("灭菌批号："), this), row, 2);
    tmjph = lineEdit(this, "tmjph");
    grid->addWidget(tmjph, row++, 3);
    // Batch numbers are cut to 32 characters.
    for (QLineEdit *e : {tph, tmjph}) e->setMaxLength(32);
    grid->addWidget(new QLabel(QStringLiteral("生产日期："), this), row, 0);
    tdate1 = dateEdit(this, "tdate1", sysToday());
    grid->addWidget(tdate1, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("有效期至："), this), row, 2);
    auto *yl = new QHBoxLayout;
    tyxq = dateEdit(this, "tyxq", sysToday());
    chkYxq = new QCheckBox(QStringLiteral("空"), this);
    chkYxq->setObjectName(QStringLiteral("chkYxq"));
    yl->addWidget(tyxq, 1);
    yl->addWidget(chkYxq);
    grid->addLayout(yl, row++, 3);
    lay->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = addButton(this, buttons, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, buttons, "btnCancel", QStringLiteral("退出(Esc)"));
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_Cfkb_Sele::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Changing the production date clears 空 and sets the expiry to that date plus the shelf life.
    // This is skipped while FormActivate fills, so a stored expiry survives loading.
    connect(tdate1, &QDateEdit::dateChanged, this, [this] {
        if (m_filling) return;
        chkYxq->setChecked(false);
        tyxq->setDate(expiryFrom(tdate1->date(), m_shelfMonths, isTrue(csPosrq)));
    });
}

// A blank or "0000-00" stored value ticks 空. An unreadable date puts today in the editor, so it
// still holds a value.
void TF_Cfkb_Sele::setYxq(const QString &stored)
{
    const QDate d = storedExpiry(stored);
    chkYxq->setChecked(stored.trimmed().isEmpty() || stored == QLatin1String("0000-00"));
    tyxq->setDate(d.isValid() ? d : sysToday());
}

void TF_Cfkb_Sele::FormActivate()
{
    m_filling = true;
    // With csPosrq the expiry is a full day; otherwise it is a year and month.
    tyxq->setDisplayFormat(isTrue(csPosrq) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM"));
    // showGoods gets the product's g_kc as its stock figure and returns the shelf life in months,
    // which the date handler and a new line use.
    m_shelfMonths = labels->showGoods(m_args.gSn, queryScalar(QStringLiteral("select g_kc from jxc_goods where g_sn=?"), {m_args.gSn}));
    // The preset cost is shown with csHbfh before it and 元 after it.
    gscjj->setText(csHbfh + queryScalar(QStringLiteral("select g_scjj from jxc_goods where g_sn=?"), {m_args.gSn}) +
                   QStringLiteral("元"));
    fillWarehouses(*comCk);
    // The warehouse named by defaultCkName is preferred; if it is missing, the first one is used.
    if (!comCk->selectText(defaultCkName()) && comCk->count() > 0) comCk->setCurrentIndex(0);
    // The proposal is always computed, but only CartAdd uses it.
    const Proposal pr = resultProposal(m_args.source, m_args.coefficient, m_args.gSn);
    // Cart rows keep the warehouse in ghs_sn and document lines in ck_sn, so the prefix picks the
    // column: ts reads ghs_sn, cf reads ck_sn.
    const auto fromRow = [this](const ResultSet &r, const QString &p) {
        tgpjjj->setText(r.text(0, p + QStringLiteral("_dj")));
        tsl->setText(r.text(0, p + QStringLiteral("_sl")));
        tph->setText(r.text(0, "t_ph"));
        tmjph->setText(r.text(0, "t_mjph"));
        tdate1->setDate(storedDateOrToday(r.text(0, "t_scrq")));
        setYxq(r.text(0, "t_yxq"));
        comCk->selectKey(r.text(0, p == QLatin1String("ts") ? "ghs_sn" : "ck_sn"));
    };
    switch (m_args.mode) {
    case LineMode::CartAdd:
        // New line: the proposed cost rounded to csXsws, the proposed quantity, today as the
        // production date, and the expiry from today plus the shelf life.
        tgpjjj->setText(roundText(pr.dj, csXsws));
        tsl->setText(numText(pr.sl));
        tdate1->setDate(sysToday());
        chkYxq->setChecked(false);
        tyxq->setDate(expiryFrom(sysToday(), m_shelfMonths, isTrue(csPosrq)));
        break;
    case LineMode::CartModi: {
        const ResultSet r = lineRowValues(QStringLiteral("jxc_tempspxf"), QStringLiteral("*"), m_args.rowId, true, QString());
        // If the row is not found, the fields keep their defaults.
        if (!r.isEmpty()) fromRow(r, QStringLiteral("ts"));
        break;
    }
    default: {
        // Only LineMode::Line passes docNo; the other document modes pass an empty string.
        const ResultSet r = lineRowValues(QStringLiteral("jxc_cfsp"), QStringLiteral("*"), m_args.rowId, false,
                                          m_args.mode == LineMode::Line ? m_args.docNo : QString());
        if (!r.isEmpty()) fromRow(r, QStringLiteral("cf"));
        break;
    }
    }
    // Without showJj, both the typed cost and the preset cost are hidden; the hidden cost is still
    // saved.
    const bool jj = showJj;
    tgpjjj->setVisible(jj);
    gscjj->setVisible(jj);
    // From here on, production-date edits recompute the expiry.
    m_filling = false;
    tgpjjj->setFocus();
}

void TF_Cfkb_Sele::btnOKClick()
{
    bool ok = false, okCost = false;
    // Quantity is checked before cost. For example, "0", "-2" or "abc" is refused and the focus
    // goes back to tsl; an empty cost fails to parse and is refused next.
    const double q = tsl->text().trimmed().toDouble(&ok);
    const double dj = tgpjjj->text().trimmed().toDouble(&okCost);
    if (!ok || !(q > 0)) {
        Msg::info(QStringLiteral("数量不能为0或负数，重新输入！"));
        tsl->setFocus();
        return;
    }
    if (!okCost) {
        Msg::info(QStringLiteral("拆分成本必须是数字，重新输入！"));
        tgpjjj->setFocus();
        return;
    }
    Line l;
    l.entryNo = m_args.docNo;
    l.gSn = m_args.gSn;
    l.ckSn = comCk->currentKey();
    l.sl = q;
    l.dj = dj;
    l.ph = tph->text();
    l.mjph = tmjph->text();
    l.scrq = tdate1->date().toString(QStringLiteral("yyyy-MM-dd"));
    // A ticked 空 decides the stored expiry, whatever date the editor shows.
    l.yxq = expiryText(tyxq->date(), chkYxq->isChecked());
    // On a refusal the dialog stays open with the entered values; accept runs only when writeLine
    // returns an empty string.
    const QString refusal = writeLine(splitKind(), m_args.mode, m_args.rowId, l);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    accept();
}
