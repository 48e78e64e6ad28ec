/*
 * Edits one existing customer, found by its code. FormActivate reads the row with its joined type
 * name, fills the fields and records what the save needs later: the row id, a stamp of the record
 * as seen, whether the opening amount may still change, and the kept type and warehouse.
 * btnOKClick validates the way the add dialog does and passes the stamp to modifyCustomer. It then
 * handles any Refusal: it closes when the row is gone or was changed elsewhere, and locks the
 * amount box when the opening amount has become locked.
 */
#include "masterdata/tf_khgl_modi.h"
#include "books/data_module.h"
#include "masterdata/partner_widgets.h"
#include "ui/dataset.h"
#include "ui/keyed_combo.h"
#include "ui/msg_box.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

TF_Khgl_Modi::TF_Khgl_Modi(const QString &code, QWidget *parent)
    : CustomerDialog(QStringLiteral("修改客户"), parent), m_code(code)
{
    setObjectName(QStringLiteral("F_Khgl_Modi"));
    connect(btnOK, &QPushButton::clicked, this, &TF_Khgl_Modi::btnOKClick);
}

void TF_Khgl_Modi::FormActivate()
{
    prepare();
    const ResultSet rs = openSelect(QStringLiteral("select a.*,b.kt_name as ktname from jxc_khxx a left join jxc_khtype b "
                                                   "on a.kt_sn=b.kt_sn where a.kh_sn=?"),
                                    {m_code});
    // An empty code also lands here, but it closes the dialog without a message.
    if (rs.isEmpty()) {
        // Deleted at another workstation since the list was read.
        if (!m_code.isEmpty()) Msg::info(kRowGone);
        reject();
        return;
    }
    m_id = rs.value(0, "id").toLongLong();
    // Taken when the form opens and passed unchanged to modifyCustomer when saving.
    m_seen = customerStamp(m_code);
    m_ktSn = rs.text(0, "kt_sn");
    m_openingEditable = openingAmountEditable(PartnerKind::Customer, m_code);
    kh_name->setText(rs.text(0, "kh_name"));
    kh_lxr->setText(rs.text(0, "kh_lxr"));
    kh_tele->setText(rs.text(0, "kh_tele"));
    kh_address->setText(rs.text(0, "kh_address"));
    kh_xkzh->setText(rs.text(0, "kh_xkzh"));
    kh_zczh->setText(rs.text(0, "kh_zczh"));
    kh_note->setText(rs.text(0, "kh_note"));
    kh_lwje->setText(amountBoxText(rs.num(0, "kh_lwje")));
    // Kept as the displayed text, so btnOKClick can tell a typed change from the rounded display
    // by comparing strings.
    m_loadedAmount = kh_lwje->text();
    tZone->setText(rs.text(0, "z_name"));
    // The flags are stored as text, and only the exact text "True" ticks a box.
    chkDefault->setChecked(rs.text(0, "kh_default") == QLatin1String("True"));
    chkForbid->setChecked(rs.text(0, "kh_forbid") == QLatin1String("True"));
    m_keptKtSn = m_ktSn;
    // Uses the type name joined from jxc_khtype, and falls back to the kt_name stored on the
    // customer row when the join found no name.
    m_keptKtName = rs.text(0, "ktname").isEmpty() ? rs.text(0, "kt_name") : rs.text(0, "ktname");
    comType->setCurrentIndex(comType->indexOfKey(m_ktSn));
    m_keptCkSn = rs.text(0, "ck_sn");
    m_keptCkName = rs.text(0, "ck_name");
    // The warehouse is matched in its combo by name, while the type is matched by its key.
    comCk->setCurrentIndex(comCk->indexOfText(m_keptCkName));
    // For the built-in partner, the type, the type button and the warehouse cannot be changed.
    const bool builtIn = m_code == kBuiltInPartner;
    comType->setEnabled(!builtIn);
    btnType->setEnabled(!builtIn);
    comCk->setEnabled(!builtIn);
    kh_lwje->setEnabled(m_openingEditable);
    tickStaff(chkTree, splitStaffNames(rs.text(0, "kh_uname")));
    kh_name->setFocus();
}

void TF_Khgl_Modi::btnOKClick()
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
    // Passing m_id keeps this customer's own row out of the duplicate-name check.
    if (partnerNameTaken(PartnerKind::Customer, e.name, m_id) && !Msg::yesNo(kCustomerExistsModi)) return;
    // The amount is written only when a new one was typed: the box shows the
    // balance rounded, and the balance may have moved meanwhile.
    const bool newOpening = m_openingEditable && kh_lwje->text() != m_loadedAmount;
    try {
        modifyCustomer(m_code, e, newOpening, m_seen);
    } catch (const Refusal &r) {
        Msg::refused(r);
        followRefusal(r.text());
        // A gone or changed row makes the shown data stale, so the dialog closes. When the opening
        // amount has become locked, the box goes back to the loaded text and is disabled, so a
        // second OK saves the other fields without the amount.
        if (r.text() == kRowGone || r.text() == kRowChangedElsewhere) {
            reject();
        } else if (r.text() == partnerSide(PartnerKind::Customer).openingLocked) {
            m_openingEditable = false;
            kh_lwje->setText(m_loadedAmount);
            kh_lwje->setEnabled(false);
        }
        return;
    }
    accept();
}
