#pragma once
// "采集照片": takes a record's photo with the camera. Argument: the picture's
// name without ".jpg" (a product code, "HY" + member number); result
// (result()): the full path of the record's photo, empty when it has none.
#include "ui/form.h"

#include <QImage>
#include <memory>

class CameraBackend;
class QLabel;
class QPushButton;
class QVBoxLayout;

inline const QString kCameraFailed = QStringLiteral("不能拍照，请检查摄像头！");

class TF_Spxxgl_Pic : public HvForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Pic(const QString &name, QWidget *parent = nullptr);
    ~TF_Spxxgl_Pic() override;
    void FormActivate() override;
    void FormClose() override;
    void btnGetClick();
    void btnSaveClick();
    QString result() const { return m_result; }

    QLabel *image;
    QPushButton *btnGet, *btnSave, *btnExit;

private:
    void showImage(const QImage &img);
    QString m_name;
    QString m_result;
    QImage m_taken;
    QString m_flag = QStringLiteral("0"); // "1" once a picture was taken
    std::unique_ptr<CameraBackend> m_camera;
    QWidget *m_view = nullptr;
    QVBoxLayout *m_viewBox;
};
