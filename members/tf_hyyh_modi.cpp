/*
 * Opens the scheme dialog on a stored scheme: it keeps the id and its stamp, fills the name and
 * figures, and locks the kind. If no row matches, the add-dialog defaults stay while m_hhSn is
 * set, so saving still goes to modifyScheme.
 */
#include "members/tf_hyyh_modi.h"
#include "base/numbers.h"
#include "base/sql_conn.h"
#include "books/data_module.h"
#include "members/card_settings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

TF_Hyyh_Modi::TF_Hyyh_Modi(const QString &hhSn, QWidget *parent) : TF_Hyyh_Add(parent)
{
    setObjectName(QStringLiteral("F_Hyyh_Modi"));
    m_hhSn = hhSn;
    // Taken before the row is read, so a change made in between is caught when saving.
    m_seen = members::schemeStamp(hhSn);
    const ResultSet rs = db().select(QStringLiteral("select * from jxc_hyyh where hh_sn=?"), {hhSn});
    if (rs.isEmpty()) return;
    tname->setText(rs.text(0, "hh_name"));
    // Clamped to the combo's range: a stored 5 shows kind 2.
    const int kind = qBound(0, intOfText(rs.text(0, "hh_zl")), 2);
    {
        // Blocking keeps kindChosen from running, which would reset the figures and could disable
        // Save for this scheme's own gift kind.
        const QSignalBlocker quiet(comZl);
        comZl->setCurrentIndex(kind);
    }
    comZl->setEnabled(false);
    tyh1->setText(numText(rs.num(0, "hh_yh1")));
    tyh2->setText(numText(rs.num(0, "hh_yh2")));
    tyh3->setText(numText(rs.num(0, "hh_yh3")));
    showKind(kind);
    // An existing top-up gift scheme: its button opens the plans.
    if (kind == members::TopUpGift) m_giftExists = true;
}
