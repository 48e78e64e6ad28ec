/*
 * Runs the document payment dialog for one document; receiveFor shows it modally and returns what
 * paid() reports.
 */
#include "accounts/tf_yskgl_sk.h"

TF_Yskgl_Sk::TF_Yskgl_Sk(const QString &docNo, QWidget *parent) : DocumentPaymentForm(docNo, "kh_name", parent)
{
    setObjectName(QStringLiteral("F_Yskgl_Sk"));
}

std::optional<double> TF_Yskgl_Sk::receiveFor(QWidget *parent, const QString &docNo)
{
    TF_Yskgl_Sk dlg(docNo, parent);
    dlg.showModal();
    return dlg.paid();
}
