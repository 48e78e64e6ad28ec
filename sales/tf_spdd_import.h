#pragma once
// The workbook import of order lines into the sales order being entered
// ("销售订单数据导入"): the kit's line import wizard with the order spec of
// sales/sales_import.h.
#include "ui/doc_form/line_import.h"

class TF_Spdd_Import : public DocLineImport {
    Q_OBJECT
public:
    explicit TF_Spdd_Import(const LineImportTarget &target, QWidget *parent = nullptr);
};
