#pragma once
// The workbook import of production receipt lines (TF_Scrk_Import,
// "采购单据导入"): the kit's line import wizard with the production
// receipt's spec (production/dept_imports.h). It takes the receipt's
// number and date and gives back the number its lines went under.
#include "ui/doc_form/line_import.h"

class TF_Scrk_Import : public DocLineImport {
    Q_OBJECT
public:
    explicit TF_Scrk_Import(const LineImportTarget &target, QWidget *parent = nullptr);
};
