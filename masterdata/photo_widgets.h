#pragma once
// Pieces of the photo dialogs: the camera's live view with its capture, a
// picture shown scaled in a label, and the three places of a document's or
// supplier's photos.
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

class CameraBackend;
class QLabel;
class QPushButton;
class QVBoxLayout;

inline const QString kCameraFailed = QStringLiteral("不能拍照，请检查摄像头！");

// Shows the picture scaled into the label, keeping its proportions; a null picture empties the label.
void showScaled(QLabel *label, const QImage &picture);

// The camera of a dialog (object name "dxCamera"): the live image of the
// program's camera backend (camera.h) while it runs.
class CameraView : public QWidget {
    Q_OBJECT
public:
    explicit CameraView(QWidget *parent = nullptr);
    ~CameraView() override;
    // Starts the camera once; false when there is no camera device or it did not start.
    bool start();
    bool running() const { return m_view != nullptr; }
    // Takes a picture and hands it to done; a failure (no camera, busy ...)
    // shows kCameraFailed.
    void capture(std::function<void(const QImage &)> done);
    // Frees the camera (the dialog closes).
    void stop();

private:
    std::unique_ptr<CameraBackend> m_camera;
    QWidget *m_view = nullptr;
    QVBoxLayout *m_box;
};

// The three photos of a key, picture/<key>_1.jpg to _3.jpg, in labels
// Image_Pic1 to Image_Pic3 ("第一张" ...); a double click shows the photo at
// full size (the note below them says so). With delete buttons a "删除"
// (btnDele1 ...) stands under each.
class PhotoPlaces : public QWidget {
    Q_OBJECT
public:
    PhotoPlaces(const QString &key, bool withDelete, QWidget *parent = nullptr);
    // Empties the three places and shows each photo the key has.
    void reload();
    void showPlace(int n);
    void clearPlace(int n);
    QLabel *place(int n) const { return m_places[n - 1]; }

signals:
    void deleteClicked(int n);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QString m_key;
    QLabel *m_places[3];
};
