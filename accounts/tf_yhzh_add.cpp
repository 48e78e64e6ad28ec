/*
 * Collects a new account's type, name, opening amount, note and opening date, and passes them to
 * addBankAccount. FormActivate empties the text fields and sets the amount to 0 and the date to
 * today each time the dialog is shown. The dialog is accepted only when the add succeeds.
 */
#include "accounts/tf_yhzh_add.h"
#include "accounts/bank_accounts.h"
#include "accounts/form_kit.h"
#include "ui/widget_kit.h"
#include "base/clock.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Yhzh_Add::TF_Yhzh_Add(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Yhzh_Add"));
    setWindowTitle(QStringLiteral("增加银行账户"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    ttype = new QLineEdit(this);
    ttype->setObjectName(QStringLiteral("ttype"));
    // These caps of 32, 16 and 64 characters match the ones in the modify dialog.
    ttype->setMaxLength(32);
    tname = new QLineEdit(this);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setMaxLength(16);
    tje = amountEdit(this, "tje");
    tnote = new QLineEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setMaxLength(64);
    dateQc = dateEdit(this, "dateQc", sysToday());
    form->addRow(QStringLiteral("账户类型："), ttype);
    form->addRow(QStringLiteral("账户名称："), tname);
    form->addRow(QStringLiteral("期初余额："), tje);
    form->addRow(QStringLiteral("备注："), tnote);
    form->addRow(QStringLiteral("期初日期："), dateQc);
    lay->addLayout(form);
    auto *bar = new QHBoxLayout;
    btnOk = addButton(this, bar, "btnOk", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOk, &QPushButton::clicked, this, &TF_Yhzh_Add::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Yhzh_Add::FormActivate()
{
    ttype->clear();
    tname->clear();
    tnote->clear();
    followAmountDecimals(tje);
    setAmount(tje, 0);
    dateQc->setDate(sysToday());
}

void TF_Yhzh_Add::btnOkClick()
{
    BankAccountInput in{ttype->text(), tname->text(), tnote->text(), amountOf(tje),
                        dateQc->date().toString(QStringLiteral("yyyy-MM-dd"))};
    // If addBankAccount fails, guarded reports it and the dialog stays open with what was typed.
    if (guarded([&] { addBankAccount(in); })) accept();
}
