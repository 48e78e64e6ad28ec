/*
 * Returns the pos group's table definitions, a static list built once.
 */
#include "core/schema.h"

const std::vector<TableDef> &posTables()
{
    static const std::vector<TableDef> tables = {};
    return tables;
}
