#pragma once
// "客户查找": the six search criteria of the list.
#include "masterdata/partner_search.h"

class TF_Khgl_Search : public PartnerSearchDialog {
    Q_OBJECT
public:
    explicit TF_Khgl_Search(QWidget *parent = nullptr) : PartnerSearchDialog(PartnerKind::Customer, parent)
    {
        setObjectName(QStringLiteral("F_Khgl_Search"));
        setWindowTitle(QStringLiteral("客户查找"));
    }
};
