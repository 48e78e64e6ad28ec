#pragma once
// The period the report tests read: June 2024, as a half-open range.
#include "books/bound_sql.h"
#include "books/data_module.h"

template <class Query>
Query june()
{
    Query q;
    q.from = QStringLiteral("2024-06-01");
    q.until = QStringLiteral("2024-07-01");
    return q;
}

inline ResultSet selectBound(const BoundSql &b) { return openSelect(b.sql, b.params); }
