#pragma once
// The program's clock. Everything that stamps a date or time asks here, so
// tests can fix "now".
#include <QDateTime>
#include <QString>

QDateTime sysNow();
QDate sysToday();
// "yyyy-MM-dd" of today.
QString todayText();
// "yyyy-MM-dd" of today plus n months; the day is clamped to the month's
// last day (2024-01-31 plus one month is 2024-02-29).
QString todayPlusMonthsText(int n);
// "yyyy-MM-dd HH:mm:ss" of now.
QString nowText();
// Fixes the clock (tests); an invalid value returns to the real clock.
void setFixedNow(const QDateTime &when);
