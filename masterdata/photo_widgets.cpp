/*
 * Builds the pieces of the photo dialogs. CameraView creates its camera backend on the first start
 * and puts the backend's live widget into its own layout. Captures and their failures go through
 * that backend. PhotoPlaces lays out three fixed-size labels for a key's photos, fills them from
 * the picture folder and opens the full-size viewer on a double click. A capture works only after
 * a successful start; stop drops both the view and the backend, so the next start builds a fresh
 * one.
 */
#include "masterdata/photo_widgets.h"
#include "masterdata/camera.h"
#include "masterdata/photos.h"
#include "masterdata/tf_cgjh_pic2.h"
#include "ui/msg_box.h"

#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

// The picture is scaled to the label's size at call time. For a 200 by 150 place, an 800x600 photo
// becomes 200x150 and a 600x600 one becomes 150x150.
void showScaled(QLabel *label, const QImage &picture)
{
    if (picture.isNull()) {
        label->clear();
        return;
    }
    label->setPixmap(QPixmap::fromImage(picture).scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

CameraView::CameraView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dxCamera"));
    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(0, 0, 0, 0);
}

CameraView::~CameraView() = default;

bool CameraView::start()
{
    // A backend is made once per start/stop cycle. Without a device, m_camera stays set with no
    // view, so later starts return false without probing again until stop.
    if (!m_camera) {
        m_camera = makeCamera();
        if (m_camera->hasDevice()) {
            m_view = m_camera->start(this);
            // The backend may hand back no widget; then nothing is added and start reports false.
            if (m_view) m_box->addWidget(m_view);
        }
    }
    return m_view != nullptr;
}

void CameraView::capture(std::function<void(const QImage &)> done)
{
    // Both the backend and its view are needed. After a failed start or after stop, the message is
    // shown and done is never called.
    if (!m_camera || !m_view) {
        Msg::info(kCameraFailed);
        return;
    }
    m_camera->capture(std::move(done), [] { Msg::info(kCameraFailed); });
}

void CameraView::stop()
{
    delete m_view; // the live image goes with the camera
    m_view = nullptr;
    m_camera.reset();
}

PhotoPlaces::PhotoPlaces(const QString &key, bool withDelete, QWidget *parent) : QWidget(parent), m_key(key)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // Captions and labels are indexed from 0, while object names, deleteClicked and photo numbers
    // count from 1.
    static const char *captions[] = {"第一张", "第二张", "第三张"};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(captions[i]), this), 0, i, Qt::AlignHCenter);
        auto *pic = new QLabel(this);
        pic->setObjectName(QStringLiteral("Image_Pic%1").arg(i + 1));
        pic->setFixedSize(200, 150);
        pic->setFrameShape(QFrame::Box);
        pic->setAlignment(Qt::AlignCenter);
        // The widget filters its own labels' events so that a double click on a picture reaches
        // eventFilter.
        pic->installEventFilter(this);
        grid->addWidget(pic, 1, i);
        m_places[i] = pic;
        if (withDelete) {
            auto *del = new QPushButton(QStringLiteral("删除"), this);
            del->setObjectName(QStringLiteral("btnDele%1").arg(i + 1));
            grid->addWidget(del, 2, i, Qt::AlignHCenter);
            connect(del, &QPushButton::clicked, this, [this, i] { emit deleteClicked(i + 1); });
        }
    }
    grid->addWidget(new QLabel(QStringLiteral("双击图片可以查看原图"), this), 3, 0, 1, 3);
}

void PhotoPlaces::reload()
{
    for (int n = 1; n <= 3; ++n) showPlace(n);
}

void PhotoPlaces::showPlace(int n)
{
    // A missing file gives a null image, which empties the label rather than leaving an earlier
    // photo in it.
    const QString path = picturePath(photoName(m_key, n));
    showScaled(m_places[n - 1], QFile::exists(path) ? QImage(path) : QImage());
}

void PhotoPlaces::clearPlace(int n) { m_places[n - 1]->clear(); }

bool PhotoPlaces::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick)
        for (int i = 0; i < 3; ++i)
            if (o == m_places[i]) {
                // Opens the viewer modally on the clicked place's photo and consumes the double
                // click; other events go on to QWidget.
                TF_Cgjh_Pic2 full(photoName(m_key, i + 1), window());
                full.showModal();
                return true;
            }
    return QWidget::eventFilter(o, e);
}
