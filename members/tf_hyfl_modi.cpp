/*
 * Opens the add-level form in modify mode: m_hlSn is set, the level is read into the fields, and
 * its stamp goes into m_seen for the save; with no stamp the defaults stay.
 */
#include "members/tf_hyfl_modi.h"
#include "base/sql_conn.h"
#include "books/data_module.h"
#include "members/card_settings.h"

#include <QLineEdit>

TF_Hyfl_Modi::TF_Hyfl_Modi(const QString &hlSn, QWidget *parent) : TF_Hyfl_Add(parent)
{
    setObjectName(QStringLiteral("F_Hyfl_Modi"));
    setWindowTitle(QStringLiteral("修改会员等级"));
    m_hlSn = hlSn;
    members::LevelInput in;
    m_seen = members::readLevel(hlSn, &in);
    if (m_seen.isEmpty()) return;
    tname->setText(in.name);
    tzk->setText(in.discount);
    tjfxx->setText(QString::number(in.lower));
    tjfsx->setText(QString::number(in.upper));
}
