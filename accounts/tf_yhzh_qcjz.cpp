/*
 * Shows one account's name and its stored opening amount, read by name from jxc_yhzh on
 * activation. The edited amount is written through setOpeningAmount. The dialog is accepted only
 * when that write succeeds; otherwise it stays open.
 */
#include "accounts/tf_yhzh_qcjz.h"
#include "accounts/bank_accounts.h"
#include "accounts/form_kit.h"
#include "books/data_module.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Yhzh_Qcjz::TF_Yhzh_Qcjz(const QString &account, QWidget *parent) : HvForm(parent), m_account(account)
{
    setObjectName(QStringLiteral("F_Yhzh_Qcjz"));
    setWindowTitle(QStringLiteral("期初金额"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    lname = new QLabel(account, this);
    lname->setObjectName(QStringLiteral("lname"));
    tje = amountEdit(this, "tje");
    form->addRow(QStringLiteral("账户名称："), lname);
    form->addRow(QStringLiteral("期初金额："), tje);
    lay->addLayout(form);
    auto *bar = new QHBoxLayout;
    btnOk = addButton(this, bar, "btnOk", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOk, &QPushButton::clicked, this, &TF_Yhzh_Qcjz::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Yhzh_Qcjz::FormActivate()
{
    followAmountDecimals(tje);
    // The amount is looked up by the name given at construction, not by row id.
    setAmount(tje, queryScalar(QStringLiteral("select yh_zje from jxc_yhzh where yh_name=?"), {m_account}).toDouble());
}

void TF_Yhzh_Qcjz::btnOkClick()
{
    const double v = amountOf(tje);
    if (guarded([&] { setOpeningAmount(m_account, v); })) accept();
}
