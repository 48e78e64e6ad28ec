/*
 * Opens the special-points dialog on a product that already has special points, with the class
 * option always enabled and the points prefilled from g_tsjf.
 */
#include "members/tf_hyksz_modi.h"
#include "base/numbers.h"
#include "base/sql_conn.h"
#include "books/data_module.h"

#include <QLineEdit>

TF_Hyksz_Modi::TF_Hyksz_Modi(const QString &gSn, QWidget *parent) : TF_Hyksz_Add(gSn, true, parent)
{
    setObjectName(QStringLiteral("F_Hyksz_Modi"));
    m_warning = QStringLiteral("此设置将作用于该类别的所有商品，请慎重选择?");
    // The qint64 cast drops any fraction, so a stored 2.7 is shown as 2.
    tjf->setText(QString::number(
        qint64(strToFloatDef(db().scalar(QStringLiteral("select g_tsjf from jxc_goods where g_sn=?"), {gSn}), 0))));
}
