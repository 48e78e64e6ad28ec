#pragma once
// "供货商查找": the six search criteria of the list.
#include "masterdata/partner_search.h"

class TF_Ghsgl_Search : public PartnerSearchDialog {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Search(QWidget *parent = nullptr) : PartnerSearchDialog(PartnerKind::Supplier, parent)
    {
        setObjectName(QStringLiteral("F_Ghsgl_Search"));
        setWindowTitle(QStringLiteral("供货商查找"));
    }
};
