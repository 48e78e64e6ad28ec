/*
 * Photo capture dialog. Each activation shows the record's existing <name>.jpg, if there is one,
 * and starts the camera; 拍照 keeps the camera frame in m_taken and sets m_flag to "1". 保存 writes
 * that frame only when m_flag is "1", then stores its path as the result. Without a new frame it
 * just accepts, and the result stays whatever activation found. FormClose stops the camera.
 */
#include "masterdata/tf_spxxgl_pic.h"
#include "masterdata/photos.h"
#include "ui/msg_box.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_Spxxgl_Pic::TF_Spxxgl_Pic(const QString &name, QWidget *parent) : HvForm(parent), m_name(name)
{
    setObjectName(QStringLiteral("F_Spxxgl_Pic"));
    setWindowTitle(QStringLiteral("采集照片"));
    resize(720, 360);
    auto *lay = new QVBoxLayout(this);
    auto *pics = new QHBoxLayout;
    camera = new CameraView(this);
    pics->addWidget(camera, 1);
    image = new QLabel(this);
    image->setObjectName(QStringLiteral("image"));
    image->setMinimumSize(320, 240);
    image->setFrameShape(QFrame::Box);
    image->setAlignment(Qt::AlignCenter);
    pics->addWidget(image, 1);
    lay->addLayout(pics);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnGet = addButton(this, bar, "btnGet", QStringLiteral("拍照"));
    btnSave = addButton(this, bar, "btnSave", QStringLiteral("保存"));
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出"));
    lay->addLayout(bar);
    connect(btnGet, &QPushButton::clicked, this, &TF_Spxxgl_Pic::btnGetClick);
    connect(btnSave, &QPushButton::clicked, this, &TF_Spxxgl_Pic::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Spxxgl_Pic::FormActivate()
{
    image->clear();
    // These are reset on every activation, so a frame taken during an earlier showing is not saved
    // by this one.
    m_flag = QStringLiteral("0");
    m_taken = QImage();
    const QString path = picturePath(m_name + QStringLiteral(".jpg"));
    if (QFile::exists(path)) {
        // m_result is set only when the file exists; otherwise it keeps its previous value.
        m_result = path;
        showScaled(image, QImage(path));
    }
    // 拍照 is enabled only when the camera reports that it started.
    btnGet->setEnabled(camera->start());
}

void TF_Spxxgl_Pic::FormClose()
{
    camera->stop(); // the camera is free again once the dialog is closed
}

void TF_Spxxgl_Pic::btnGetClick()
{
    camera->capture([this](const QImage &img) {
        m_taken = img;
        showScaled(image, img);
        // The flag is raised only after the frame is stored, so 保存 never sees "1" together with an
        // empty m_taken from this capture.
        m_flag = QStringLiteral("1");
    });
}

void TF_Spxxgl_Pic::btnSaveClick()
{
    if (m_flag == QLatin1String("1")) {
        const QString path = pictureDir(true) + m_name + QStringLiteral(".jpg");
        // If the write fails, the message names the path and the dialog stays open with m_result
        // unchanged, so the user can try again or exit.
        if (!writeJpeg(m_taken, path)) {
            Msg::info(unwritablePictureMessage(path));
            return;
        }
        m_result = path;
    }
    accept();
}
