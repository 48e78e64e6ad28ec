#pragma once
// The supplier list ("供货商信息"), kept for the life of the program.
// Photos go through the registry: "TF_Cgjh_Pic" (capture, after an add with
// "保存后设置图片" and from the dialog's 设置图片) and "TF_Cgjh_PicView" (查看图片),
// each given the photo key "ghs" + the supplier's code; without them
// registered those commands do nothing.
#include "masterdata/partner_list.h"

class TF_Ghsgl : public PartnerListForm {
    Q_OBJECT
public:
    explicit TF_Ghsgl(QWidget *parent = nullptr);
    void FormActivate() override;
    void btn_AddClick() override;
    void btn_ModiClick() override;
    void btn_SearchClick() override;
    void btn_ImportClick() override;
    void btn_CopyClick();
    void btnRPicClick();

    QPushButton *btn_Copy;
    QAction *actPic;

protected:
    void deleteRow(const QString &code) override;
    QString reportFile() const override { return QStringLiteral("ghsgl.fr3"); }
};

extern TF_Ghsgl *F_Ghsgl;
