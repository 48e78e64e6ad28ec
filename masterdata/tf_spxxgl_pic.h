#pragma once
// "采集照片": takes a record's photo with the camera. Argument: the picture's
// name without ".jpg" (a product code, "HY" + member number); result
// (result()): the full path of the record's photo, empty when it has none.
#include "masterdata/photo_widgets.h"
#include "ui/form.h"

#include <QImage>

class QLabel;
class QPushButton;

class TF_Spxxgl_Pic : public HvForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Pic(const QString &name, QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void btnGetClick();
    void btnSaveClick();
    QString result() const { return m_result; }

    CameraView *camera;
    QLabel *image;
    QPushButton *btnGet, *btnSave, *btnExit;

private:
    QString m_name;
    QString m_result;
    QImage m_taken;
    QString m_flag = QStringLiteral("0"); // "1" once a picture was taken
};
