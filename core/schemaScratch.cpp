/*
 * Returns the scratch group's table definitions, a static list built once.
 */
#include "core/schema.h"

const std::vector<TableDef> &scratchTables()
{
    static const std::vector<TableDef> tables = {};
    return tables;
}
