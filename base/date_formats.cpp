/*
 * Keeps one process-wide ProcessFormats, filled from the system locale on the first call to
 * processFormats(). fixDateFormats compares the locale's rendering of a date-time with the ISO
 * form and overwrites every field with the fixed ISO formats when the two differ.
 */
#include "base/date_formats.h"

#include <QLocale>

static ProcessFormats systemFormats()
{
    QLocale loc = QLocale::system();
    ProcessFormats f;
    f.shortDate = loc.dateFormat(QLocale::ShortFormat);
    f.longDate = loc.dateFormat(QLocale::LongFormat);
    f.shortTime = loc.timeFormat(QLocale::ShortFormat);
    f.longTime = loc.timeFormat(QLocale::LongFormat);
    // The separator is "-" only when the locale's short date format contains a '-'; any other
    // format gets "/".
    f.dateSeparator = loc.dateFormat(QLocale::ShortFormat).contains('-') ? QStringLiteral("-") : QStringLiteral("/");
    f.timeSeparator = QStringLiteral(":");
    return f;
}

ProcessFormats &processFormats()
{
    static ProcessFormats f = systemFormats();
    return f;
}

void resetProcessFormats() { processFormats() = systemFormats(); }

QString defaultDateTimeText(const QDateTime &when)
{
    const ProcessFormats &f = processFormats();
    return when.toString(f.shortDate + QLatin1Char(' ') + f.longTime);
}

bool fixDateFormats(const QDateTime &when)
{
    // E.g. a short date format of "M/d/yyyy" renders "5/17/2024 ...", which differs from
    // "2024-05-17 ...", so the formats are replaced and true is returned.
    if (defaultDateTimeText(when) == when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) return false;
    ProcessFormats &f = processFormats();
    f.shortDate = f.longDate = QStringLiteral("yyyy-MM-dd");
    f.shortTime = f.longTime = QStringLiteral("HH:mm:ss");
    f.dateSeparator = QStringLiteral("-");
    f.timeSeparator = QStringLiteral(":");
    return true;
}
