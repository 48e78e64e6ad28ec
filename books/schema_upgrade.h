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

// A book a newer program has upgraded (its stamp is past the last step this
// program knows) is refused at sign-in: this program would write it as the
// older layout has it. "" when the book may be used.
QString newerBookRefusal();
inline const QString kNewerBookRefused =
    QStringLiteral("该帐套已被更新版本的程序升级，本程序版本过旧，不能使用该帐套！请安装最新版本的程序后再登录。");

// The dates of the steps, in order (the last is the stamp of a current file).
QStringList upgradeStepDates();
