/*
 * Runs the kit's header editor modally for one XS document number and returns the number it saved,
 * if any.
 */
#include "sales/tf_modidatexs.h"

TF_ModiDateXs::TF_ModiDateXs(const QString &no, QWidget *parent) : DocHeaderEditForm(no, parent, QStringLiteral("XS"))
{
    setObjectName(QStringLiteral("F_ModiDateXs"));
}

std::optional<QString> TF_ModiDateXs::edit(QWidget *parent, const QString &no)
{
    TF_ModiDateXs dlg(no, parent);
    dlg.showModal();
    return dlg.saved();
}
