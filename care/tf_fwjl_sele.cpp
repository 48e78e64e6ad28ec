/*
 * Builds the service line dialog on CareLineDialog from the batch's product information, with the
 * quantity sold shown as text, or blank when none is given. The static ask runs the dialog modally
 * and returns the entered quantity only when it is accepted.
 */
#include "care/tf_fwjl_sele.h"

TF_Fwjl_Sele::TF_Fwjl_Sele(Mode mode, const CareBatch &batch, std::optional<double> soldQty, double startQty,
                           QWidget *parent)
    : CareLineDialog("F_Fwjl_Sele", QStringLiteral("售后服务记录设置"), QStringLiteral("服务数量"), productInfo(batch.gSn),
                     batch, QStringLiteral("销售数量："), soldQty ? careQtyText(*soldQty) : QString(), startQty, parent),
      m_mode(mode)
{
}

std::optional<double> TF_Fwjl_Sele::ask(Mode mode, const CareBatch &batch, std::optional<double> soldQty,
                                        double startQty, QWidget *parent)
{
    TF_Fwjl_Sele dlg(mode, batch, soldQty, startQty, parent);
    if (dlg.showModal() != QDialog::Accepted) return std::nullopt;
    return dlg.qty();
}
