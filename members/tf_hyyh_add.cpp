/*
 * Offer-scheme dialog. It adds a scheme while m_hhSn is empty and changes one once the subclass
 * has set it. The kind combo decides what is shown: the deposit factor, the spend-to-cash pair,
 * or, for the top-up gift kind, the bonus-plans button. Saving gathers the figures into
 * members::SchemeInput and calls addScheme or modifyScheme; a non-empty result is a refusal.
 * result() tells the caller whether to open the bonus plans next.
 */
#include "members/tf_hyyh_add.h"
#include "books/row_stamp.h"
#include "base/numbers.h"
#include "members/card_settings.h"
#include "ui/msg_box.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// Numbers with an optional minus, up to nine digits and up to two decimals. len caps the length
// further: with 8, "12345.67" fits but "123456.78" does not.
QLineEdit *figure(QWidget *parent, const char *name, int len)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(len);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,9}(\\.[0-9]{0,2})?")), e));
    return e;
}
} // namespace

TF_Hyyh_Add::TF_Hyyh_Add(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Hyyh_Add"));
    setWindowTitle(QStringLiteral("优惠方式设置"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    tname = new QLineEdit(this);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setMaxLength(32);
    form->addRow(QStringLiteral("会员卡名称："), tname);
    comZl = new QComboBox(this);
    comZl->setObjectName(QStringLiteral("comZl"));
    // The combo index is compared with members::Deposit, SpendToCash and TopUpGift, so the item
    // order must match those values.
    for (int k = 0; k < 3; ++k) comZl->addItem(members::schemeKindName(k));
    form->addRow(QStringLiteral("优惠种类："), comZl);
    lay->addLayout(form);
    panel0 = new QWidget(this);
    panel0->setObjectName(QStringLiteral("panel0"));
    auto *p0 = new QHBoxLayout(panel0);
    tyh1 = figure(panel0, "tyh1", 8);
    p0->addWidget(new QLabel(QStringLiteral("实际存款=所存金额 X"), panel0));
    p0->addWidget(tyh1);
    lay->addWidget(panel0);
    panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("panel1"));
    auto *p1 = new QHBoxLayout(panel1);
    tyh2 = figure(panel1, "tyh2", 8);
    tyh3 = figure(panel1, "tyh3", 9);
    p1->addWidget(new QLabel(QStringLiteral("累计消费"), panel1));
    p1->addWidget(tyh2);
    p1->addWidget(new QLabel(QStringLiteral("转换现金"), panel1));
    p1->addWidget(tyh3);
    lay->addWidget(panel1);
    auto *bar = new QHBoxLayout;
    btnZs = addButton(this, bar, "btnZs", QStringLiteral("充值赠送金额设置"));
    bar->addStretch();
    btnSave = addButton(this, bar, "btnSave", QStringLiteral("保存(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    tyh1->setText(QStringLiteral("1"));
    tyh2->setText(QStringLiteral("0"));
    tyh3->setText(QStringLiteral("0"));
    // Runs before the connect below, so building the dialog never triggers kindChosen.
    showKind(0);
    connect(comZl, &QComboBox::currentIndexChanged, this, &TF_Hyyh_Add::kindChosen);
    connect(btnSave, &QPushButton::clicked, this, &TF_Hyyh_Add::btnSaveClick);
    connect(btnZs, &QPushButton::clicked, this, &TF_Hyyh_Add::btnZsClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Hyyh_Add::showKind(int kind)
{
    panel0->setVisible(kind == members::Deposit);
    panel1->setVisible(kind == members::SpendToCash);
    btnZs->setVisible(kind == members::TopUpGift);
}

void TF_Hyyh_Add::kindChosen(int kind)
{
    // Re-enabled on every change, so picking another kind lifts the block set for a second gift
    // scheme.
    btnSave->setEnabled(true);
    // Moving to a non-gift kind resets the figures to their defaults; moving to the gift kind
    // keeps them.
    if (kind != members::TopUpGift) {
        tyh1->setText(QStringLiteral("1"));
        tyh2->setText(QStringLiteral("0"));
        tyh3->setText(QStringLiteral("0"));
    }
    showKind(kind);
    // Only one top-up gift scheme may exist. Once m_giftExists is set, btnZsClick only opens the
    // plans.
    if (kind == members::TopUpGift && members::topUpGiftSchemeExists(m_hhSn)) {
        Msg::info(QStringLiteral("充值赠送只能增加一次！"));
        btnSave->setEnabled(false);
        m_giftExists = true;
    }
}

void TF_Hyyh_Add::btnSaveClick()
{
    members::SchemeInput in;
    in.name = tname->text();
    in.kind = comZl->currentIndex();
    // All three figures are sent whatever the kind; empty or unparseable fields count as 0.
    in.factor = strToFloatDef(tyh1->text().trimmed(), 0);
    in.spend = strToFloatDef(tyh2->text().trimmed(), 0);
    in.cash = strToFloatDef(tyh3->text().trimmed(), 0);
    bool plans = false;
    // m_seen is the stamp taken when the row was shown, letting modifyScheme refuse when the row
    // changed elsewhere.
    const QString refusal = m_hhSn.isEmpty() ? members::addScheme(in, &plans) : members::modifyScheme(m_hhSn, in, &plans, m_seen);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        if (refusal == kRowChangedElsewhere) reject(); // to be opened again on the stored row
        return;
    }
    // plans is set by addScheme or modifyScheme; OpenPlans tells the caller to show the bonus
    // plans.
    m_result = plans ? SchemeDialogResult::OpenPlans : SchemeDialogResult::Nothing;
    accept();
}

void TF_Hyyh_Add::btnZsClick()
{
    // When a gift scheme already exists, the dialog closes with reject but carries OpenPlans, so
    // callers must read result() whatever the dialog code. Otherwise the scheme is saved first.
    if (m_giftExists) {
        m_result = SchemeDialogResult::OpenPlans;
        reject();
        return;
    }
    btnSaveClick();
}
