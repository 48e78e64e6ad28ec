/*
 * Runs the kit's line import wizard with the sales order spec.
 */
#include "sales/tf_spdd_import.h"
#include "sales/sales_import.h"

TF_Spdd_Import::TF_Spdd_Import(const LineImportTarget &target, QWidget *parent)
    : DocLineImport(simport::orderSpec(), target, parent)
{
}
