#pragma once
// The workbook import of purchase lines: the receipt's staged columns (batch,
// production date, expiry, sterilisation batch and the acceptance columns)
// and the order's (the line note), the wizards' specs and the template
// workbook both wizards link to.
#include "ui/doc_form/line_import.h"

#include <QString>

namespace pimport {

// 模板文件/采购进货单模板.xlsx beside the program.
QString templatePath();

// The receipt's batch cells: production date and expiry read as dates
// ("/" as "-"; an expiry without its day gets "-01", kept to the month
// unless expiry is to the day, cs_posrq); no batch number, no dates.
struct BatchCells {
    QString ph, scrq, yxq, mjph;
};
BatchCells batchCells(const QString &ph, const QString &scrq, const QString &yxq, const QString &mjph);

LineImportSpec receiptSpec();
LineImportSpec orderSpec();

} // namespace pimport
