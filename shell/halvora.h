#pragma once
// The program entry: one copy only, splash, main window, data module, loop.
#include <QString>

// Name of the single-instance lock.
inline const QString kInstanceLockName = QStringLiteral("halvoramd");

int halvoraMain(int argc, char **argv);

// Start-up step 5: creates F_DataModule on data/jxc.mdb. An error is shown by
// the application-wide handler; returns false when the program must end (the
// default file is not a database, or cannot be opened or made at all). A file
// locked by another workstation is not a reason to end: the login opens the
// chosen account set again.
bool startDataModule();
