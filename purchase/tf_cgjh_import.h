#pragma once
// The workbook import of receipt lines (TF_Cgjh_Import) and of order lines
// (TF_Cgd_Import), "采购单据导入": the kit's line import wizard with the
// purchase specs of purchase/purchase_import.h.
#include "ui/doc_form/line_import.h"

class TF_Cgjh_Import : public DocLineImport {
    Q_OBJECT
public:
    explicit TF_Cgjh_Import(const LineImportTarget &target, QWidget *parent = nullptr);
};

class TF_Cgd_Import : public DocLineImport {
    Q_OBJECT
public:
    explicit TF_Cgd_Import(const LineImportTarget &target, QWidget *parent = nullptr);
};
