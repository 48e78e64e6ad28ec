#pragma once
// The customer list ("客户信息"), kept for the life of the program.
#include "masterdata/partner_list.h"

class TF_Khgl : public PartnerListForm {
    Q_OBJECT
public:
    explicit TF_Khgl(QWidget *parent = nullptr);
    void btn_AddClick() override;
    void btn_ModiClick() override;
    void btn_SearchClick() override;
    void btn_ImportClick() override;

protected:
    void deleteRow(const QString &code) override;
    QString reportFile() const override { return QStringLiteral("khgl.fr3"); }
};

extern TF_Khgl *F_Khgl;
