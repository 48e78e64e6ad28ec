#pragma once
// "采集照片": takes up to three photos of a document or supplier with the
// camera or from picture files, deletes them, shows them. Argument: the key
// (a document number, "ghs" + a supplier code); the photos are
// picture/<key>_1.jpg to _3.jpg.
#include "ui/form.h"

#include <QImage>

class CameraView;
class PhotoPlaces;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_Cgjh_Pic : public HvForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_Pic(const QString &key, QWidget *parent = nullptr);
    void FormShow() override;
    void FormClose() override;

    void btnGetClick();
    void btnLlClick();
    // Stores the preview in place n (1 to 3): the chosen file, else the camera picture.
    void saveTo(int n);
    void deleClick(int n);

    CameraView *dxCamera;
    QLabel *Image_Pic;
    QLineEdit *tpic;
    PhotoPlaces *places;
    QPushButton *btnGet, *btnLl, *btnSave, *btnSave2, *btnSave3, *btnExit;

private:
    // Store the camera picture / the chosen file as the photo of place m_place.
    void savePic();
    void savePic2();
    void clearPreview();

    QString m_key;
    QImage m_preview;
    QString m_flag = QStringLiteral("0"); // "1" while the preview holds a new picture
    int m_place = 0;
};
