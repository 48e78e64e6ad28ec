/*
 * Only binds the requisition spec and the given target to the kit's import wizard.
 */
#include "production/tf_bmly_import.h"
#include "production/dept_imports.h"

TF_Bmly_Import::TF_Bmly_Import(const LineImportTarget &target, QWidget *parent)
    : DocLineImport(deptimport::requisitionSpec(), target, parent)
{
}
