/*
 * Keeps one backup routine in a function-local static, so a run before installation finds it empty
 * and does nothing.
 */
#include "shell/backup_hook.h"
#include "shell/tf_main_form.h"

static std::function<void()> &routine()
{
    static std::function<void()> r;
    return r;
}

void setBackupRoutine(std::function<void()> r) { routine() = std::move(r); }
bool backupRoutineSet() { return bool(routine()); }

void runBackupRoutine()
{
    if (routine()) routine()();
}

bool backupOnExit(const QString &backExit, const QString &backAuto)
{
    // Only "1" counts as set. With "0" and "0", onExit is false but timed is false too, so the
    // result is true.
    const bool onExit = backExit == QLatin1String("1"), timed = backAuto == QLatin1String("1");
    return onExit || !timed;
}

void startBackupTimer(int hours)
{
    if (F_MainForm) F_MainForm->setBackupTimer(hours);
}

void stopBackupTimer()
{
    if (F_MainForm) F_MainForm->setBackupTimer(0);
}
