/*
 * Builds the kit's line import wizard with the production receipt's import spec and the caller's
 * target.
 */
#include "production/tf_scrk_import.h"
#include "production/dept_imports.h"

TF_Scrk_Import::TF_Scrk_Import(const LineImportTarget &target, QWidget *parent)
    : DocLineImport(deptimport::productionSpec(), target, parent)
{
}
