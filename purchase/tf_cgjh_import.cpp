/*
 * Each wizard here is the kit's DocLineImport, built from one purchase spec and the caller's
 * target.
 */
#include "purchase/tf_cgjh_import.h"
#include "purchase/purchase_import.h"

TF_Cgjh_Import::TF_Cgjh_Import(const LineImportTarget &target, QWidget *parent)
    : DocLineImport(pimport::receiptSpec(), target, parent)
{
}

TF_Cgd_Import::TF_Cgd_Import(const LineImportTarget &target, QWidget *parent)
    : DocLineImport(pimport::orderSpec(), target, parent)
{
}
