/*
 * Binds the kit's order header editor to the purchase-order kind "CD" and names the form.
 */
#include "purchase/tf_cgd_modi.h"
#include "books/doc_kinds.h"

TF_Cgd_Modi::TF_Cgd_Modi(const QString &docNo, QWidget *parent) : DocOrderHeaderEditForm(*docKind(QStringLiteral("CD")), docNo, parent)
{
    setObjectName(QStringLiteral("F_Cgd_Modi"));
}
