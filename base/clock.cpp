/*
 * Serves "now" from g_fixed while it holds a valid value and from the system clock otherwise;
 * every other function here is built on sysNow, so fixing it moves them all.
 */
#include "base/clock.h"

static QDateTime g_fixed;

QDateTime sysNow() { return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime(); }
QDate sysToday() { return sysNow().date(); }
QString todayText() { return sysToday().toString(QStringLiteral("yyyy-MM-dd")); }
QString todayPlusMonthsText(int n) { return sysToday().addMonths(n).toString(QStringLiteral("yyyy-MM-dd")); }
QString nowText() { return sysNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
void setFixedNow(const QDateTime &when) { g_fixed = when; }
