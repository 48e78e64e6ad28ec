#pragma once
// The automatic backup as the main window runs it: the backup routine itself
// (copy of the account set's file, pruning, the default settings of a first
// exit) is installed by the administration's backup unit; the main window
// calls it from its timer and at exit.
#include <QString>
#include <functional>

void setBackupRoutine(std::function<void()> routine);
bool backupRoutineSet();
// Runs the installed routine; nothing without one.
void runBackupRoutine();

// At exit: a backup when backup on exit is set, and when neither backup on
// exit nor timed backup is set (the routine then writes the default settings
// first); none when only timed backup is set.
bool backupOnExit(const QString &backExit, const QString &backAuto);

// The main window's backup timer, for the backup window: starts it every
// `hours` hours (nothing for less than one hour) or stops it.
void startBackupTimer(int hours);
void stopBackupTimer();
