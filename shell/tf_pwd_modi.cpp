/*
 * Lets the operator named in adminName change their own password. FormActivate shows the name
 * read-only and clears the three password boxes. btnSaveClick passes the name and all three
 * passwords to changeOwnPassword, which returns an empty string on success or the text to show
 * otherwise.
 */
#include "shell/tf_pwd_modi.h"
#include "books/login_state.h"
#include "shell/operator_login.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_PwdModi *F_PwdModi = nullptr;

TF_PwdModi::TF_PwdModi(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_PwdModi"));
    setWindowTitle(QStringLiteral("修改密码"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // Creates each line edit, limits it to 32 characters, hides input for password fields, and
    // adds it to the form as a labelled row.
    auto edit = [this, form](QLineEdit *&e, const char *name, const QString &label, bool secret) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(32);
        if (secret) e->setEchoMode(QLineEdit::Password);
        form->addRow(label, e);
    };
    edit(tname, "tname", QStringLiteral("操  作  员："), false);
    tname->setReadOnly(true);
    edit(tpwd, "tpwd", QStringLiteral("当前密码："), true);
    edit(tpwd1, "tpwd1", QStringLiteral("新 密  码："), true);
    edit(tpwd2, "tpwd2", QStringLiteral("再次输入新密码："), true);
    dropTypedChars(tpwd1);
    dropTypedChars(tpwd2);
    lay->addLayout(form);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnSave = addButton(this, bar, "btnSave", QStringLiteral("修改(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    setEnterMovesFocus(true);
    connect(btnSave, &QPushButton::clicked, this, &TF_PwdModi::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    resize(340, 190);
}

void TF_PwdModi::FormActivate()
{
    tname->setText(adminName);
    tpwd->clear();
    tpwd1->clear();
    tpwd2->clear();
    // Focus starts on the current password, since the name field is read-only.
    tpwd->setFocus();
}

void TF_PwdModi::btnSaveClick()
{
    // All checks, such as the old password and the two new entries matching, are left to
    // changeOwnPassword. A non-empty result is a refusal: it keeps the dialog open with the fields
    // as typed.
    const QString refusal = changeOwnPassword(adminName, tpwd->text(), tpwd1->text(), tpwd2->text());
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    Msg::info(kPwdChanged);
    // The dialog is accepted only after a successful change.
    accept();
}
