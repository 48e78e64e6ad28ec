/*
 * Builds the sales line import on the kit's line import wizard with the sales spec.
 */
#include "sales/tf_spxs_import.h"
#include "sales/sales_import.h"

TF_Spxs_Import::TF_Spxs_Import(const LineImportTarget &target, QWidget *parent)
    : DocLineImport(simport::saleSpec(), target, parent)
{
}
