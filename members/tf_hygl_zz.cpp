/*
 * Asks for the card password before a transfer, with the lhhname and lhlname rows hidden.
 */
#include "members/tf_hygl_zz.h"
#include "books/card_passwords.h"
#include "ui/msg_box.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

TF_Hygl_Zz::TF_Hygl_Zz(const QString &hySn, QWidget *parent)
    : CardDialog(hySn, "F_Hygl_Zz", QStringLiteral("输入密码"), parent)
{
    form->setRowVisible(lhhname, false);
    form->setRowVisible(lhlname, false);
    tmm = addPassword("tmm", QStringLiteral("输入密码："));
}

void TF_Hygl_Zz::btnOKClick()
{
    if (!members::checkCardPassword(hySn(), tmm->text().trimmed())) {
        Msg::info(QStringLiteral("密码不正确，请重新输入！"));
        return;
    }
    // passed() turns true only here, after members::checkCardPassword accepted the trimmed entry.
    m_passed = true;
    accept();
}
