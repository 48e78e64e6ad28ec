#include "masterdata/tf_user_modi.h"
#include "base/refusal.h"
#include "masterdata/staff.h"
#include "ui/dataset.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

TF_User_Modi::TF_User_Modi(QWidget *parent) : StaffDialog(QStringLiteral("修改员工"), parent)
{
    setObjectName(QStringLiteral("F_User_Modi"));
    connect(btnOK, &QPushButton::clicked, this, &TF_User_Modi::btnOKClick);
}

void TF_User_Modi::FormShow()
{
    Dataset &q = dmSet(QStringLiteral("Q_User"));
    fillWarehouses();
    // The row as stored now, not as the list read it: the save refuses when
    // it moves again.
    m_id = q.idAt(q.currentRow());
    q.refresh();
    q.locateId(m_id); // gone meanwhile: the save says so
    m_seen = staffStamp(m_id);
    tname->setText(q.text(QStringLiteral("u_name")));
    tduty->setText(q.text(QStringLiteral("u_duty")));
    ttc->setText(QString::number(q.num(QStringLiteral("u_tc")), 'f', 2));
    comTcfs->setCurrentIndex(q.integer(QStringLiteral("u_tcfs")) == 1 ? 1 : 0);
    tzdlr->setText(QString::number(std::llround(q.num(QStringLiteral("u_zdlr")))));
    comTcfsChange();
    ttele->setText(q.text(QStringLiteral("u_tele")));
    taddress->setText(q.text(QStringLiteral("u_address")));
    tnote->setText(q.text(QStringLiteral("u_note")));
    chkCg->setChecked(q.flag(QStringLiteral("u_cg")));
    chkXs->setChecked(q.flag(QStringLiteral("u_xs")));
    chkKc->setChecked(q.flag(QStringLiteral("u_kc")));
    chkJy->setChecked(q.flag(QStringLiteral("u_jy")));
    m_keptCkSn = q.text(QStringLiteral("ck_sn"));
    m_keptCkName = q.text(QStringLiteral("ck_name"));
    comCk->setCurrentIndex(comCk->indexOfText(m_keptCkName));
    comCk->setEnabled(q.text(QStringLiteral("u_sn")) != kStaffDefaultSn);
    tname->setFocus();
}

void TF_User_Modi::btnOKClick()
{
    Dataset &q = dmSet(QStringLiteral("Q_User"));
    const StaffEntry e = entry();
    const QString refusal = staffEntryRefusal(e, m_id);
    if (refusal == kStaffDeleted) {
        // Deleted at another workstation meanwhile: nothing can be saved, and
        // the list shows what is stored.
        Msg::info(refusal);
        q.refresh();
        reject();
        return;
    }
    if (!refusal.isEmpty()) {
        Msg::info(refusal);
        return;
    }
    if (!q.locateId(m_id)) {
        q.refresh();
        if (!q.locateId(m_id)) return;
    }
    try {
        modifyStaff(q, e, m_seen);
    } catch (const Refusal &r) {
        Msg::refused(r);
        reject(); // to be opened again on the stored row
        return;
    }
    accept();
}
