#pragma once
// The process-wide date and time formats every date-to-text conversion uses.
#include <QDateTime>
#include <QString>

struct ProcessFormats {
    QString shortDate;
    QString longDate;
    QString shortTime;
    QString longTime;
    QString dateSeparator;
    QString timeSeparator;
};

// Current formats; start as the system locale's.
ProcessFormats &processFormats();
// Resets them to the system locale's (tests).
void resetProcessFormats();
// "now" as the platform renders a date and time by default.
QString defaultDateTimeText(const QDateTime &when);
// Sets the fixed formats ("yyyy-MM-dd", "HH:mm:ss", "-", ":") when the
// default rendering of `when` differs from "yyyy-MM-dd HH:mm:ss"; returns true
// when it changed them.
bool fixDateFormats(const QDateTime &when);
