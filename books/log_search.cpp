/*
 * Builds the log viewer's search over jxc_log as a select plus its bound values for the caller to
 * run, and deletes all log rows.
 */
#include "books/log_search.h"
#include "base/text_safe.h"
#include "books/data_module.h"

LogSearch logSearch(const QString &from, const QString &to, const QString &text)
{
    const QString like = QLatin1Char('%') + sqlSafe(text.trimmed()) + QLatin1Char('%');
    // One pattern fills both like placeholders, so a match in either the note or the operator is
    // enough.
    return {QStringLiteral("select id,log_time,a_name,log_note from jxc_log where "
                           "log_time between ? and ? "
                           "and (log_note like ? or a_name like ?) order by id desc"),
            {from, to + QStringLiteral(" 23:59:00"), like, like}};
}

void clearLog() { execSql(QStringLiteral("delete from jxc_log ")); }
