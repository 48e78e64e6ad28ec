#include "masterdata/tf_spxxgl_pic.h"
#include "masterdata/camera.h"
#include "masterdata/photos.h"
#include "ui/msg_box.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TF_Spxxgl_Pic::TF_Spxxgl_Pic(const QString &name, QWidget *parent) : HvForm(parent), m_name(name)
{
    setObjectName(QStringLiteral("F_Spxxgl_Pic"));
    setWindowTitle(QStringLiteral("采集照片"));
    resize(720, 360);
    auto *lay = new QVBoxLayout(this);
    auto *pics = new QHBoxLayout;
    m_viewBox = new QVBoxLayout;
    pics->addLayout(m_viewBox, 1);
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

TF_Spxxgl_Pic::~TF_Spxxgl_Pic() = default;

void TF_Spxxgl_Pic::showImage(const QImage &img)
{
    if (img.isNull()) {
        image->clear();
        return;
    }
    image->setPixmap(QPixmap::fromImage(img).scaled(image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TF_Spxxgl_Pic::FormActivate()
{
    image->clear();
    m_flag = QStringLiteral("0");
    m_taken = QImage();
    const QString path = picturePath(m_name + QStringLiteral(".jpg"));
    if (QFile::exists(path)) {
        m_result = path;
        showImage(QImage(path));
    }
    btnGet->setEnabled(false);
    if (!m_camera) {
        m_camera = makeCamera();
        if (m_camera->hasDevice()) {
            m_view = m_camera->start(this);
            if (m_view) m_viewBox->addWidget(m_view);
        }
    }
    btnGet->setEnabled(m_view != nullptr);
}

void TF_Spxxgl_Pic::FormClose()
{
    m_camera.reset(); // the camera is free again once the dialog is closed
}

void TF_Spxxgl_Pic::btnGetClick()
{
    if (!m_camera) {
        Msg::info(kCameraFailed);
        return;
    }
    m_camera->capture(
        [this](const QImage &img) {
            m_taken = img;
            showImage(img);
            m_flag = QStringLiteral("1");
        },
        [] { Msg::info(kCameraFailed); });
}

void TF_Spxxgl_Pic::btnSaveClick()
{
    if (m_flag == QLatin1String("1")) {
        const QString path = pictureDir(true) + m_name + QStringLiteral(".jpg");
        if (!writeJpeg(m_taken, path)) {
            Msg::info(QStringLiteral("照片“%1”不能写入！").arg(path));
            return;
        }
        m_result = path;
    }
    accept();
}
