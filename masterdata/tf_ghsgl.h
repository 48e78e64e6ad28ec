#pragma once
// The supplier list ("供货商信息"), kept for the life of the program.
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
