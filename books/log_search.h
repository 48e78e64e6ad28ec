#pragma once
// The operation log as the log viewer reads and empties it.
#include "base/sql_conn.h"

#include <QString>

// The select of the log rows whose time lies between from ("yyyy-MM-dd")
// and to ("yyyy-MM-dd", up to 23:59:00 of that day) and whose note or
// operator contains the text (trimmed and through sqlSafe; empty matches
// every row), newest first.
struct LogSearch {
    QString sql;
    Params params;
};
LogSearch logSearch(const QString &from, const QString &to, const QString &text);
// Deletes every row of the log, shown or not.
void clearLog();
