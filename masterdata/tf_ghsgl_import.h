/*
 * Supplier import wizard: an ImportWizard driven by a supplier PartnerImport. It is given its page
 * captions, the key column 供货商名称, the note against duplicate names and the template file name; the
 * last two settings are left empty.
 */
#pragma once
// "导入供货商信息": the Excel import wizard of the list.
#include "masterdata/import_wizard.h"
#include "masterdata/partner_import.h"

class TF_Ghsgl_Import : public ImportWizard {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Import(QWidget *parent = nullptr)
        : ImportWizard(std::make_unique<PartnerImport>(PartnerKind::Supplier),
                       {QStringLiteral("选择要导入的 供货商"), QStringLiteral("选择要导入的 供货商资料"), QStringLiteral("供货商名称"),
                        QStringLiteral("说明：不能导入重复的供货商名称"), QStringLiteral("供货商模板.xlsx"), {}, {}},
                       parent)
    {
        setObjectName(QStringLiteral("F_Ghsgl_Import"));
        setWindowTitle(QStringLiteral("导入供货商信息"));
    }
};
