/*
 * Takes a new card password twice and hands both entries to members::changeCardPassword, whose
 * empty return means success.
 */
#include "members/tf_hygl_pwd.h"
#include "members/card_services.h"
#include "ui/msg_box.h"

#include <QLineEdit>

TF_Hygl_Pwd::TF_Hygl_Pwd(const QString &hySn, QWidget *parent)
    : CardDialog(hySn, "F_Hygl_Pwd", QStringLiteral("修改会员密码"), parent)
{
    setEnterMovesFocus(true);
    tmm = addPassword("tmm", QStringLiteral("新  密  码："));
    tmm2 = addPassword("tmm2", QStringLiteral("确认密码："));
}

void TF_Hygl_Pwd::btnOKClick()
{
    const QString refusal = members::changeCardPassword(hySn(), tmm->text(), tmm2->text());
    // Any other text is a refusal: it is shown and the dialog stays open.
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    Msg::info(QStringLiteral("密码修改成功"));
    accept();
}
