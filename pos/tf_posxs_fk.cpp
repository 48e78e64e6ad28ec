/*
 * Runs the till's payment dialog: it takes the amount due and the member balance from a Context,
 * spreads the due over six payment editors, keeps the change label current and posts the sale on
 * save. Unless joint payment (chkLh) is on, one editor holds the amount: a positive amount typed
 * into one zeroes the others, and a mouse click into an empty editor moves the due there. m_busy
 * marks filling done by the dialog itself, so those focus and text changes neither move the due
 * nor recompute change midway; each such pass ends with one setJeChg. After a successful post the
 * dialog accepts and exposes the posted result, the paid amount and the print choices.
 */
#include "pos/tf_posxs_fk.h"
#include "base/numbers.h"
#include "base/text_safe.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "engine/post_docs.h"
#include "ui/msg_box.h"
#include "ui/money_box.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Reads an editor as a number; empty or non-numeric text counts as 0.
double num(const QLineEdit *e) { return strToFloatDef(e->text().trimmed(), 0); }
} // namespace

TF_Posxs_Fk::TF_Posxs_Fk(const Context &c, QWidget *parent) : HvForm(parent), m_c(c)
{
    setObjectName(QStringLiteral("F_Posxs_Fk"));
    setWindowTitle(QStringLiteral("付款"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    // As large as its fields, never resized: a resizable window gets the
    // window manager's resize bar under its buttons.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    auto *form = new QFormLayout;
    auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    yfje = label("yfje");
    zhje = label("zhje");
    zlje = label("zlje");
    tfkje = edit("tfkje");
    tczk = edit("tczk");
    tyhk = edit("tyhk");
    tdjq = edit("tdjq");
    twxje = edit("twxje");
    tzfbje = edit("tzfbje");
    tmlje = edit("tmlje");
    tmlje2 = edit("tmlje2");
    // Hidden holder of the cashier's write-off ceiling, loaded in FormActivate and read by
    // writeOffTyped and payment().
    tmlje2->hide();
    tnote = edit("tnote");
    txp = edit("txp");
    form->addRow(QStringLiteral("应付金额："), yfje);
    form->addRow(QStringLiteral("账户余额："), zhje);
    form->addRow(QStringLiteral("现金金额："), tfkje);
    form->addRow(QStringLiteral("储值卡："), tczk);
    form->addRow(QStringLiteral("银行卡："), tyhk);
    form->addRow(QStringLiteral("代金券："), tdjq);
    form->addRow(QStringLiteral("微信："), twxje);
    form->addRow(QStringLiteral("支付宝："), tzfbje);
    form->addRow(QStringLiteral("抹零金额："), tmlje);
    form->addRow(QStringLiteral("找零金额："), zlje);
    form->addRow(QStringLiteral("单据备注："), tnote);
    lay->addLayout(form);
    auto *opts = new QHBoxLayout;
    chkXp = new QCheckBox(QStringLiteral("打印小票(F4)"), this);
    chkXp->setObjectName(QStringLiteral("chkXp"));
    opts->addWidget(chkXp);
    opts->addWidget(txp);
    opts->addWidget(new QLabel(QStringLiteral("份"), this));
    chkLh = new QCheckBox(QStringLiteral("使用联合结账(F8)"), this);
    chkLh->setObjectName(QStringLiteral("chkLh"));
    opts->addWidget(chkLh);
    lay->addLayout(opts);
    auto *bar = new QHBoxLayout;
    btnWxzf = addButton(this, bar, "btnWxzf", QStringLiteral("微信收款(F6)"));
    bar->addStretch();
    btnSave = addButton(this, bar, "btnSave", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("取消(Esc)"));
    lay->addLayout(bar);
    // F6 is freed from any button binding so FormKeyDown decides it, clicking WeChat only when
    // that button shows and an amount is entered.
    unbindKey(Qt::Key_F6);
    connect(btnSave, &QPushButton::clicked, this, &TF_Posxs_Fk::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnWxzf, &QPushButton::clicked, this, [] { /* no online payment: the amount stays as typed */ });
    // Money in whole cents: a fraction of a cent is never typed.
    for (QLineEdit *e : {tfkje, tczk, tyhk, tdjq, twxje, tzfbje, tmlje}) takeCents(e);
    // The six payment editors report focus through eventFilter and user edits through typed;
    // textEdited fires only on typing, so the dialog's own setText calls do not come back here.
    for (QLineEdit *e : family()) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, [this, e] { typed(e); });
    }
    connect(tmlje, &QLineEdit::textEdited, this, &TF_Posxs_Fk::writeOffTyped);
    yfje->setText(m_c.due);
    zhje->setText(m_c.balance);
}

