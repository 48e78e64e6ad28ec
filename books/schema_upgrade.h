#pragma once
// Dated upgrade steps of an account-set database, run after every login on the
// database just opened. The date of the last step applied is the stamp
// jxc_xtcs.cs_employdate; a step runs when the stamp read at the start is
// lower (text order, empty lowest) than its date.
//
// Each step adds what is missing and then moves the stamp, both in one
// transaction: a step that fails leaves the file and the stamp as they were
// and raises, so it is tried again at the next login.
#include <QString>
#include <QStringList>

void upgradeDatabase();

// The dates of the steps, in order (the last is the stamp of a current file).
QStringList upgradeStepDates();
