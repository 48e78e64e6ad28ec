/*
 * Returns the money group's table definitions, a static list built once.
 */
#include "core/schema.h"

const std::vector<TableDef> &moneyTables()
{
    static const std::vector<TableDef> tables = {};
    return tables;
}
