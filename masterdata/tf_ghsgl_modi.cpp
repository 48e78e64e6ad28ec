/*
 * Brief supplier dialog. FormActivate prepares and loads the given code, rejecting if that fails.
 * save asks before keeping a name another supplier holds, then calls modifySupplier with true as
 * its third argument and accepts.
 */
#include "masterdata/tf_ghsgl_modi.h"
#include "ui/msg_box.h"

#include <QLineEdit>

TF_Ghsgl_Modi::TF_Ghsgl_Modi(const QString &code, QWidget *parent)
    : SupplierDialog(true, QStringLiteral("修改供货商"), parent), m_modiCode(code)
{
    setObjectName(QStringLiteral("F_Ghsgl_Modi"));
}

void TF_Ghsgl_Modi::FormActivate()
{
    prepare();
    if (!load(m_modiCode)) {
        reject();
        return;
    }
    edits.value(QStringLiteral("ghs_name"))->setFocus();
}

void TF_Ghsgl_Modi::save(const SupplierEntry &e)
{
    if (partnerNameTaken(PartnerKind::Supplier, e.values.value(QStringLiteral("ghs_name")), m_id) &&
        !Msg::yesNo(kSupplierExistsBrief))
        return;
    modifySupplier(m_code, e, true, newOpening(), m_seen);
    accept();
}
