#pragma once
// The program entry: one copy per program folder and user, splash, main window, data module, loop.
#include <QString>

// Name of the single-instance lock.
inline const QString kInstanceLockName = QStringLiteral("halvoramd");
// One running copy per program folder and user: the lock's name (and that of
// the running copy's local socket) for a program folder, e.g.
// "halvoramd-anna-3f2a9c01d4e7". A second start asks the running copy to bring
// its window to the front; when none answers it says "系统已经在运行！".
QString instanceName(const QString &programFolder);
inline const QString kAlreadyRunning = QStringLiteral("系统已经在运行！");

int halvoraMain(int argc, char **argv);

// The end of the program while the application still runs: the main window,
// every other window, then the data module.
void closeInOrder();

// Qt's own Chinese translations (Debian's qt6-translations-l10n), so that the
// file, folder, print and colour dialogs and the print preview speak the
// program's language, with the few words of the file dialogs they lack.
// Returns the translator installed (owned by the application), nullptr when
// they are not installed.
class QTranslator;
QTranslator *installQtTranslations();

// The program speaks Chinese (China) whatever the machine's locale: month
// and weekday names, the first day of the week (Sunday) of every calendar and
// date box, and Qt's dialogs. Set before any window. Number and date formats
// stay those of the system settings (base/date_formats.h).
void useChineseLocale();

// Start-up step 5: creates F_DataModule on data/jxc.mdb. An error is shown by
// the application-wide handler; returns false when the program must end (the
// default file is not a database, or cannot be opened or made at all). A file
// locked by another workstation is not a reason to end: the login opens the
// chosen account set again.
bool startDataModule();