// The write-off editor is not a member, so the single-payment rules never zero or fill it.
QList<QLineEdit *> TF_Posxs_Fk::family() const { return {tfkje, tczk, tyhk, tdjq, twxje, tzfbje}; }

void TF_Posxs_Fk::FormActivate()
{
    // Resets every field for a fresh attempt; it is also rerun after the bill's due changed at
    // save.
    m_busy = true;
    btnSave->setEnabled(true);
    chkLh->setChecked(false);
    btnWxzf->setVisible(isTrue(csWxzf));
    tmlje->setText(QStringLiteral("0"));
    zlje->setText(QStringLiteral("0"));
    for (QLineEdit *e : family()) e->setText(QStringLiteral("0"));
    tnote->clear();
    tfkje->setText(m_c.due);
    // The card editor is usable only when the balance label's text is not exactly "0".
    tczk->setEnabled(zhje->text() != QLatin1String("0"));
    const double due = strToFloatDef(m_c.due, 0);
    // The whole due goes on the card when the balance covers it: a balance of 150 and a due of 120
    // leave cash 0 and card 120.
    if (strToFloatDef(m_c.balance, 0) >= due && tczk->isEnabled()) {
        tfkje->setText(QStringLiteral("0"));
        tczk->setText(m_c.due);
    }
    tmlje2->setText(queryScalar(QStringLiteral("select a_zreoje from jxc_admin where a_name=?"), {adminName}));
    const ResultSet pp = openSelect(QStringLiteral("select pp_zjdy,pp_fs from jxc_posprint limit 1"));
    // Receipt printing starts checked when the print settings row's first column is nonzero or
    // reads "True"; copies come from its second column, or 1 without a row.
    chkXp->setChecked(!pp.isEmpty() && (pp.num(0, 0) != 0 || pp.text(0, 0) == QLatin1String("True")));
    txp->setText(pp.isEmpty() ? QStringLiteral("1") : pp.text(0, 1));
    txp->setEnabled(true);
    tfkje->setFocus();
    tfkje->selectAll();
    m_busy = false;
    setJeChg();
}

bool TF_Posxs_Fk::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn)
        if (auto *edit = qobject_cast<QLineEdit *>(o)) entered(edit, static_cast<QFocusEvent *>(e)->reason());
    return HvForm::eventFilter(o, e);
}

void TF_Posxs_Fk::entered(QLineEdit *e, Qt::FocusReason reason)
{
    // With 联合结账 checked, or while the dialog itself is filling fields, no amount is moved.
    if (m_busy || chkLh->isChecked()) return;
    // The due moves only to an empty editor the cashier clicked while every
    // other one is empty: passing through with Enter or Tab, or clicking
    // back into an amount, leaves each amount where it was typed.
    if (reason != Qt::MouseFocusReason || num(e) != 0) return;
    for (QLineEdit *f : family())
        if (f != e && num(f) != 0) return;
    m_busy = true;
    for (QLineEdit *f : family()) f->setText(QStringLiteral("0"));
    // The due less the write-off, to cents: a due of 88.80 with a write-off of 0.80 puts 88 in the
    // clicked editor.
    e->setText(numText(roundN(strToFloatDef(m_c.due, 0) - num(tmlje), 2)));
    e->selectAll();
    m_busy = false;
    setJeChg();
}

void TF_Posxs_Fk::typed(QLineEdit *e)
{
    // A card amount above the balance is cut to the balance.
    if (e == tczk && num(tczk) > strToFloatDef(zhje->text(), 0)) tczk->setText(zhje->text());
    // Outside joint payment the typed editor becomes the only payment; a zero or negative entry
    // leaves the others as they were.
    if (!m_busy && !chkLh->isChecked() && num(e) > 0) {
        m_busy = true;
        for (QLineEdit *f : family())
            if (f != e) f->setText(QStringLiteral("0"));
        m_busy = false;
    }
    setJeChg();
}

