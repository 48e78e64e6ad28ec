/*
 * Backs up and restores the account set that db() has open, keeping its backup settings in
 * jxc_backup. backupDatabase reads that table, writing default settings the first time, backs the
 * book up into back_path and then prunes the folder after back_days. readBackupSettings and
 * saveBackupSettings move the settings between the table and a BackupSettings, and saving also
 * copies them into the login state's backAuto, backExit and backSj. restoreSetInUse makes a safety
 * copy, writes the backup into the open connection and then reopens it.
 */
#include "books/auto_backup.h"
#include "base/clock.h"
#include "base/file_use.h"
#include "base/paths.h"
#include "books/book_work.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/schema.h"

#include <QDir>

QString defaultBackupFolder() { return exeDir() + QStringLiteral("数据备份/"); }

bool isBuildFolder(const QString &path)
{
    // Lowercased first, so "Debug" and "RELEASE" also match, and the match may fall anywhere in
    // the path.
    const QString p = path.toLower();
    return p.contains(QLatin1String("zzinstall")) || p.contains(QLatin1String("release")) ||
           p.contains(QLatin1String("debug"));
}

BackupRun backupDatabase()
{
    BackupRun run;
    ResultSet rs = openSelect(QStringLiteral("select back_auto,back_exit,back_path from jxc_backup"));
    // First run: the defaults are stored and mirrored into the login state, then the row is read
    // again so the code below sees the stored values.
    if (rs.isEmpty()) {
        const QString folder = defaultBackupFolder();
        // Returns made=false with empty target and error, so the caller sees neither a backup nor
        // a failure.
        if (isBuildFolder(folder)) return run;
        makePrivateFolder(folder);
        execSql(QStringLiteral("insert into jxc_backup "
                               "(back_auto,back_sj,back_days,back_path,back_exit) "
                               "values (0,12,15,?,1)"),
                {folder});
        backExit = QStringLiteral("1");
        backAuto = QStringLiteral("0");
        backSj = 12;
        rs = openSelect(QStringLiteral("select back_auto,back_exit,back_path from jxc_backup"));
    }
    // Both backups switched off in the backup window: nothing.
    if (!isTrue(rs.text(0, 0)) && !isTrue(rs.text(0, 1))) return run;
    const QString folder = withTrailingSlash(rs.text(0, 2).trimmed());
    if (folder.isEmpty()) return run;
    run.target = folder + backupFileName(ztName, sysNow());
    try {
        // backupBook returns the path it actually wrote, which may differ from the one asked for.
        run.target = backupBook(db(), run.target);
    } catch (const BookCopyError &e) {
        run.error = e.reason();
        return run;
    }
    run.made = true;
    // Pruning only follows a verified backup, so a failed run never deletes older copies.
    deleteBackupFiles(folder);
    return run;
}

int deleteBackupFiles(const QString &folder)
{
    const int days = queryScalar(QStringLiteral("select back_days from jxc_backup")).toInt();
    return pruneBackupFiles(folder, days, ztName);
}

bool readBackupSettings(BackupSettings &s)
{
    const ResultSet rs = openSelect(QStringLiteral("select back_auto,back_sj,back_days,back_path,back_exit "
                                                   "from jxc_backup"));
    // On false, `s` keeps whatever values it had.
    if (rs.isEmpty()) return false;
    s.autoOn = isTrue(rs.text(0, 0));
    s.hours = rs.text(0, 1).toInt();
    s.days = rs.text(0, 2).toInt();
    s.path = rs.text(0, 3);
    s.onExit = isTrue(rs.text(0, 4));
    return true;
}

void saveBackupSettings(const BackupSettings &s)
{
    const Params values{s.autoOn ? 1 : 0, s.hours, s.days, s.path.trimmed(), s.onExit ? 1 : 0};
    {
        Transaction tx(db());
        // An empty result means the table has no rows; otherwise the lowest id is kept and every
        // other row is deleted below, leaving one row.
        const QString id = queryScalar(QStringLiteral("select min(id) from jxc_backup"));
        if (id.isEmpty()) {
            execSql(QStringLiteral("insert into jxc_backup "
                                   "(back_auto,back_sj,back_days,back_path,back_exit)"
                                   " values (?,?,?,?,?)"),
                    values);
        } else {
            execSql(QStringLiteral("delete from jxc_backup where id<>?"), {id});
            execSql(QStringLiteral("update jxc_backup set "
                                   "back_auto=?,back_sj=?,back_days=?,back_path=?,"
                                   "back_exit=? where id=?"),
                    Params(values) << id);
        }
        tx.commit();
    }
    // Reached only after the commit, so a failed save leaves the login state as it was.
    backAuto = s.autoOn ? QStringLiteral("1") : QStringLiteral("0");
    backExit = s.onExit ? QStringLiteral("1") : QStringLiteral("0");
    backSj = s.hours;
}

QString restoreSetInUse(const QString &from, const CopyProgress &progress)
{
    Connection &c = db();
    const QString setPath = c.path();
    if (sameFilePath(from, setPath)) throw BookCopyError(kRestoreFromItself);
    if (const QString refusal = restoreSourceRefusal(from); !refusal.isEmpty()) throw BookCopyError(refusal);
    // From here until the restore is done no other workstation writes the
    // book: a write between the safety copy and the restore would be in
    // neither.
    const SoleBookWork sole = holdBookForRestore(setPath, from);
    QString folder = withTrailingSlash(queryScalar(QStringLiteral("select back_path from jxc_backup")).trimmed());
    // a backup drive that is not there (the very day a restore is needed)
    // does not stop it: the copy goes beside the program instead
    if (folder.isEmpty() || !makePrivateFolder(folder)) folder = defaultBackupFolder();
    makePrivateFolder(folder);
    QString safety = folder + safetyCopyFileName(ztName, sysNow());
    // The safety copy fills the first half of the progress (0) and the restore the second (50);
    // `safety` takes the path backupBook actually wrote.
    restoreWithSafetyCopy(
        setPath, from, [&] { safety = backupBook(c, safety, halfOf(progress, 0)); },
        [&](BookWorkNote *note) { restoreBookInto(c, from, halfOf(progress, 50), note); });
    // Statements and caches of the replaced book go with a fresh open.
    c.open(setPath, false);
    return safety;
}
