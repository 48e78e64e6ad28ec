/*
 * Shows a key's three photos, read only. PhotoPlaces is built with false here, where the
 * photo-taking dialog passes true, and it is reloaded each time the dialog is shown.
 */
#include "masterdata/tf_cgjh_picview.h"
#include "masterdata/photo_widgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TF_Cgjh_PicView::TF_Cgjh_PicView(const QString &key, QWidget *parent) : HvForm(parent)
{
    setObjectName(QStringLiteral("F_Cgjh_PicView"));
    setWindowTitle(QStringLiteral("图片查看"));
    auto *lay = new QVBoxLayout(this);
    places = new PhotoPlaces(key, false, this);
    lay->addWidget(places);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Cgjh_PicView::FormShow() { places->reload(); }
