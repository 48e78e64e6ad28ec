/*
 * Add-operator dialog: the constructor lays out name, role, two passwords and the round-off
 * amount, FormActivate clears them and reloads the roles, and OK hands them all to addOperator.
 * The dialog closes only when addOperator returns no refusal. Otherwise the message is shown and
 * the typed values stay for correction. TF_Admin_Modi reuses the layout, fillRoles and the virtual
 * saveValue.
 */
#include "shell/tf_admin_add.h"
#include "books/combos.h"
#include "books/operators.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Admin_Add::TF_Admin_Add(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Admin_Add"));
    setWindowTitle(QStringLiteral("增加操作员"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // Each text field gets a 16-character limit; the password fields echo masked.
    auto edit = [this, form](QLineEdit *&e, const char *name, const QString &label, bool secret) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(16);
        if (secret) e->setEchoMode(QLineEdit::Password);
        form->addRow(label, e);
    };
    edit(tname, "tname", QStringLiteral("用户名称："), false);
    dropTypedChars(tname);
    comRole = new KeyedCombo(this);
    comRole->setObjectName(QStringLiteral("comRole"));
    form->addRow(QStringLiteral("所属角色："), comRole);
    edit(tpwd1, "tpwd1", QStringLiteral("用户密码："), true);
    edit(tpwd2, "tpwd2", QStringLiteral("再次输入密码："), true);
    tzreoje = new QDoubleSpinBox(this);
    tzreoje->setObjectName(QStringLiteral("tzreoje"));
    tzreoje->setDecimals(2);
    // Amounts from 0 to 999.99 with two decimals; the currency prefix is display only and not part
    // of value().
    tzreoje->setRange(0, 999.99);
    tzreoje->setPrefix(QStringLiteral("￥"));
    tzreoje->setGroupSeparatorShown(true);
    form->addRow(QStringLiteral("抹零金额："), tzreoje);
    chkJy = new QCheckBox(QStringLiteral("停用"), this);
    chkJy->setObjectName(QStringLiteral("chkJy"));
    // Hidden for a new operator, whose disabled flag is always saved as false; the modify dialog
    // shows it.
    chkJy->hide();
    form->addRow(chkJy);
    chkPos = new QCheckBox(QStringLiteral("POS柜长"), this);
    chkPos->setObjectName(QStringLiteral("chkPos"));
    chkPos->hide();
    lay->addLayout(form);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("取消(Esc)"));
    lay->addLayout(bar);
    setEnterMovesFocus(true);
    // Called through a lambda, so this->saveValue() dispatches virtually and the modify dialog's
    // override runs.
    connect(btnOK, &QPushButton::clicked, this, [this] { saveValue(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Admin_Add::fillRoles()
{
    fillCombo(*comRole, QStringLiteral("jxc_role"), QStringLiteral("r_name"), QStringLiteral("r_sn"),
              QStringLiteral("id"), QString());
    // The first role is preselected, or none when the role table is empty.
    comRole->setCurrentIndex(comRole->count() > 0 ? 0 : -1);
}

void TF_Admin_Add::FormActivate()
{
    tname->clear();
    fillRoles();
    tpwd1->clear();
    tpwd2->clear();
    tzreoje->setValue(0);
    chkPos->setChecked(false);
    tname->setFocus();
}

void TF_Admin_Add::saveValue()
{
    // Both typed passwords go to addOperator as entered. The final false is the disabled flag,
    // which the modify dialog fills from chkJy.
    const QString refusal =
        addOperator({tname->text(), comRole->currentKey(), tpwd1->text(), tpwd2->text(), tzreoje->value(), false});
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    // Reached only with an empty refusal.
    accept();
}
