#pragma once
// "导入供货商信息": the Excel import wizard of the list.
#include "masterdata/import_wizard.h"

class TF_Ghsgl_Import : public ImportWizard {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Import(QWidget *parent = nullptr) : ImportWizard(PartnerKind::Supplier, parent)
    {
        setObjectName(QStringLiteral("F_Ghsgl_Import"));
        setWindowTitle(QStringLiteral("导入供货商信息"));
    }
};
