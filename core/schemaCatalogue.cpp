/*
 * Returns the catalogue group's table definitions, a static list built once.
 */
#include "core/schema.h"

const std::vector<TableDef> &catalogueTables()
{
    static const std::vector<TableDef> tables = {};
    return tables;
}