void TF_Posxs_Fk::writeOffTyped()
{
    m_busy = true;
    // The write-off is held to the cashier's limit, then the first editor with a positive amount
    // absorbs it: a due of 100.50, cash of 100.50 and a write-off of 0.50 turn cash into 100.
    const double limit = num(tmlje2);
    if (num(tmlje) > limit) tmlje->setText(numText(limit));
    const QList<QLineEdit *> f = family();
    for (QLineEdit *e : f) {
        if (num(e) <= 0) continue;
        double others = 0;
        for (QLineEdit *o : f)
            if (o != e) others += num(o);
        e->setText(numText(roundN(strToFloatDef(m_c.due, 0) - num(tmlje) - others, 8)));
        break;
    }
    m_busy = false;
    setJeChg();
}

pos::Payment TF_Posxs_Fk::payment() const
{
    pos::Payment p;
    p.due = strToFloatDef(m_c.due, 0);
    p.cash = num(tfkje);
    p.card = num(tczk);
    p.bank = num(tyhk);
    p.voucher = num(tdjq);
    p.wechat = num(twxje);
    p.alipay = num(tzfbje);
    p.writeOff = num(tmlje);
    p.limit = num(tmlje2);
    return p;
}

void TF_Posxs_Fk::setJeChg()
{
    if (m_busy) return;
    bool ok = false;
    // Change is left as it is while the due does not parse as a number.
    m_c.due.toDouble(&ok);
    if (!ok) return;
    zlje->setText(pos::tillMoney(payment().change()));
}

void TF_Posxs_Fk::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    switch (key) {
    case Qt::Key_F4:
        chkXp->toggle();
        txp->setFocus();
        key = 0;
        break;
    case Qt::Key_F6:
        if (btnWxzf->isVisible() && num(twxje) > 0) btnWxzf->click();
        key = 0;
        break;
    case Qt::Key_F8:
        chkLh->toggle();
        key = 0;
        break;
    default:
        break;
    }
}

bool TF_Posxs_Fk::printReceipt() const { return chkXp->isEnabled() && chkXp->isChecked(); }

// The copies text is read as a number and truncated: "2.9" gives 2, and empty or non-numeric text
// gives 0.
int TF_Posxs_Fk::copies() const { return int(strToFloatDef(txp->text().trimmed(), 0)); }

void TF_Posxs_Fk::btnSaveClick()
{
    // A disabled button or an already posted bill stops a second post from a repeated click.
    if (!btnSave->isEnabled() || posted()) return;
    const pos::Payment p = payment();
    const QString refusal = pos::paymentRefusal(p);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    QString question;
    // Asked only for a member card sale whose balance falls short of the due; the question text
    // then travels with the sale.
    if (tczk->isEnabled() && !m_c.sale.cardNo.isEmpty() && strToFloatDef(zhje->text(), 0) < p.due) {
        if (!Msg::yesNo(pos::kCardShort)) return;
        question = pos::kCardShort;
    }
    // The lines take their batches again in the write: an expired one is
    // asked about first, unless the cashier answered for it on this bill.
    QSet<QString> toAsk;
    if (const QString q = pos::expiredQuestion(m_c.sale.djh, m_c.sale.ckSn, m_c.sale.expiredAnswered, &toAsk); !q.isEmpty()) {
        if (!Msg::yesNo(q)) return;
        // Batches answered Yes here are remembered, so a retry of the same bill does not ask about
        // them again.
        m_c.sale.expiredAnswered += toAsk;
    }
    // Disabled before posting so nothing reaches the post twice while it runs; every failure path
    // enables it again.
    btnSave->setEnabled(false);
    pos::Sale s = m_c.sale;
    s.pay = p;
    s.note = tnote->text();
    s.question = question;
    try {
        m_done = pos::postSale(s);
    } catch (const Refusal &r) {
        Msg::refused(r);
        btnSave->setEnabled(true);
        // The bill's lines changed since the dialog opened: it asks again
        // for what they come to now.
        if (r.text() == pos::kDueNotLines) {
            // The due is reloaded from the bill and the dialog is reset, so the cashier pays the
            // new amount from the start.
            m_c.due = pos::billDue(m_c.sale.djh);
            yfje->setText(m_c.due);
            FormActivate();
        }
        return;
    } catch (const std::exception &e) {
        // Nothing was written: the cashier may try again.
        Msg::warning(QString::fromUtf8(e.what()));
        btnSave->setEnabled(true);
        return;
    }
    // A due of 100.50 with a write-off of 0.50 gives 100.00 paid.
    m_paid = roundN(p.due - p.writeOff, 2); // as the sale stores it
    accept();
}
