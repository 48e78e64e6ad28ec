/*
 * Builds the maintenance line dialog. The public constructor looks up the batch's stock in the
 * form's warehouse once, through stockBatchInfo, and forwards the result to the private one. There
 * it serves both as the product information and, through kcSl, as the current stock text. The
 * static ask runs the dialog modally and returns the quantity only on acceptance.
 */
#include "care/tf_yhjl_sele.h"

TF_Yhjl_Sele::TF_Yhjl_Sele(Mode mode, const QString &ckSn, const CareBatch &batch, double startQty, QWidget *parent)
    : TF_Yhjl_Sele(mode, stockBatchInfo(ckSn, batch), batch, startQty, parent)
{
}

TF_Yhjl_Sele::TF_Yhjl_Sele(Mode mode, const CareBatchInfo &info, const CareBatch &batch, double startQty, QWidget *parent)
    : CareLineDialog("F_Yhjl_Sele", QStringLiteral("养护记录设置"), QStringLiteral("养护数量"), info, batch,
                     QStringLiteral("当前库存："), careQtyText(info.kcSl), startQty, parent),
      m_mode(mode)
{
}

std::optional<double> TF_Yhjl_Sele::ask(Mode mode, const QString &ckSn, const CareBatch &batch, double startQty,
                                        QWidget *parent)
{
    TF_Yhjl_Sele dlg(mode, ckSn, batch, startQty, parent);
    if (dlg.showModal() != QDialog::Accepted) return std::nullopt;
    return dlg.qty();
}
