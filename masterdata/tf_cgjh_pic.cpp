/*
 * Takes photos for a key and stores them into its three places. A picture reaches the preview
 * either from the camera (btnGetClick) or from a chosen file (btnLlClick), and either way m_flag
 * becomes "1". A save button then goes through saveTo, which calls savePic2 when tpic holds a file
 * path and savePic otherwise. After each store that succeeds, PhotoPlaces shows the new place and
 * the preview is cleared. FormShow starts the camera and FormClose stops it.
 */
#include "masterdata/tf_cgjh_pic.h"
#include "masterdata/photo_widgets.h"
#include "masterdata/photos.h"
#include "ui/modal.h"
#include "ui/msg_box.h"

#include <QFile>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Cgjh_Pic::TF_Cgjh_Pic(const QString &key, QWidget *parent) : HvForm(parent), m_key(key)
{
    setObjectName(QStringLiteral("F_Cgjh_Pic"));
    setWindowTitle(QStringLiteral("采集照片"));
    auto *lay = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    auto *cam = new QVBoxLayout;
    dxCamera = new CameraView(this);
    dxCamera->setFixedSize(320, 240);
    cam->addWidget(dxCamera);
    auto *camBar = new QHBoxLayout;
    btnGet = addButton(this, camBar, "btnGet", QStringLiteral("拍照"));
    btnLl = addButton(this, camBar, "btnLl", QStringLiteral("浏览图片"));
    cam->addLayout(camBar);
    tpic = new QLineEdit(this);
    tpic->setObjectName(QStringLiteral("tpic"));
    tpic->setReadOnly(true);
    cam->addWidget(tpic);
    top->addLayout(cam);

    auto *pre = new QVBoxLayout;
    pre->addWidget(new QLabel(QStringLiteral("照片预览"), this));
    Image_Pic = new QLabel(this);
    Image_Pic->setObjectName(QStringLiteral("Image_Pic"));
    Image_Pic->setFixedSize(320, 240);
    Image_Pic->setFrameShape(QFrame::Box);
    Image_Pic->setAlignment(Qt::AlignCenter);
    pre->addWidget(Image_Pic);
    auto *saveBar = new QHBoxLayout;
    btnSave = addButton(this, saveBar, "btnSave", QStringLiteral("保存到第一张"));
    btnSave2 = addButton(this, saveBar, "btnSave2", QStringLiteral("保存到第二张"));
    btnSave3 = addButton(this, saveBar, "btnSave3", QStringLiteral("保存到第三张"));
    pre->addLayout(saveBar);
    top->addLayout(pre);
    lay->addLayout(top);

    places = new PhotoPlaces(key, true, this);
    lay->addWidget(places);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    btnExit = addButton(this, bar, "btnExit", QStringLiteral("退出(Esc)"));
    lay->addLayout(bar);

    connect(btnGet, &QPushButton::clicked, this, &TF_Cgjh_Pic::btnGetClick);
    connect(btnLl, &QPushButton::clicked, this, &TF_Cgjh_Pic::btnLlClick);
    connect(btnSave, &QPushButton::clicked, this, [this] { saveTo(1); });
    connect(btnSave2, &QPushButton::clicked, this, [this] { saveTo(2); });
    connect(btnSave3, &QPushButton::clicked, this, [this] { saveTo(3); });
    connect(places, &PhotoPlaces::deleteClicked, this, &TF_Cgjh_Pic::deleClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Cgjh_Pic::FormShow()
{
    clearPreview();
    tpic->clear();
    places->reload();
    // The take-photo button can only be used while the camera is running; it is enabled exactly
    // when start() reports success.
    btnGet->setEnabled(dxCamera->start());
}

void TF_Cgjh_Pic::FormClose() { dxCamera->stop(); }

void TF_Cgjh_Pic::clearPreview()
{
    m_preview = QImage();
    m_flag = QStringLiteral("0");
    Image_Pic->clear();
}

void TF_Cgjh_Pic::btnGetClick()
{
    // The preview is filled only when the callback receives the image. Clearing tpic there means
    // the last picture taken, or the last file chosen, is the one that gets saved.
    dxCamera->capture([this](const QImage &img) {
        m_preview = img;
        showScaled(Image_Pic, img);
        m_flag = QStringLiteral("1");
        tpic->clear(); // the camera picture is what gets stored now
    });
}

void TF_Cgjh_Pic::btnLlClick()
{
    const QString file = Modal::askOpenFile(QStringLiteral("浏览图片"), QString(),
                                            QStringLiteral("(*.bmp;*.jpg;*.png)|*.bmp;*.jpg;*.png"));
    if (file.isEmpty()) return;
    tpic->setText(file);
    QImageReader reader(file);
    // The format is read from the file's content rather than its extension, so a picture whose
    // extension does not match its format can still be shown.
    reader.setDecideFormatFromContent(true);
    m_preview = reader.read();
    showScaled(Image_Pic, m_preview);
    m_flag = QStringLiteral("1");
}

void TF_Cgjh_Pic::saveTo(int n)
{
    m_place = n;
    // The text box decides the source. After a camera shot it is empty, so savePic writes
    // m_preview. After a file is chosen it holds the path, so savePic2 copies that file instead of
    // the preview.
    if (!tpic->text().trimmed().isEmpty()) savePic2();
    else savePic();
}

void TF_Cgjh_Pic::savePic()
{
    // Nothing is written unless a new picture is in the preview. For example, pressing a save
    // button twice writes once, because clearPreview resets m_flag to "0" after the first save.
    if (m_flag != QLatin1String("1") || m_preview.isNull()) return;
    pictureDir(true);
    const QString path = picturePath(photoName(m_key, m_place));
    // When the write fails, the preview and m_flag are kept, so the same picture can be saved
    // again.
    if (!writeJpeg(m_preview, path)) {
        Msg::info(unwritablePictureMessage(path));
        return;
    }
    places->showPlace(m_place);
    clearPreview();
}

void TF_Cgjh_Pic::savePic2()
{
    const QString source = tpic->text().trimmed();
    // The path is cleared before the copy. Whether the copy succeeds or not, a later save
    // therefore goes to the camera path and finds no new picture.
    tpic->clear();
    // The leading :: calls the free function savePic, not this class's member of the same name. A
    // non-empty return is the message to show.
    const QString refusal = ::savePic(source, photoName(m_key, m_place));
    if (!refusal.isEmpty()) {
        clearPreview();
        Msg::info(refusal);
        return;
    }
    places->showPlace(m_place);
    clearPreview();
}

void TF_Cgjh_Pic::deleClick(int n)
{
    // Places are numbered from 1 and the file list from 0, so place 2 is at(1). The place is
    // cleared whatever remove() returns.
    QFile::remove(photoFiles(m_key).at(n - 1));
    places->clearPlace(n);
}
