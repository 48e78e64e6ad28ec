#pragma once
#include "ui/form.h"

class QLabel;
class QPushButton;

// "图片查看": shows picture/<name> (name with ".jpg"), or says it is missing.
class TF_Spxxgl_Pic2 : public HvForm {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Pic2(const QString &name, QWidget *parent = nullptr);
    void FormActivate() override;

    QLabel *image;
    QPushButton *btnExit;

private:
    QString m_name;
};
