/*
 * Builds the fee window and fills the due amount and the cash field with the amount due. It keeps
 * the change field current as the four payment fields are edited. btnOKClick copies the fields
 * into a members::Payment and accepts only when that payment covers the due. ask runs the window
 * modally and reads back the payment and the number of receipt copies. payment stays empty unless
 * OK succeeded, so a cancel yields an empty optional.
 */
#include "members/tf_hygl_sf.h"
#include "base/numbers.h"
#include "base/sql_conn.h"
#include "base/text_safe.h"
#include "members/number_edits.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Blank or unparsable text counts as 0, so an empty payment field adds nothing.
double val(QLineEdit *e) { return strToFloatDef(e->text().trimmed(), 0); }
QLineEdit *amountEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAlignment(Qt::AlignRight);
    return e;
}
} // namespace

TF_Hygl_Sf::TF_Hygl_Sf(double due, bool showPrint, QWidget *parent) : HvForm(parent), m_due(due)
{
    setObjectName(QStringLiteral("F_Hygl_Sf"));
    setWindowTitle(QStringLiteral("收费窗口"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    yfje = amountEdit(this, "yfje");
    yfje->setReadOnly(true);
    tfkje = amountEdit(this, "tfkje");
    tyhk = amountEdit(this, "tyhk");
    tzfb = amountEdit(this, "tzfb");
    twx = amountEdit(this, "twx");
    // Only the four payment fields take typed amounts; the due and change fields are read-only.
    for (QLineEdit *e : {tfkje, tyhk, tzfb, twx}) members::takeAmounts(e);
    tzl = amountEdit(this, "tzl");
    tzl->setReadOnly(true);
    tnote = new QLineEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    form->addRow(QStringLiteral("应收金额："), yfje);
    form->addRow(QStringLiteral("现金："), tfkje);
    form->addRow(QStringLiteral("信用卡："), tyhk);
    form->addRow(QStringLiteral("支付宝："), tzfb);
    form->addRow(QStringLiteral("微信："), twx);
    form->addRow(QStringLiteral("找零："), tzl);
    form->addRow(QStringLiteral("备注："), tnote);
    lay->addLayout(form);
    auto *printRow = new QHBoxLayout;
    cbPrint = new QCheckBox(QStringLiteral("打印小票(F4)"), this);
    cbPrint->setObjectName(QStringLiteral("cbPrint"));
    tfs = new QSpinBox(this);
    tfs->setObjectName(QStringLiteral("tfs"));
    tfs->setRange(0, 99);
    tfs->setValue(1);
    printRow->addWidget(cbPrint);
    printRow->addWidget(tfs);
    auto *fen = new QLabel(QStringLiteral("份"), this);
    printRow->addWidget(fen);
    printRow->addStretch();
    lay->addLayout(printRow);
    cbPrint->setVisible(showPrint);
    tfs->setVisible(showPrint);
    fen->setVisible(showPrint);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    QPushButton *ok = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    QPushButton *cancel = addButton(this, bar, "btnCancel", QStringLiteral("取消(Esc)"));
    lay->addLayout(bar);
    connect(ok, &QPushButton::clicked, this, &TF_Hygl_Sf::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit *e : {tfkje, tyhk, tzfb, twx}) connect(e, &QLineEdit::textChanged, this, &TF_Hygl_Sf::recalc);
    // m_filling stops recalc from running on each setText here; FormActivate works out the change
    // once the form is shown.
    m_filling = true;
    yfje->setText(numText(due));
    tfkje->setText(numText(due));
    m_filling = false;
}

void TF_Hygl_Sf::FormActivate()
{
    m_filling = true;
    tyhk->clear();
    tzfb->clear();
    twx->clear();
    tnote->clear();
    tzl->setText(QStringLiteral("0"));
    m_filling = false;
    recalc();
    tfkje->setFocus();
    tfkje->selectAll();
}

void TF_Hygl_Sf::recalc()
{
    if (m_filling) return;
    // E.g. due 100, cash 50, WeChat 60 gives change 10.00; with cash 30 instead it shows -10.00,
    // which btnOKClick then refuses.
    const double change = val(tfkje) + val(tyhk) + val(tzfb) + val(twx) - m_due;
    tzl->setText(formatFloat(QStringLiteral("0.00"), change));
}

void TF_Hygl_Sf::FormKeyDown(int &key, Qt::KeyboardModifiers)
{
    // F4 acts only while the print option is offered. It ticks printing, moves focus to the copy
    // count and sets key to 0 so the key gets no further handling.
    if (key == Qt::Key_F4 && cbPrint->isVisible()) {
        cbPrint->setChecked(true);
        tfs->setFocus();
        key = 0;
    }
}

void TF_Hygl_Sf::btnOKClick()
{
    members::Payment p;
    p.due = m_due;
    p.cash = val(tfkje);
    p.card = val(tyhk);
    p.alipay = val(tzfb);
    p.wechat = val(twx);
    // The change is compared with a tiny negative margin rather than zero, so a total that falls
    // short only by floating-point rounding still passes.
    if (p.change() < -0.0000001) {
        Msg::info(QStringLiteral("付款金额不足，不能保存！"));
        tfkje->setFocus();
        return;
    }
    payment = p;
    accept();
}

std::optional<members::Payment> TF_Hygl_Sf::ask(QWidget *parent, double due, bool showPrint, int *copies)
{
    TF_Hygl_Sf dlg(due, showPrint, parent);
    dlg.showModal();
    // Ticked printing gives at least one copy even when the spin box is at 0; unticked gives 0.
    if (copies) *copies = dlg.cbPrint->isChecked() ? std::max(1, dlg.tfs->value()) : 0;
    return dlg.payment;
}
