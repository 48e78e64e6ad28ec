/*
 * Edits one account chosen by row id. FormActivate records the account's stamp and loads its type,
 * name, note and opening amount. The amount is shown only while onlyOpeningRow holds for the
 * account name. btnOkClick sends the fields and the recorded stamp to modifyBankAccount. It closes
 * with accept on success, or with reject when the row was changed elsewhere, so the list reopens
 * it on fresh data.
 */
#include "accounts/tf_yhzh_modi.h"
#include "accounts/bank_accounts.h"
#include "accounts/form_kit.h"
#include "books/data_module.h"
#include "books/row_stamp.h"
#include "base/refusal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Yhzh_Modi::TF_Yhzh_Modi(qlonglong accountId, QWidget *parent) : HvForm(parent), m_id(accountId)
{
    setObjectName(QStringLiteral("F_Yhzh_Modi"));
    setWindowTitle(QStringLiteral("修改银行账户"));
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    auto edit = [this](const char *name, int max) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(max);
        return e;
    };
    ttype = edit("ttype", 32);
    tname = edit("tname", 16);
    tnote = edit("tnote", 64);
    tje = amountEdit(this, "tje");
    lje = new QLabel(QStringLiteral("期初余额："), this);
    g->addWidget(new QLabel(QStringLiteral("账户类型："), this), 0, 0);
    g->addWidget(ttype, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("账户名称："), this), 1, 0);
    g->addWidget(tname, 1, 1);
    g->addWidget(lje, 2, 0);
    g->addWidget(tje, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("备注："), this), 3, 0);
    g->addWidget(tnote, 3, 1);
    lay->addLayout(g);
    auto *bar = new QHBoxLayout;
    btnOk = addButton(this, bar, "btnOk", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnOk, &QPushButton::clicked, this, &TF_Yhzh_Modi::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Yhzh_Modi::FormActivate()
{
    // The stamp is kept so that btnOkClick can hand it to modifyBankAccount.
    m_seen = bankAccountStamp(m_id);
    const ResultSet r = openSelect(QStringLiteral("select * from jxc_yhzh where id=?"), {m_id});
    // When the row no longer exists, the fields stay empty.
    if (r.isEmpty()) return;
    ttype->setText(r.text(0, "yh_type"));
    tname->setText(r.text(0, "yh_name"));
    tnote->setText(r.text(0, "yh_note"));
    followAmountDecimals(tje);
    setAmount(tje, r.num(0, "yh_zje"));
    // The amount is compared on save by its shown text, so only an edit in the field counts as a
    // change.
    m_shownAmount = tje->text();
    const bool amount = onlyOpeningRow(r.text(0, "yh_name"));
    tje->setVisible(amount);
    lje->setVisible(amount);
}

void TF_Yhzh_Modi::btnOkClick()
{
    // The date is left empty because this dialog edits no date.
    BankAccountInput in{ttype->text(), tname->text(), tnote->text(), amountOf(tje), QString()};
    // The opening amount is written only when it was changed here.
    const bool withAmount = !tje->isHidden() && tje->text() != m_shownAmount;
    bool changedElsewhere = false;
    const bool saved = guarded([&] {
        try {
            modifyBankAccount(m_id, in, withAmount, m_seen);
        } catch (const Refusal &r) {
            // Only a refusal carrying kRowChangedElsewhere marks the row as stale. The rethrow
            // lets guarded report it like any other refusal.
            changedElsewhere = r.text() == kRowChangedElsewhere;
            throw;
        }
    });
    if (saved) accept();
    else if (changedElsewhere) reject(); // to be opened again on the stored row
}
