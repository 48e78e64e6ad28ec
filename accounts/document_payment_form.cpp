/*
 * A dialog that records one payment or receipt against a document number. The constructor labels
 * the fields with the words of the document's side from docpay::sideOf. FormShow fills the handler
 * and account lists and the read-only figures from docpay::document and the partner's running
 * balance, and proposes the amount still open. btnSaveClick builds a docpay::Payment and calls
 * docpay::pay. A Refusal is shown and keeps the dialog open; success stores the amount in m_paid
 * and accepts.
 */
#include "accounts/document_payment_form.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "books/combos.h"
#include "books/rights.h"
#include "engine/balances.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"
#include "ui/widget_kit.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

DocumentPaymentForm::DocumentPaymentForm(const QString &docNo, const char *partnerControl, QWidget *parent)
    : HvForm(parent), m_no(docNo)
{
    const docpay::Side &s = docpay::sideOf(docNo);
    // The Side's words are UTF-8 C strings and are turned into QString once here.
    const auto w = [](const char *t) { return QString::fromUtf8(t); };
    const QString verb = w(s.verb), owed = w(s.owedWord), partner = w(s.partnerWord);
    setWindowTitle(w(s.title));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    const auto shown = [this](const char *name) {
        QLineEdit *e = lineEdit(this, name);
        e->setReadOnly(true);
        return e;
    };
    gldjh = shown("gldjh");
    partnerName = shown(partnerControl);
    kh_ye = shown("kh_ye");
    tyfje = shown("tyfje");
    tsfje = shown("tsfje");
    thkje = shown("thkje");
    tje = lineEdit(this, "tje");
    // Up to nine characters, an optional minus and at most one decimal point; a minus is needed
    // because returns keep their amounts negative.
    tje->setMaxLength(9);
    tje->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*\\.?[0-9]*")), tje));
    comUser = keyedCombo(this, "comUser");
    comYhzh = keyedCombo(this, "comYhzh");
    dateCg = dateEdit(this, "dateCg", sysToday());
    tnote = lineEdit(this, "tnote");
    tnote->setMaxLength(64);
    dropTypedChars(tnote);
    form->addRow(QStringLiteral("单据编号："), gldjh);
    form->addRow(partner + QStringLiteral("名称："), partnerName);
    form->addRow(owed + QStringLiteral("金额："), kh_ye);
    form->addRow(owed + QStringLiteral("金额："), tyfje);
    form->addRow(w(s.doneWord) + QStringLiteral("金额："), tsfje);
    form->addRow(w(s.laterWord) + QStringLiteral("金额："), thkje);
    form->addRow(verb + QStringLiteral("金额："), tje);
    form->addRow(QStringLiteral("经办人："), comUser);
    form->addRow(verb + QStringLiteral("账户："), comYhzh);
    form->addRow(verb + QStringLiteral("日期："), dateCg);
    form->addRow(QStringLiteral("备注："), tnote);
    lay->addLayout(form);
    auto *Label8 = new QLabel(QStringLiteral("注：超出本单据%1金额部分，将计入该%2的%1账款，\r该%2的%1款将减少。").arg(owed, partner), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    lay->addWidget(Label8);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnSave = addButton(this, bar, "btnSave", QStringLiteral("保存(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnSave, &QPushButton::clicked, this, &DocumentPaymentForm::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void DocumentPaymentForm::FormShow()
{
    // Only users with u_jy equal to 0 are offered as handler.
    fillComboWhere(*comUser, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"), QStringLiteral("id"),
                   QStringLiteral("where u_jy=0"), QString());
    fillCombo(*comYhzh, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"), QStringLiteral("id"), QString());
    const docpay::Document d = docpay::document(m_no);
    gldjh->setText(m_no);
    tnote->clear();
    dateCg->setDate(sysToday());
    // The date can be changed only with right 11 of wlzk; without it the payment is dated today.
    dateCg->setEnabled(hasRight(QStringLiteral("wlzk"), 11));
    partnerName->setText(d.partnerName);
    const int u = comUser->indexOfText(d.uName);
    // If the document's handler is not offered, the first handler is chosen, or none when the list
    // is empty.
    comUser->setCurrentIndex(u >= 0 ? u : (comUser->count() ? 0 : -1));
    // If the document's account is not listed, the index may be negative, and btnSaveClick then
    // sends an empty account.
    comYhzh->setCurrentIndex(comYhzh->indexOfText(d.account));
    tyfje->setText(amountText(d.payable));
    tsfje->setText(amountText(d.paid));
    thkje->setText(amountText(d.later));
    // Proposes payable - paid - later: 1000 owed with 300 paid at once and 200 later gives 500; a
    // return gives a negative figure.
    tje->setText(amountText(d.proposed()));
    // The partner's balance arrives as text and shows as 0 when it does not parse.
    kh_ye->setText(amountText(strToFloatDef(getYsyfkLjje(d.partnerSn, QLatin1String(docpay::sideOf(m_no).partnerKind)), 0)));
    tje->setFocus();
    tje->selectAll();
}

void DocumentPaymentForm::btnSaveClick()
{
    docpay::Payment p;
    p.docNo = m_no;
    p.date = dateCg->date();
    // An empty or unparsable entry, such as a lone minus, becomes 0, which pay refuses with
    // kZeroAmount.
    p.amount = strToFloatDef(tje->text().trimmed(), 0);
    // The handler is passed as its key, u_sn, which pay looks up in jxc_user.
    p.staff = comUser->currentKey();
    p.account = comYhzh->currentIndex() >= 0 ? comYhzh->currentText() : QString();
    p.note = tnote->text();
    // Only Refusal is caught here; other exceptions pass on to the caller, and m_paid stays unset.
    try {
        docpay::pay(p);
    } catch (const Refusal &r) {
        Msg::refused(r);
        return;
    }
    // Only a committed payment is handed back.
    m_paid = p.amount;
    accept();
}
