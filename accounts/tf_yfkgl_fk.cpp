/*
 * Opens the document payment dialog with its partner field named "ghs_name", and returns the
 * amount paid.
 */
#include "accounts/tf_yfkgl_fk.h"

TF_Yfkgl_Fk::TF_Yfkgl_Fk(const QString &docNo, QWidget *parent) : DocumentPaymentForm(docNo, "ghs_name", parent)
{
    setObjectName(QStringLiteral("F_Yfkgl_Fk"));
}

std::optional<double> TF_Yfkgl_Fk::payFor(QWidget *parent, const QString &docNo)
{
    TF_Yfkgl_Fk dlg(docNo, parent);
    dlg.showModal();
    return dlg.paid();
}
