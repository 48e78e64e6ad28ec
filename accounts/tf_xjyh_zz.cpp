/*
 * Builds the transfer dialog: a source and a target account, amount, handler, note and date.
 * FormActivate refills the three combos and resets the fields each time the dialog is shown.
 * btnOKClick gathers the entries into one VoucherInput and saves it as a transfer through
 * addVoucher. The number that addVoucher returns is kept for savedNumber, so the caller can read
 * it after the dialog is accepted.
 */
#include "accounts/tf_xjyh_zz.h"
#include "accounts/form_kit.h"
#include "ui/widget_kit.h"
#include "accounts/vouchers.h"
#include "base/clock.h"
#include "ui/keyed_combo.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Xjyh_Zz::TF_Xjyh_Zz(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Xjyh_Zz"));
    setWindowTitle(QStringLiteral("转账"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    auto combo = [this](const char *name) {
        auto *c = new KeyedCombo(this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    comZh1 = combo("comZh1");
    comZh2 = combo("comZh2");
    comUser = combo("comUser");
    tje = amountEdit(this, "tje");
    tnote = new QLineEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setMaxLength(100);
    dateFs = dateEdit(this, "dateFs", sysToday());
    form->addRow(QStringLiteral("转出账户："), comZh1);
    form->addRow(QStringLiteral("转入账户："), comZh2);
    form->addRow(QStringLiteral("出款金额："), tje);
    form->addRow(QStringLiteral("经办人："), comUser);
    form->addRow(QStringLiteral("备注："), tnote);
    form->addRow(QStringLiteral("发生日期："), dateFs);
    lay->addLayout(form);
    auto *bar = new QHBoxLayout;
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_Xjyh_Zz::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Xjyh_Zz::FormActivate()
{
    fillAccounts(*comZh1, QString());
    fillAccounts(*comZh2, QString());
    fillStaff(*comUser);
    // Each combo selects its first entry, or no entry (-1) when the fill left it empty, so no
    // earlier selection survives a refill.
    for (KeyedCombo *c : {comZh1, comZh2, comUser}) c->setCurrentIndex(c->count() ? 0 : -1);
    tnote->clear();
    // The amount's decimals are set before the amount is written, so the reset 0 is shown with
    // them.
    followAmountDecimals(tje);
    setAmount(tje, 0);
    dateFs->setDate(sysToday());
}

void TF_Xjyh_Zz::btnOKClick()
{
    // The accounts and handler go in as the combos' shown text, in the order source, target,
    // amount, handler, note, date.
    const VoucherInput in{comZh1->currentText(), comZh2->currentText(), amountOf(tje), comUser->currentText(),
                          tnote->text(), dateFs->date()};
    // m_saved is assigned and the dialog accepted only when guarded reports success; on failure
    // the dialog stays open with the entries kept.
    if (guarded([&] { m_saved = addVoucher(VoucherKind::Transfer, in); })) accept();
}
