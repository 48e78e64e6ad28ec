#pragma once
// The statements of the document query: the audited documents of every kind
// the registry lists for it, in one union over a period, and the lines of
// one document.
#include "base/sql_conn.h"

#include <QString>

struct DocQuerySelect {
    QString sql;
    Params params;
};

// Documents dated from `from` up to before `toExclusive` (days,
// "yyyy-MM-dd"; a time on the last day counts), whose number, second number
// or note contains the key: djh, rq, yfje, sfje, zflx, dnote, a_name, ghskh,
// u_name, ck_name, djh2, dsort; by sort key, date and number. A bound
// operator sees the kinds that bind only in his warehouses.
DocQuerySelect documentQuerySelect(const QString &from, const QString &toExclusive, const QString &key);

// The lines of the document: sl, g_sn, g_name, dw_name, gg_name,
// color_name in line order; an empty select for a number of no listed kind.
DocQuerySelect documentLinesSelect(const QString &djh);
