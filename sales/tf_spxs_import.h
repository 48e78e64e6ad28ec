#pragma once
// The workbook import of sales lines into the sale being entered
// ("销售单数据导入"): the kit's line import wizard with the sales spec of
// sales/sales_import.h.
#include "ui/doc_form/line_import.h"

class TF_Spxs_Import : public DocLineImport {
    Q_OBJECT
public:
    explicit TF_Spxs_Import(const LineImportTarget &target, QWidget *parent = nullptr);
};
