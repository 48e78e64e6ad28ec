#pragma once
// The automatic backup of the account set in use, as the main window runs it
// from its timer and at exit, and the pruning of old backups.
#include "books/book_copy.h"

#include <QString>

struct BackupRun {
    bool made = false; // a verified backup was written
    QString target;    // its path
    QString error;     // why not, when it was attempted and failed ("" otherwise)
};

// The folder of a first exit: "数据备份" beside the program, with a trailing '/'.
QString defaultBackupFolder();
// True when the program runs from a build or installer folder (its path holds
// "zzinstall", "release" or "debug", any case): a first exit writes nothing.
bool isBuildFolder(const QString &path);

// While jxc_backup has no row, writes the default settings (timed backup off,
// 12 hours, 15 days, the default folder, backup on exit) unless the program
// runs from a build folder; a row that has both backups off stays so and no
// backup is made. Otherwise backs the set up into back_path as
// <ztName><yy_MM_dd_hh_mm_ss>.DAT and, only after a verified backup, prunes
// the folder (deleteBackupFiles).
BackupRun backupDatabase();
// Prunes the set's backups in `folder` after back_days of jxc_backup.
int deleteBackupFiles(const QString &folder);

// The settings row of jxc_backup.
struct BackupSettings {
    bool autoOn = false; // back_auto
    int hours = 0;       // back_sj
    int days = 7;        // back_days
    QString path;        // back_path, as typed
    bool onExit = false; // back_exit
};
// The stored settings; false when there is no row.
bool readBackupSettings(BackupSettings &s);
// Writes the settings in place (the row is inserted when there is none), in
// one transaction, and sets the login state's backAuto, backExit and backSj.
void saveBackupSettings(const BackupSettings &s);

// Restores the account set in use from the backup `from`: the file must be an
// account-set database (else BookCopyError(restoreSourceRefusal)); from then
// until it is done it holds the set alone (SoleBookWork of books/book_work.h:
// refused as that is, with kAccountSetInUseMessage while another process has
// the set open); first a verified copy of the set into its backup folder
// (back_path, else the default folder), named as a safety copy
// (safetyCopyFileName); then `from` is copied into the set through the online
// backup, so a failure leaves the set as it was. Returns the safety copy.
QString restoreSetInUse(const QString &from, const CopyProgress &progress = {});
