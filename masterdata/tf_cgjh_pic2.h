#pragma once
// "图片查看": one photo of a document or supplier at full size; the picture
// viewer of the product photos under this dialog's own name.
#include "masterdata/tf_spxxgl_pic2.h"

class TF_Cgjh_Pic2 : public TF_Spxxgl_Pic2 {
    Q_OBJECT
public:
    // name: the photo's file name in picture/ ("<key>_<n>.jpg").
    explicit TF_Cgjh_Pic2(const QString &name, QWidget *parent = nullptr) : TF_Spxxgl_Pic2(name, parent)
    {
        setObjectName(QStringLiteral("F_Cgjh_Pic2"));
    }
};
