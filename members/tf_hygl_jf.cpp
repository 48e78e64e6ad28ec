/*
 * Shows the member's points and balance, and passes the signed whole number typed to adjustPoints
 * along with the raw text.
 */
#include "members/tf_hygl_jf.h"
#include "base/numbers.h"
#include "members/card_services.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

TF_Hygl_Jf::TF_Hygl_Jf(const QString &hySn, QWidget *parent)
    : CardDialog(hySn, "F_Hygl_Jf", QStringLiteral("修改会员积分"), parent)
{
    addShown("lhyjf", QStringLiteral("会员积分："), numText(strToFloatDef(field("hy_jf"), 0)));
    addShown("lhyzhje", QStringLiteral("卡内余额："), numText(strToFloatDef(field("hy_zhje"), 0)));
    tjf = addEdit("tjf", QStringLiteral("增加积分："), 8);
    tjf->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,7}")), tjf));
    tjf->setText(QStringLiteral("0"));
    addShown("lhint", QString(), QStringLiteral("正数增加积分，负数减少积分。"));
}

void TF_Hygl_Jf::btnOKClick()
{
    // toLongLong gives 0 for "" or "-", which the validator lets through, so such an entry adjusts
    // the points by 0.
    members::adjustPoints(hySn(), tjf->text().trimmed().toLongLong(), tjf->text().trimmed());
    accept();
}
