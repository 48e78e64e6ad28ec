/*
 * Edits a pending order's header, refusing a save when sorder::warehouseRefusal objects to the
 * chosen warehouse.
 */
#include "sales/tf_spdd_modi.h"
#include "sales/orders.h"

TF_Spdd_Modi::TF_Spdd_Modi(const QString &docNo, QWidget *parent) : DocOrderHeaderEditForm(sorder::xd(), docNo, parent)
{
    setObjectName(QStringLiteral("F_Spdd_Modi"));
}

QString TF_Spdd_Modi::saveRefusal(const docs::OrderHeaderEdit &e) { return sorder::warehouseRefusal(e.formerNo, e.ckSn); }
