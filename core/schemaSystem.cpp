/*
 * Returns the system group's static table list and the jxc_xtzt registry definition.
 */
#include "core/schema.h"

const std::vector<TableDef> &systemTables()
{
    static const std::vector<TableDef> tables = {};
    return tables;
}

const TableDef &xtztTable()
{
    static const TableDef t{"jxc_xtzt", {}, nullptr};
    return t;
}
