/*
 * Returns the trade document group's table definitions, a static list built once.
 */
#include "core/schema.h"

const std::vector<TableDef> &tradeDocTables()
{
    static const std::vector<TableDef> tables = {};
    return tables;
}
