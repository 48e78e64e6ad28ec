/*
 * Modify-operator dialog: TF_Admin_Add's form for the jxc_admin row whose id is m_id, with the
 * disabled box shown. FormActivate reloads the roles, takes the row's stamp and then fills the
 * fields from the row. saveValue sends the fields to modifyOperator together with that stamp.
 */
#include "shell/tf_admin_modi.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/operators.h"
#include "books/row_stamp.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>

TF_Admin_Modi::TF_Admin_Modi(const QString &id, QWidget *parent) : TF_Admin_Add(parent), m_id(id)
{
    setObjectName(QStringLiteral("F_Admin_Modi"));
    setWindowTitle(QStringLiteral("修改操作员"));
    chkJy->show();
}

void TF_Admin_Modi::FormActivate()
{
    fillRoles();
    tpwd1->clear();
    tpwd2->clear();
    // The stamp is read before the fields, so it describes a row no newer than the one shown.
    m_seen = operatorStamp(m_id);
    // The left join keeps an operator whose role is gone; its role name then comes back empty.
    const ResultSet rs = openSelect(
        QStringLiteral(
            "select a.a_sn,a.a_name,a.a_zreoje,a.a_pos,a.a_jy,b.r_name from jxc_admin a left join jxc_role b "
            "on a.r_sn=b.r_sn where a.id=?"),
        {m_id});
    // With no row for that id, nothing more is filled in.
    if (rs.isEmpty()) return;
    tname->setText(rs.text(0, 1));
    comRole->selectText(rs.text(0, 5));
    tzreoje->setValue(rs.num(0, 2));
    chkPos->setChecked(isTrue(rs.text(0, 3)));
    chkJy->setChecked(isTrue(rs.text(0, 4)));
    // For the operator whose number equals kBuiltInOperator, role and disabled box are locked;
    // name, passwords and amount stay editable.
    const bool builtIn = rs.text(0, 0) == kBuiltInOperator;
    comRole->setEnabled(!builtIn);
    chkJy->setEnabled(!builtIn);
    tname->setFocus();
}

void TF_Admin_Modi::saveValue()
{
    const QString refusal = modifyOperator(m_id, {tname->text(), comRole->currentKey(), tpwd1->text(), tpwd2->text(),
                                                  tzreoje->value(), chkJy->isChecked()},
                                           m_seen);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        if (refusal == kRowChangedElsewhere) reject(); // to be opened again on the stored row
        return;
    }
    accept();
}
