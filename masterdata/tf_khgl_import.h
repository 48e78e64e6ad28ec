/*
 * A customer import wizard: the generic import wizard driven by a customer partner importer, given
 * the customer captions, the duplicate-name note and the template file name. The class itself only
 * sets its names.
 */
#pragma once
// "导入客户数据": the Excel import wizard of the list.
#include "masterdata/import_wizard.h"
#include "masterdata/partner_import.h"

class TF_Khgl_Import : public ImportWizard {
    Q_OBJECT
public:
    // The importer is passed as a unique_ptr, so the wizard takes ownership of it.
    explicit TF_Khgl_Import(QWidget *parent = nullptr)
        : ImportWizard(std::make_unique<PartnerImport>(PartnerKind::Customer),
                       {QStringLiteral("选择要导入的客户"), QStringLiteral("选择要导入的 客户资料"), QStringLiteral("客户名称"),
                        QStringLiteral("说明：不能导入重复的客户名称"), QStringLiteral("客户模板.xlsx"), {}, {}},
                       parent)
    {
        setObjectName(QStringLiteral("F_Khgl_Import"));
        setWindowTitle(QStringLiteral("导入客户数据"));
    }
};
