/*
 * Returns the stock document group's table definitions, a static list built once.
 */
#include "core/schema.h"

const std::vector<TableDef> &stockDocTables()
{
    static const std::vector<TableDef> tables = {};
    return tables;
}
