/*
 * A single dialog serves both directions of a pending cash voucher: cashIn picks the object name,
 * title and labels, and later the voucher kind. The constructor only builds the widgets.
 * FormActivate fills the account and staff lists, then either resets the fields for Add or loads
 * journal row m_rowId for Modify. btnOKClick passes the fields to addVoucher or modifyVoucher
 * inside guarded and closes only on success; btnPrintClick prints the fields as they stand without
 * saving.
 */
#include "accounts/cash_in_out_dialog.h"
#include "accounts/form_kit.h"
#include "ui/widget_kit.h"
#include "accounts/voucher_print.h"
#include "accounts/vouchers.h"
#include "books/data_module.h"
#include "books/formats.h"
#include "books/login_state.h"
#include "base/clock.h"
#include "ui/keyed_combo.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CashInOutDialog::CashInOutDialog(bool cashIn, DialogMode mode, qlonglong rowId, QWidget *parent)
    : HvForm(parent), m_in(cashIn), m_mode(mode), m_rowId(rowId)
{
    setObjectName(cashIn ? QStringLiteral("F_Xjyh_Jk") : QStringLiteral("F_Xjyh_Ck"));
    setWindowTitle(cashIn ? QStringLiteral("进款") : QStringLiteral("出款"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *hint = new QLabel(cashIn ? QStringLiteral("如还款，转款等款项收入的项目") : QStringLiteral("如借款，转款等款项支出的项目"), this);
    lay->addWidget(hint);
    auto *form = new QFormLayout;
    comZh = new KeyedCombo(this);
    comZh->setObjectName(QStringLiteral("comZh"));
    tje = amountEdit(this, "tje");
    comUser = new KeyedCombo(this);
    comUser->setObjectName(QStringLiteral("comUser"));
    tnote = new QLineEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setMaxLength(100);
    // Starts at the system date; FormActivate sets the date again on each activation.
    dateFs = dateEdit(this, "dateFs", sysToday());
    form->addRow(cashIn ? QStringLiteral("进款账户：") : QStringLiteral("出款账户："), comZh);
    form->addRow(cashIn ? QStringLiteral("进款金额：") : QStringLiteral("出款金额："), tje);
    form->addRow(QStringLiteral("经办人："), comUser);
    form->addRow(QStringLiteral("备注："), tnote);
    form->addRow(QStringLiteral("发生日期："), dateFs);
    lay->addLayout(form);
    auto *bar = new QHBoxLayout;
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnPrint = addButton(this, bar, "btnPrint", QStringLiteral("打印(F4)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOK, &QPushButton::clicked, this, &CashInOutDialog::btnOKClick);
    connect(btnPrint, &QPushButton::clicked, this, &CashInOutDialog::btnPrintClick);
    // Exit rejects without saving, so savedNumber stays empty.
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void CashInOutDialog::FormActivate()
{
    // The print button is hidden while the csBcqdy setting is true; btnPrintClick rechecks this,
    // so a call made while the button is hidden prints nothing.
    btnPrint->setVisible(!isTrue(csBcqdy));
    // Both lists are refilled on each activation, before the selections below are made.
    fillAccounts(*comZh, QString());
    fillStaff(*comUser);
    followAmountDecimals(tje);
    if (m_mode == DialogMode::Add) {
        // Selects the first entry, or none when the list is empty.
        comZh->setCurrentIndex(comZh->count() ? 0 : -1);
        comUser->setCurrentIndex(comUser->count() ? 0 : -1);
        tnote->clear();
        setAmount(tje, 0);
        dateFs->setDate(sysToday());
        return;
    }
    const ResultSet r = openSelect(QStringLiteral("select * from jxc_xjyh where id=?"), {m_rowId});
    // If the row is gone, nothing is loaded and the fields keep the state the refill left.
    if (r.isEmpty()) return;
    comZh->setCurrentIndex(comZh->indexOfText(r.text(0, "xj_kmmc")));
    comUser->setCurrentIndex(comUser->indexOfText(r.text(0, "u_name")));
    tnote->setText(r.text(0, "xj_note"));
    // The amount shown goes through voucherAmount with the row's voucher number, not straight from
    // xj_je.
    setAmount(tje, voucherAmount(r.text(0, "gl_djh"), r.num(0, "xj_je")));
    // xj_rq may carry a time after the date; only the first ten characters, the yyyy-MM-dd part,
    // are parsed.
    dateFs->setDate(QDate::fromString(r.text(0, "xj_rq").left(10), QStringLiteral("yyyy-MM-dd")));
}

void CashInOutDialog::btnOKClick()
{
    // Account and handler are taken by their displayed text; the second field is left empty.
    const VoucherInput in{comZh->currentText(), QString(), amountOf(tje), comUser->currentText(), tnote->text(),
                          dateFs->date()};
    const bool ok = guarded([&] {
        if (m_mode == DialogMode::Add)
            m_saved = addVoucher(m_in ? VoucherKind::CashIn : VoucherKind::CashOut, in);
        else
            modifyVoucher(m_rowId, in);
    });
    // The dialog is accepted only when guarded returns true; after an Add, m_saved holds the new
    // number.
    if (ok) accept();
}

void CashInOutDialog::btnPrintClick()
{
    if (btnPrint->isHidden()) return;
    // Prints from the current fields, so a draft can be printed before saving or without saving.
    guarded([&] {
        printVoucherDraft(m_in, comZh->currentText(), comUser->currentText(), tnote->text(),
                          dateFs->date().toString(QStringLiteral("yyyy-MM-dd")), amountOf(tje), this);
    });
}
