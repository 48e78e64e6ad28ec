#pragma once
// Paths of the program folder.
#include <QString>

// The program folder (with a trailing '/'): the executable's folder unless set.
QString exeDir();
void setExeDir(const QString &dir);
// <exe>data/
QString dataDir();

// Clears a read-only mark on a file; errors are ignored.
void makeWritable(const QString &path);
