/*
 * Reuses the create dialog to edit an existing account set, chosen by the id given at
 * construction. FormActivate loads that row from jxc_xtzt instead of clearing the fields.
 * saveValue sends the fields to modifyAccountSet and keeps the dialog open on any refusal.
 */
#include "shell/tf_ztgl_modi.h"
#include "books/account_sets.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "ui/msg_box.h"

#include <QLineEdit>
#include <QRadioButton>

TF_Ztgl_Modi::TF_Ztgl_Modi(const QString &id, QWidget *parent) : TF_Ztgl_Add(parent), m_id(id)
{
    setObjectName(QStringLiteral("F_Ztgl_Modi"));
    setWindowTitle(QStringLiteral("修改帐套"));
}

void TF_Ztgl_Modi::FormActivate()
{
    const ResultSet rs = dbZT().select(QStringLiteral("select zt_sn,zt_name,zt_note,zt_default,zt_forbid from "
                                                      "jxc_xtzt where id=?"),
                                       {m_id});
    if (rs.isEmpty()) return;
    tname->setText(rs.text(0, 1));
    tnote->setText(rs.text(0, 2));
    setChoice(isTrue(rs.text(0, 3)), isTrue(rs.text(0, 4)));
    // This compares zt_sn, column 0 of the query. A forbid flag already stored is still loaded
    // into the button above; it just cannot be changed.
    chkForbid->setEnabled(rs.text(0, 0) != kBuiltInSet);
    tname->setFocus();
}

void TF_Ztgl_Modi::saveValue()
{
    QString refusal;
    try {
        refusal = modifyAccountSet(m_id, {tname->text(), tnote->text(), chkDefault->isChecked(), chkForbid->isChecked()});
    } catch (const BookCopyError &e) {
        refusal = e.reason(); // the set was taken off the list meanwhile
    }
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    accept();
}
