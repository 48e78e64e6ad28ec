#pragma once
// The workbook import of requisition lines (TF_Bmly_Import,
// "部门领用单数据导入"): the kit's line import wizard with the requisition's
// spec (production/dept_imports.h). It takes the requisition's number,
// date and warehouse and gives back the number its lines went under.
#include "ui/doc_form/line_import.h"

class TF_Bmly_Import : public DocLineImport {
    Q_OBJECT
public:
    explicit TF_Bmly_Import(const LineImportTarget &target, QWidget *parent = nullptr);
};
