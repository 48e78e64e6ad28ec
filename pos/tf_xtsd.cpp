/*
 * Shows a frameless lock dialog with a large padlock label, the name held in adminName and a
 * masked password field. The button or Enter in the field runs the password check. FormActivate
 * refreshes the name and empties the field each time the form comes up. btnOKClick checks the
 * password, sets m_unlocked and accepts. closeEvent ignores every close until m_unlocked is set,
 * so a correct password is the only way out.
 */
#include "pos/tf_xtsd.h"
#include "books/login_state.h"
#include "books/operators.h"
#include "ui/msg_box.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Xtsd::TF_Xtsd(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Xtsd"));
    setWindowTitle(QStringLiteral("系统锁定"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto *lay = new QVBoxLayout(this);
    auto *pic = new QLabel(QStringLiteral("🔒"), this);
    QFont f = pic->font();
    f.setPointSize(f.pointSize() * 4);
    pic->setFont(f);
    pic->setAlignment(Qt::AlignCenter);
    lay->addWidget(pic);
    lAdmin = new QLabel(this);
    lAdmin->setObjectName(QStringLiteral("lAdmin"));
    lay->addWidget(lAdmin);
    tpwd = new QLineEdit(this);
    tpwd->setObjectName(QStringLiteral("tpwd"));
    tpwd->setEchoMode(QLineEdit::Password);
    lay->addWidget(tpwd);
    auto *bar = new QHBoxLayout;
    QPushButton *ok = addButton(this, bar, "btnOK", QStringLiteral("解    锁(F5)"));
    lay->addLayout(bar);
    unbindKey(Qt::Key_Escape);
    connect(ok, &QPushButton::clicked, this, &TF_Xtsd::btnOKClick);
    connect(tpwd, &QLineEdit::returnPressed, this, &TF_Xtsd::btnOKClick);
}

void TF_Xtsd::FormActivate()
{
    lAdmin->setText(adminName);
    tpwd->clear();
    tpwd->setFocus();
}

void TF_Xtsd::btnOKClick()
{
    // A wrong password leaves the dialog open, with the field emptied for another try.
    if (!checkOperatorPassword(adminName, tpwd->text()).found()) {
        Msg::info(QStringLiteral("用户密码错误，请重新输入！"));
        tpwd->clear();
        tpwd->setFocus();
        return;
    }
    m_unlocked = true;
    accept();
}

void TF_Xtsd::closeEvent(QCloseEvent *e)
{
    if (m_unlocked) HvForm::closeEvent(e);
    else e->ignore();
}
