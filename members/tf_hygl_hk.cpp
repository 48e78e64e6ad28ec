/*
 * Shows the member's points and balance from the loaded row and asks for the new card number and
 * three passwords. replaceCard does every check and the write, and a refusal keeps the dialog open
 * with what was typed.
 */
#include "members/tf_hygl_hk.h"
#include "base/numbers.h"
#include "members/card_services.h"
#include "ui/msg_box.h"

#include <QLineEdit>

TF_Hygl_Hk::TF_Hygl_Hk(const QString &hySn, QWidget *parent)
    : CardDialog(hySn, "F_Hygl_Hk", QStringLiteral("会员换卡"), parent)
{
    addShown("lhyjf", QStringLiteral("会员积分："), numText(strToFloatDef(field("hy_jf"), 0)));
    addShown("lhyzhje", QStringLiteral("卡内余额："), numText(strToFloatDef(field("hy_zhje"), 0)));
    tnewbh = addEdit("tnewbh", QStringLiteral("新的卡号："), 32);
    toldmm = addPassword("toldmm", QStringLiteral("旧卡密码："));
    tnewmm = addPassword("tnewmm", QStringLiteral("新卡密码："));
    tnewmm2 = addPassword("tnewmm2", QStringLiteral("确认密码："));
}

void TF_Hygl_Hk::btnOKClick()
{
    const QString refusal = members::replaceCard(hySn(), tnewbh->text(), toldmm->text(), tnewmm->text(), tnewmm2->text());
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    Msg::info(QStringLiteral("换卡成功！"));
    accept();
}
