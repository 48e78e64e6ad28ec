/*
 * Read-only picture viewer. Each activation clears the label and loads picture/<name>. Here the
 * name already ends in ".jpg", unlike in TF_Spxxgl_Pic. An empty name or a missing file leaves the
 * label blank and shows 图片不存在！
 */
#include "masterdata/tf_spxxgl_pic2.h"
#include "masterdata/photos.h"
#include "ui/msg_box.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TF_Spxxgl_Pic2::TF_Spxxgl_Pic2(const QString &name, QWidget *parent) : HvForm(parent), m_name(name)
{
    setObjectName(QStringLiteral("F_Spxxgl_Pic2"));
    setWindowTitle(QStringLiteral("图片查看"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(640, 480);
    auto *lay = new QVBoxLayout(this);
    image = new QLabel(this);
    image->setObjectName(QStringLiteral("image"));
    image->setAlignment(Qt::AlignCenter);
    lay->addWidget(image, 1);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Spxxgl_Pic2::FormActivate()
{
    image->clear();
    const QString path = picturePath(m_name);
    // The empty-name test comes first, so an empty name never displays anything, whatever
    // picturePath returns for it.
    if (!m_name.isEmpty() && QFile::exists(path)) {
        image->setPixmap(QPixmap(path));
        return;
    }
    Msg::info(QStringLiteral("图片不存在！"));
}
