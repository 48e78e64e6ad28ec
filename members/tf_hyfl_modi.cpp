#include "members/tf_hyfl_modi.h"
#include "base/sql_conn.h"
#include "books/data_module.h"

#include <QLineEdit>

TF_Hyfl_Modi::TF_Hyfl_Modi(const QString &hlSn, QWidget *parent) : TF_Hyfl_Add(parent)
{
    setObjectName(QStringLiteral("F_Hyfl_Modi"));
    setWindowTitle(QStringLiteral("修改会员等级"));
    m_hlSn = hlSn;
    const ResultSet rs = db().select(QStringLiteral("select hl_name,hl_zk,hl_jfxx,hl_jfsx from jxc_hyfl where hl_sn=?"), {hlSn});
    if (rs.isEmpty()) return;
    tname->setText(rs.text(0, "hl_name"));
    tzk->setText(numText(rs.num(0, "hl_zk")));
    tjfxx->setText(QString::number(qint64(rs.num(0, "hl_jfxx"))));
    tjfsx->setText(QString::number(qint64(rs.num(0, "hl_jfsx"))));
}
