/*
 * Builds the dialog that creates an account set: two capped line edits, a pair of radio buttons
 * where at most one can be checked, and OK/Cancel buttons. FormActivate clears everything each
 * time the dialog is shown. OK sends the fields to createAccountSet. A non-empty refusal it
 * returns, or the text of a BookCopyError or SqlError it throws, is shown and the dialog stays
 * open. TF_Ztgl_Modi derives from this class, reusing the layout and overriding FormActivate and
 * saveValue.
 */
#include "shell/tf_ztgl_add.h"
#include "books/account_sets.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TF_Ztgl_Add::TF_Ztgl_Add(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Ztgl_Add"));
    setWindowTitle(QStringLiteral("建立新帐套"));
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // Each edit is limited to 32 characters and passed through dropTypedChars before it gets its
    // labelled row; the pointer is taken by reference so the lambda sets the member itself.
    auto edit = [this, form](QLineEdit *&e, const char *name, const QString &label) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(32);
        dropTypedChars(e);
        form->addRow(label, e);
    };
    edit(tname, "tname", QStringLiteral("帐套名称："));
    edit(tnote, "tnote", QStringLiteral("帐套备注："));
    lay->addLayout(form);
    auto *group = new QGroupBox(this);
    auto *gl = new QHBoxLayout(group);
    chkDefault = new QRadioButton(QStringLiteral("默认帐套"), group);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    chkForbid = new QRadioButton(QStringLiteral("禁用帐套"), group);
    chkForbid->setObjectName(QStringLiteral("chkForbid"));
    gl->addWidget(chkDefault);
    gl->addWidget(chkForbid);
    // default, forbidden or neither: a second click takes the choice back
    for (QRadioButton *r : {chkDefault, chkForbid}) r->setAutoExclusive(false);
    // With auto-exclusivity off, these two handlers keep at most one button checked: checking one
    // clears the other, while unchecking leaves both clear.
    connect(chkDefault, &QRadioButton::toggled, this, [this](bool on) {
        if (on) chkForbid->setChecked(false);
    });
    connect(chkForbid, &QRadioButton::toggled, this, [this](bool on) {
        if (on) chkDefault->setChecked(false);
    });
    lay->addWidget(group);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnOK = addButton(this, bar, "btnOK", QStringLiteral("确定(F5)"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("取消(Esc)"));
    lay->addLayout(bar);
    setEnterMovesFocus(true);
    connect(btnOK, &QPushButton::clicked, this, [this] { saveValue(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Ztgl_Add::setChoice(bool isDefault, bool forbid)
{
    chkDefault->setChecked(isDefault);
    // Default wins when both are asked for, so setChoice(true, true) leaves only chkDefault
    // checked.
    chkForbid->setChecked(forbid && !isDefault);
}

void TF_Ztgl_Add::FormActivate()
{
    tname->clear();
    tnote->clear();
    setChoice(false, false);
    tname->setFocus();
}

void TF_Ztgl_Add::saveValue()
{
    AccountSetFields f{tname->text(), tnote->text(), chkDefault->isChecked(), chkForbid->isChecked()};
    QString refusal;
    try {
        refusal = createAccountSet(f);
    } catch (const BookCopyError &e) {
        refusal = e.reason();
    } catch (const SqlError &e) {
        refusal = e.message();
    }
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    accept();
}
