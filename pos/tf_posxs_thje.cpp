/*
 * Asks how the refund for a till return is paid back. It is built with the due amount as text and
 * a member flag. FormActivate puts the whole amount in cash and zero everywhere else. Each edit of
 * an amount field runs amountChanged, which caps the stored-value part at the amount due and
 * recomputes the change from refund(). btnOkClick recomputes, asks pos::refundRefusal, and sets
 * m_ok and accepts only when there is no refusal. The caller then reads confirmed(), refund() and
 * printReceipt().
 */
#include "pos/tf_posxs_thje.h"
#include "base/numbers.h"
#include "base/text_safe.h"
#include "pos/checkout.h"
#include "ui/msg_box.h"
#include "ui/widget_kit.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Empty or unparsable text counts as 0.
double num(const QLineEdit *e) { return strToFloatDef(e->text().trimmed(), 0); }
} // namespace

TF_Posxs_Thje::TF_Posxs_Thje(const QString &due, bool memberSale, QWidget *parent) : HvForm(parent), m_due(due)
{
    setObjectName(QStringLiteral("F_Posxs_Thje"));
    setWindowTitle(QStringLiteral("退货金额"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    // As large as its fields, never resized: a resizable window gets the
    // window manager's resize bar under its buttons.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    auto *form = new QFormLayout;
    posyfje = labelNamed(this, "posyfje", pos::tillMoney(strToFloatDef(due, 0))); // as the till shows it
    zlje = labelNamed(this, "zlje", pos::tillMoney(0));
    tfkje = lineEdit(this, "tfkje");
    tczk = lineEdit(this, "tczk");
    tyhk = lineEdit(this, "tyhk");
    tdjq = lineEdit(this, "tdjq");
    twxje = lineEdit(this, "twxje");
    tzfbje = lineEdit(this, "tzfbje");
    tnote = lineEdit(this, "tnote");
    tnote->setMaxLength(32);
    // The stored-value field is editable only for member sales; refund() still reads it either
    // way.
    tczk->setEnabled(memberSale);
    form->addRow(QStringLiteral("商品总额："), posyfje);
    form->addRow(QStringLiteral("现金金额："), tfkje);
    form->addRow(QStringLiteral("储值卡："), tczk);
    form->addRow(QStringLiteral("银行卡："), tyhk);
    form->addRow(QStringLiteral("代金券："), tdjq);
    form->addRow(QStringLiteral("微信："), twxje);
    form->addRow(QStringLiteral("支付宝："), tzfbje);
    form->addRow(QStringLiteral("单据备注："), tnote);
    form->addRow(QStringLiteral("找零金额："), zlje);
    lay->addLayout(form);
    // Each of the six amount fields takes at most 15 characters and 0 to 1e12 with two decimals.
    // The C locale makes '.' the decimal separator whatever the system locale, and negative
    // amounts are refused by the range.
    for (QLineEdit *e : {tfkje, tczk, tyhk, tdjq, twxje, tzfbje}) {
        e->setMaxLength(15);
        auto *v = new QDoubleValidator(0, 1e12, 2, e);
        v->setNotation(QDoubleValidator::StandardNotation);
        v->setLocale(QLocale::c());
        e->setValidator(v);
        connect(e, &QLineEdit::textChanged, this, &TF_Posxs_Thje::amountChanged);
    }
    auto *bar = new QHBoxLayout;
    chkXp = new QCheckBox(QStringLiteral("打印小票(F4)"), this);
    chkXp->setObjectName(QStringLiteral("chkXp"));
    bar->addWidget(chkXp);
    bar->addStretch();
    QPushButton *ok = addButton(this, bar, "btnOk", QStringLiteral("确定(F5)"));
    QPushButton *exit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(ok, &QPushButton::clicked, this, &TF_Posxs_Thje::btnOkClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Posxs_Thje::FormActivate()
{
    // Cleared on each activation, so a reused dialog reports no confirmation until OK.
    m_ok = false;
    // Money at the money places, as the payment dialog shows it.
    tfkje->setText(pos::tillMoney(strToFloatDef(m_due, 0)));
    // The other payment fields start at "0"; each setText fires textChanged, so the change label
    // is recomputed.
    for (QLineEdit *e : {tczk, tyhk, tdjq, twxje, tzfbje}) e->setText(QStringLiteral("0"));
    tnote->clear();
    zlje->setText(pos::tillMoney(0));
    tfkje->setFocus();
    tfkje->selectAll();
}

pos::Refund TF_Posxs_Thje::refund() const
{
    pos::Refund r;
    r.due = strToFloatDef(m_due, 0);
    r.cash = num(tfkje);
    r.card = num(tczk);
    r.bank = num(tyhk);
    r.voucher = num(tdjq);
    r.wechat = num(twxje);
    r.alipay = num(tzfbje);
    r.note = tnote->text().trimmed();
    return r;
}

bool TF_Posxs_Thje::printReceipt() const { return chkXp->isChecked(); }

void TF_Posxs_Thje::amountChanged()
{
    // No more goes back onto the card than the refund.
    if (num(tczk) > strToFloatDef(m_due, 0)) tczk->setText(m_due);
    // Capping tczk above fires textChanged and re-enters this method once; that pass finds the
    // field at the cap, so the change comes from the capped value, for example due 50 with 80
    // typed on the card.
    zlje->setText(pos::tillMoney(refund().change()));
}

void TF_Posxs_Thje::btnOkClick()
{
    // Runs the cap and the change once more, so OK pressed without any edit still checks current
    // values.
    amountChanged();
    if (const QString bad = pos::refundRefusal(refund()); !bad.isEmpty()) {
        Msg::info(bad);
        return;
    }
    m_ok = true;
    accept();
}
