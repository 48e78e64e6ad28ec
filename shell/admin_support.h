#pragma once
// What the administration windows share: the automatic backup routine the main window runs, and the sign-in after the book in use
// was replaced.
#include "books/book_copy.h"

#include <QString>

class QProgressBar;

// Installs the automatic backup (books/auto_backup.h) as the main window's
// backup routine: a failure is shown as "数据备份失败：" + reason.
void installBackupRoutine();
// Operators, roles and parameters in memory belonged to the book that was
// replaced: the sign-in runs again as at start-up (a cancel ends the program).
void signInAfterBookReplaced();
// A progress callback that moves the bar and paints it at once.
CopyProgress barProgress(QProgressBar *bar);

// What a finished restore says: where the copy of the book it replaced is
// kept ("" when there was none: a book not there or damaged).
QString restoreDoneMessage(const QString &safety);
// What a finished backup says: the file written (a name already taken gets
// "(2)", "(3)" ...).
QString backupDoneMessage(const QString &file);

// The backup folder a backup window offers, as shown: `stored` (the set's
// back_path) when it is set, else the default folder beside the data.
QString offeredBackupFolder(const QString &stored);
// The folder typed or offered in a backup window, ready for the backup: the
// default folder is made when it is missing (any other folder is taken as
// it stands). Returns it with '/' separators.
QString backupFolderOf(const QString &shown);
