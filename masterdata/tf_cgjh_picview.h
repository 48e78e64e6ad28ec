#pragma once
// "图片查看": the three photos of a document or supplier, read only.
// Argument: the key (a document number, "ghs" + a supplier code).
#include "ui/form.h"

class PhotoPlaces;
class QPushButton;

class TF_Cgjh_PicView : public HvForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_PicView(const QString &key, QWidget *parent = nullptr);
    void FormShow() override;

    PhotoPlaces *places;
    QPushButton *btnExit;
};
