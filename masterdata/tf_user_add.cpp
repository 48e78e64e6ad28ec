/*
 * Opens the staff dialog blank for a new member and, on OK, checks the entry and adds it to
 * Q_User. FormShow sets the defaults, and saveValue keeps the dialog open until staffEntryRefusal
 * has nothing to say.
 */
#include "masterdata/tf_user_add.h"
#include "ui/dataset.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TF_User_Add::TF_User_Add(QWidget *parent) : StaffDialog(QStringLiteral("增加员工"), parent)
{
    setObjectName(QStringLiteral("F_User_Add"));
    connect(btnOK, &QPushButton::clicked, this, &TF_User_Add::saveValue);
}

void TF_User_Add::FormShow()
{
    for (QLineEdit *e : {tname, tduty, ttele, taddress, tnote}) e->clear();
    comTcfs->setCurrentIndex(0);
    ttc->setText(QStringLiteral("0.00"));
    tzdlr->setText(QStringLiteral("0"));
    // Runs after the mode index and the numbers are set, so it sees the defaults.
    comTcfsChange();
    chkCg->setChecked(true);
    chkXs->setChecked(true);
    chkKc->setChecked(true);
    chkJy->setChecked(false);
    fillWarehouses();
    tname->setFocus();
}

void TF_User_Add::saveValue()
{
    const StaffEntry e = entry();
    // -1 stands for no existing row, since the entry is new.
    const QString refusal = staffEntryRefusal(e, -1);
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    addStaff(dmSet(QStringLiteral("Q_User")), e);
    accept();
}
