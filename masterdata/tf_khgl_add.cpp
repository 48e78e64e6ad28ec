/*
 * Adds one customer. FormActivate resets every field to blank defaults. btnOKClick checks the
 * entry, asks before reusing a taken name, saves through addCustomer and keeps the new code in
 * savedCode for the caller. A Refusal thrown by the save leaves the dialog open and savedCode
 * unchanged.
 */
#include "masterdata/tf_khgl_add.h"
#include "masterdata/partner_widgets.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

TF_Khgl_Add::TF_Khgl_Add(QWidget *parent) : CustomerDialog(QStringLiteral("增加客户"), parent)
{
    setObjectName(QStringLiteral("F_Khgl_Add"));
    connect(btnOK, &QPushButton::clicked, this, &TF_Khgl_Add::btnOKClick);
}

void TF_Khgl_Add::FormActivate()
{
    prepare();
    // Selects the first customer type when the combo has entries, and no selection (-1) when it is
    // empty.
    comType->setCurrentIndex(comType->count() > 0 ? 0 : -1);
    for (QLineEdit *e : {kh_name, kh_lxr, kh_tele, kh_address, kh_note, kh_xkzh, kh_zczh, tZone}) e->clear();
    kh_lwje->setText(amountBoxText(0));
    kh_lwje->setEnabled(true);
    chkDefault->setChecked(false);
    chkForbid->setChecked(false);
    kh_name->setFocus();
}

void TF_Khgl_Add::btnOKClick()
{
    const CustomerEntry e = entry();
    if (e.name.trimmed().isEmpty()) {
        Msg::info(kCustomerNameRequired);
        return;
    }
    if (kh_lwje->isEnabled() && !amountBoxValid(kh_lwje)) {
        Msg::info(kOpeningReceivableNotNumber);
        kh_lwje->setFocus();
        return;
    }
    // The modify dialog passes its own row id here, while a new customer has none, so -1 goes in.
    // The user may still go ahead with a duplicate name.
    if (partnerNameTaken(PartnerKind::Customer, e.name, -1) && !Msg::yesNo(kCustomerExistsAdd)) return;
    try {
        // savedCode is assigned only when addCustomer returns; a thrown Refusal skips both this
        // and accept.
        savedCode = addCustomer(e);
    } catch (const Refusal &r) {
        Msg::refused(r);
        followRefusal(r.text());
        return;
    }
    accept();
}
