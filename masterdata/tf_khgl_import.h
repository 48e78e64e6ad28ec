#pragma once
// "导入客户数据": the Excel import wizard of the list.
#include "masterdata/import_wizard.h"

class TF_Khgl_Import : public ImportWizard {
    Q_OBJECT
public:
    explicit TF_Khgl_Import(QWidget *parent = nullptr) : ImportWizard(PartnerKind::Customer, parent)
    {
        setObjectName(QStringLiteral("F_Khgl_Import"));
        setWindowTitle(QStringLiteral("导入客户数据"));
    }
};
