#pragma once
// The program entry: one copy only, splash, main window, data module, loop.
#include <QString>

// Name of the single-instance lock.
inline const QString kInstanceLockName = QStringLiteral("halvoramd");

int halvoraMain(int argc, char **argv);
