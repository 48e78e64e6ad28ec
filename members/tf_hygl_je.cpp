/*
 * Shows the member's accumulated spend and balance, and adds the signed amount typed to the spend
 * through adjustSpend, which gets both the parsed number and the raw text.
 */
#include "members/tf_hygl_je.h"
#include "base/numbers.h"
#include "members/card_services.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

TF_Hygl_Je::TF_Hygl_Je(const QString &hySn, QWidget *parent)
    : CardDialog(hySn, "F_Hygl_Je", QStringLiteral("修改会员消费金额"), parent)
{
    addShown("lhyzje", QStringLiteral("累计消费："), numText(strToFloatDef(field("hy_zje"), 0)));
    addShown("lhyzhje", QStringLiteral("卡内余额："), numText(strToFloatDef(field("hy_zhje"), 0)));
    tje = addEdit("tje", QStringLiteral("增加金额："), 10);
    // Allows up to 7 digits and 2 decimals with a sign, within 10 characters. An entry of "" or
    // "-" parses to 0.
    tje->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,7}(\\.[0-9]{0,2})?")), tje));
    tje->setText(QStringLiteral("0"));
    addShown("lhint", QString(), QStringLiteral("正数增加金额，负数减少金额。"));
}

void TF_Hygl_Je::btnOKClick()
{
    members::adjustSpend(hySn(), strToFloatDef(tje->text().trimmed(), 0), tje->text().trimmed());
    accept();
}
