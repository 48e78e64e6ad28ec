#pragma once
// Batches that expire soon: the one rule of the main window's reminder and
// the expiry query. A batch with stock, batch number and expiry is listed
// when a full expiry date falls on or before today + days, or a bare month
// ("yyyy-MM") on or before that day's month; batches already expired too.
#include "base/sql_conn.h"

#include <QDate>
#include <QString>

struct BatchExpirySelect {
    QString sql;
    Params params;
};

// Every jxc_tkc column with g_name, dw_name, gg_name, g_sccs and ck_name, by
// the batch id. ck "-1" (or ""): every warehouse; the key (trimmed and through
// sqlSafe by the caller) is searched in g_sn, g_name and g_jm.
BatchExpirySelect batchExpirySelect(const QString &ck, const QString &key, int days, const QDate &today);

// The last day the rule reaches, invalid when `days` goes past the year 9999.
QDate batchExpiryHorizon(int days, const QDate &today);
