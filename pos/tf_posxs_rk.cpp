/*
 * One dialog class serves both cash in and cash out, chosen by m_in at construction. That flag
 * sets the object name, title, captions, amount length and the record written. FormActivate shows
 * the cashier, a new number from pos::newCashNo and an amount of 0 selected for overtyping.
 * btnOKClick parses the amount, asks pos::cashRefusal, and only when there is no refusal saves
 * through pos::saveCash, keeps the stored number in m_saved and accepts.
 */
#include "pos/tf_posxs_rk.h"
#include "base/numbers.h"
#include "books/login_state.h"
#include "pos/cash_records.h"
#include "ui/msg_box.h"

#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Posxs_Rk::TF_Posxs_Rk(bool in, QWidget *parent) : HvForm(parent), m_in(in)
{
    setObjectName(in ? QStringLiteral("F_Posxs_Rk") : QStringLiteral("F_Posxs_Ck"));
    setWindowTitle(in ? QStringLiteral("入款") : QStringLiteral("出款"));
    auto *lay = new QVBoxLayout(this);
    // As large as its fields, never resized: a resizable window gets the
    // window manager's resize bar under its buttons.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    auto *form = new QFormLayout;
    aname = new QLabel(this);
    aname->setObjectName(QStringLiteral("aname"));
    gldjh = new QLabel(this);
    gldjh->setObjectName(QStringLiteral("gldjh"));
    tje = new QLineEdit(this);
    tje->setObjectName(QStringLiteral("tje"));
    // Cash in allows 8 characters and cash out 9.
    tje->setMaxLength(in ? 8 : 9);
    // Accepts -9999999 to 99999999 with at most two decimals; the C locale makes '.' the decimal
    // point whatever the system locale.
    auto *v = new QDoubleValidator(-9999999, 99999999, 2, tje);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    tje->setValidator(v);
    form->addRow(QStringLiteral("收银员："), aname);
    form->addRow(in ? QStringLiteral("入款单号：") : QStringLiteral("出款单号："), gldjh);
    form->addRow(in ? QStringLiteral("入款金额：") : QStringLiteral("出款金额："), tje);
    lay->addLayout(form);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnCancel = addButton(this, bar, "btnCancel", QStringLiteral("取消(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &TF_Posxs_Rk::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the amount confirms at once.
    connect(tje, &QLineEdit::returnPressed, this, &TF_Posxs_Rk::btnOKClick);
}

void TF_Posxs_Rk::FormActivate()
{
    aname->setText(adminName);
    gldjh->setText(pos::newCashNo(m_in));
    tje->setText(QStringLiteral("0"));
    tje->setFocus();
    tje->selectAll();
}

void TF_Posxs_Rk::btnOKClick()
{
    // Empty or unparseable text becomes 0, which cashRefusal then judges like any other amount.
    const double amount = strToFloatDef(tje->text().trimmed(), 0);
    const QString refusal = pos::cashRefusal(amount);
    // On a refusal the dialog stays open with the amount selected, so the cashier can retype it.
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        tje->setFocus();
        tje->selectAll();
        return;
    }
    // The amount is rounded to two places before it is stored.
    m_saved = pos::saveCash(m_in, roundN(amount, 2));
    // Shows the number saveCash returned in place of the one previewed at activation.
    gldjh->setText(m_saved);
    accept();
}
