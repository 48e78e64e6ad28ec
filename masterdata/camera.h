#pragma once
// The camera of the photo dialog. The dialog asks a CameraBackend; the
// program's backend runs the first camera Qt Multimedia finds, tests install
// their own.
#include <QImage>
#include <functional>
#include <memory>

class QWidget;

class CameraBackend {
public:
    virtual ~CameraBackend() = default;
    // False when no camera device is present.
    virtual bool hasDevice() = 0;
    // Starts the camera showing its live image in a widget made under parent
    // (nullptr when it could not start).
    virtual QWidget *start(QWidget *parent) = 0;
    // Takes a picture: done with the frame, or failed (no camera, busy ...).
    virtual void capture(std::function<void(const QImage &)> done, std::function<void()> failed) = 0;
};

using CameraFactory = std::function<std::unique_ptr<CameraBackend>()>;
// Replaces the backend the dialogs create (nullptr: the program's own).
void setCameraFactory(CameraFactory factory);
std::unique_ptr<CameraBackend> makeCamera();
