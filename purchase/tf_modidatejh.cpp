/*
 * Specializes the header editor for purchase documents: after a save that changed the number, the
 * document's photos are renamed from the old number to the new, and edit returns the saved number.
 */
#include "purchase/tf_modidatejh.h"
#include "masterdata/photos.h"

TF_ModiDateJh::TF_ModiDateJh(const QString &no, QWidget *parent) : DocHeaderEditForm(no, parent)
{
    setObjectName(QStringLiteral("F_ModiDateJh"));
}

void TF_ModiDateJh::afterSave(const QString &from, const QString &to)
{
    if (from != to) renamePhotos(from, to);
}

std::optional<QString> TF_ModiDateJh::edit(QWidget *parent, const QString &no)
{
    TF_ModiDateJh dlg(no, parent);
    dlg.showModal();
    return dlg.saved();
}
