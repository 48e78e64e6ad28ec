/*
 * Dialog that picks the bill's member. FormActivate clears both fields and sets Cancelled, so a
 * dialog closed without confirming reports Cancelled. btnSaveClick reports Cleared for an empty
 * key, asks pos::findMember with the key and password, and keeps the dialog open on a refusal.
 * Otherwise it stores the member found and reports Member.
 */
#include "pos/tf_posxs_sele_hy.h"
#include "ui/msg_box.h"
#include "ui/typed_chars.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Posxs_SeleHy::TF_Posxs_SeleHy(QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Posxs_SeleHy"));
    setWindowTitle(QStringLiteral("选择会员"));
    // Enter in the key field moves on to the password; Enter in the password confirms.
    setEnterMovesFocus(true);
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    tbh = new QLineEdit(this);
    tbh->setObjectName(QStringLiteral("tbh"));
    dropTypedChars(tbh);
    tpwd = new QLineEdit(this);
    tpwd->setObjectName(QStringLiteral("tpwd"));
    tpwd->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("会员卡号或电话："), tbh);
    form->addRow(QStringLiteral("请输入会员密码："), tpwd);
    lay->addLayout(form);
    lay->addWidget(new QLabel(QStringLiteral("若会员编号为空，则删除已选会员"), this));
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    QPushButton *save = addButton(this, bar, "btnSave", QStringLiteral("确定(F5)"));
    QPushButton *exit = addButton(this, bar, "btnExit", QStringLiteral("取消(Esc)"));
    lay->addLayout(bar);
    connect(save, &QPushButton::clicked, this, &TF_Posxs_SeleHy::btnSaveClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(tpwd, &QLineEdit::returnPressed, this, &TF_Posxs_SeleHy::btnSaveClick);
}

void TF_Posxs_SeleHy::FormActivate()
{
    tbh->clear();
    tpwd->clear();
    m_choice = Choice::Cancelled;
    tbh->setFocus();
}

void TF_Posxs_SeleHy::btnSaveClick()
{
    // A key of spaces counts as empty, and the password is then ignored.
    if (tbh->text().trimmed().isEmpty()) {
        m_choice = Choice::Cleared;
        accept();
        return;
    }
    // The key and password are passed untrimmed.
    const pos::MemberFound m = pos::findMember(tbh->text(), tpwd->text());
    if (!m.refusal.isEmpty()) {
        Msg::info(m.refusal);
        return;
    }
    m_member = m;
    m_choice = Choice::Member;
    accept();
}
