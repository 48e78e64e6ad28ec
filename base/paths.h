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

// The book, its backups, in-use marks and the machine's settings hold
// personal data and the SMS password: the program makes them readable by
// their owner only.
// Creates the missing folders of `dir` as 0700 (folders already there keep
// their mode). False when the folder is not there afterwards.
bool makePrivateFolder(const QString &dir);
// Creates `path` empty as 0600 when it is not there (errors are left to
// whoever opens it next).
void createPrivateFile(const QString &path);
