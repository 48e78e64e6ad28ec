/*
 * Supplies the camera the photo dialog works with. makeCamera returns what the installed factory
 * makes, or a QtCamera when no factory is set. QtCamera::start opens the default video input and
 * joins the camera, an image capture and a new QVideoWidget in one capture session that it owns.
 * capture only works after start has succeeded and while the camera is active and ready. Each
 * capture call connects two handlers, one for the frame and one for the error, and whichever fires
 * first disconnects both before it reports.
 */
#include "masterdata/camera.h"

#include <QCamera>
#include <QCameraDevice>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QVideoWidget>

namespace {
CameraFactory &factorySlot()
{
    // A function-local static, so the program has one factory slot, created on first use; it stays
    // empty until setCameraFactory fills it.
    static CameraFactory f;
    return f;
}

class QtCamera : public CameraBackend {
public:
    bool hasDevice() override { return !QMediaDevices::videoInputs().isEmpty(); }

    QWidget *start(QWidget *parent) override
    {
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        // With no default input, start returns nullptr and leaves the members unset, so a later
        // capture goes straight to failed.
        if (device.isNull()) return nullptr;
        m_camera = std::make_unique<QCamera>(device);
        m_capture = std::make_unique<QImageCapture>();
        m_session.setCamera(m_camera.get());
        m_session.setImageCapture(m_capture.get());
        auto *view = new QVideoWidget(parent);
        m_session.setVideoOutput(view);
        m_camera->start();
        return view;
    }

    void capture(std::function<void(const QImage &)> done, std::function<void()> failed) override
    {
        // Any missing piece reports failure at once: start never ran or failed, the camera
        // stopped, or the capture is not ready.
        if (!m_capture || !m_camera || !m_camera->isActive() || !m_capture->isReadyForCapture()) {
            failed();
            return;
        }
        auto *cap = m_capture.get();
        // The list is shared by both handlers and finish, so whichever signal comes first can drop
        // both connections and later captures do not call these callbacks again.
        auto conns = std::make_shared<QList<QMetaObject::Connection>>();
        auto finish = [conns] {
            for (const auto &c : *conns) QObject::disconnect(c);
        };
        conns->append(QObject::connect(cap, &QImageCapture::imageCaptured, cap, [done, finish](int, const QImage &img) {
            finish();
            done(img);
        }));
        conns->append(QObject::connect(cap, &QImageCapture::errorOccurred, cap,
                                       [failed, finish](int, QImageCapture::Error, const QString &) {
                                           finish();
                                           failed();
                                       }));
        // A negative id from capture() means the request failed at once, so the handlers are
        // dropped here and failed is called directly.
        if (cap->capture() < 0) {
            finish();
            failed();
        }
    }

private:
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QImageCapture> m_capture;
    QMediaCaptureSession m_session;
};
} // namespace

void setCameraFactory(CameraFactory factory) { factorySlot() = std::move(factory); }

std::unique_ptr<CameraBackend> makeCamera()
{
    // An installed factory wins; with none, the program's own Qt backend is built.
    if (factorySlot()) return factorySlot()();
    return std::make_unique<QtCamera>();
}
