#include "books/account_sets.h"
#include "base/clock.h"
#include "base/file_use.h"
#include "base/paths.h"
#include "base/text_safe.h"
#include "books/auto_backup.h"
#include "books/book_work.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/schema.h"
#include "books/serials.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace
{
ResultSet setRow(const QString &id)
{
    const ResultSet rs = dbZT().select(QStringLiteral("select * from jxc_xtzt where id=?"), {id});
    if (rs.isEmpty()) throw BookCopyError(QStringLiteral("该帐套已被删除！"));
    return rs;
}

bool sameFile(const QString &a, const QString &b)
{
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// The set in use: the file db() has open, or the login state's file.
bool isSetInUse(const QString &dbName)
{
    const QString path = setFilePath(dbName);
    return sameFile(path, db().path()) || (!ztDbName.isEmpty() && sameFile(path, setFilePath(ztDbName)));
}

// Makes a fresh book at `path` from the schema: built in a temporary file on
// db() (then given back to the file it had open), renamed into place.
void buildNewBook(const QString &path)
{
    const QString tmp = path + QStringLiteral(".part");
    QFile::remove(tmp);
    Connection &c = db();
    const QString before = c.path();
    const bool wasOpen = c.isOpen();
    try {
        c.open(tmp, true);
        initNewAccountDatabase();
        c.close();
        std::error_code ec;
        std::filesystem::rename(QFile::encodeName(tmp).toStdString(), QFile::encodeName(path).toStdString(), ec);
        if (ec) throw BookCopyError(QString::fromLocal8Bit(ec.message().c_str()));
    } catch (...) {
        c.close();
        QFile::remove(tmp);
        QFile::remove(tmp + QStringLiteral("-journal"));
        QFile::remove(tmp + QStringLiteral("-use"));
        if (wasOpen) c.open(before, false);
        throw;
    }
    QFile::remove(tmp + QStringLiteral("-use"));
    if (wasOpen) c.open(before, false);
}
} // namespace

QString setFilePath(const QString &dbName) { return dataDir() + dbName; }

QString createAccountSet(const AccountSetFields &f, QString *snOut)
{
    const QString name = f.name.trimmed();
    if (name.isEmpty()) return kSetNameRequired;
    // The list stays locked from the serial to the row, so that two
    // workstations never draw the same serial, and a serial whose file is
    // already in data/ (a set taken off the list, a copied-in book) is passed
    // over: a new book never replaces an existing file.
    Transaction tx(dbZT());
    QString sn = nextSerialZT(QStringLiteral("jxc_xtzt"), QStringLiteral("zt_sn"));
    auto fileOf = [](const QString &serial) { return QStringLiteral("jxc_") + serial + QStringLiteral(".mdb"); };
    while (QFileInfo::exists(setFilePath(fileOf(sn))) || QFileInfo::exists(setFilePath(fileOf(sn)) + QStringLiteral("-journal")))
        sn = QString::number(sn.toLongLong() + 1);
    const QString file = fileOf(sn);
    buildNewBook(setFilePath(file));
    try {
        if (f.isDefault) execSqlZT(QStringLiteral("update jxc_xtzt set zt_default=0"));
        execSqlZT(QStringLiteral("insert into jxc_xtzt "
                                 "(zt_sn,zt_name,zt_default,zt_forbid,zt_note,zt_dbname,zt_dbpwd) "
                                 "values (?,?,?,?,?,?,'')"),
                  {sn, sqlSafe(name), f.isDefault ? 1 : 0, f.forbid ? 1 : 0, sqlSafe(f.note.trimmed()), file});
        tx.commit();
    } catch (...) {
        // no row names the new file: it goes again
        QFile::remove(setFilePath(file));
        throw;
    }
    if (snOut) *snOut = sn;
    return {};
}

QString modifyAccountSet(const QString &id, const AccountSetFields &f)
{
    const QString name = f.name.trimmed();
    if (name.isEmpty()) return kSetNameRequired;
    const ResultSet row = setRow(id);
    const bool forbid = f.forbid && row.text(0, QStringLiteral("zt_sn")) != kBuiltInSet;
    {
        Transaction tx(dbZT());
        execSqlZT(QStringLiteral("update jxc_xtzt set "
                                 "zt_name=?,zt_note=?,zt_default=?,zt_forbid=? where id=?"),
                  {sqlSafe(name), sqlSafe(f.note.trimmed()), f.isDefault ? 1 : 0, forbid ? 1 : 0, id});
        if (f.isDefault) execSqlZT(QStringLiteral("update jxc_xtzt set zt_default=0 where id<>?"), {id});
        tx.commit();
    }
    ensureDefaultSet();
    return {};
}

void ensureDefaultSet()
{
    if (!queryScalarZT(QStringLiteral("select zt_sn from jxc_xtzt where zt_default<>0")).isEmpty()) return;
    execSqlZT(QStringLiteral("update jxc_xtzt set zt_default=1 where zt_sn=?"), {kBuiltInSet});
}

QString deleteSetRefusal(const QString &id)
{
    const ResultSet row = setRow(id);
    if (isTrue(row.text(0, QStringLiteral("zt_default")))) return QStringLiteral("默认帐套不能删除！");
    if (row.text(0, QStringLiteral("zt_sn")) == kBuiltInSet) return QStringLiteral("系统内置帐套不能删除！");
    const QString dbName = row.text(0, QStringLiteral("zt_dbname"));
    if (isSetInUse(dbName) || fileUsedByOtherProcess(setFilePath(dbName))) return kSetInUseNoDelete;
    return {};
}

void deleteAccountSet(const QString &id)
{
    // asked again: another workstation may have signed in to the set while
    // the question was on screen
    const QString refusal = deleteSetRefusal(id);
    if (!refusal.isEmpty()) throw BookCopyError(refusal);
    const QString path = setFilePath(setRow(id).text(0, QStringLiteral("zt_dbname")));
    {
        Transaction tx(dbZT());
        execSqlZT(QStringLiteral("delete from jxc_xtzt where id=?"), {id});
        if (QFileInfo::exists(path) && !QFile::remove(path))
            throw BookCopyError(QStringLiteral("帐套文件无法删除：") + path);
        tx.commit();
    }
    for (const char *extra : {"-journal", "-use", "-work"}) QFile::remove(path + QLatin1String(extra));
    ensureDefaultSet();
}

QString backupAccountSet(const QString &id, const QString &folder, const CopyProgress &progress)
{
    const ResultSet row = setRow(id);
    const QString target = withTrailingSlash(folder) + backupFileName(row.text(0, QStringLiteral("zt_name")), sysNow());
    const QString src = setFilePath(row.text(0, QStringLiteral("zt_dbname")));
    if (isSetInUse(row.text(0, QStringLiteral("zt_dbname"))) && db().isOpen()) return backupBook(db(), target, progress);
    return backupBookFile(src, target, progress);
}

QString setBackupFolder(const QString &id)
{
    QString folder;
    try {
        const QString dbName = setRow(id).text(0, QStringLiteral("zt_dbname"));
        if (isSetInUse(dbName) && db().isOpen()) {
            folder = db().scalar(QStringLiteral("select back_path from jxc_backup"));
        } else if (QFileInfo::exists(setFilePath(dbName))) {
            Connection c(QStringLiteral("setBackupFolder"));
            c.open(setFilePath(dbName), false);
            folder = c.scalar(QStringLiteral("select back_path from jxc_backup"));
            c.close();
        }
    } catch (const std::exception &) {
        folder.clear(); // a set without settings or a damaged file: the default
    }
    folder = QDir::fromNativeSeparators(folder.trimmed());
    return folder.isEmpty() ? defaultBackupFolder() : folder;
}

QString restoreSetRefusal(const QString &id)
{
    return isSetInUse(setRow(id).text(0, QStringLiteral("zt_dbname"))) ? kSetInUseRestoreHere : QString();
}

QString restoreAccountSet(const QString &id, const QString &from, const CopyProgress &progress)
{
    const ResultSet row = setRow(id);
    const QString path = setFilePath(row.text(0, QStringLiteral("zt_dbname")));
    if (isSetInUse(row.text(0, QStringLiteral("zt_dbname")))) throw BookCopyError(kSetInUseRestoreHere);
    if (sameFilePath(from, path)) throw BookCopyError(kRestoreFromItself);
    if (const QString refusal = restoreSourceRefusal(from); !refusal.isEmpty()) throw BookCopyError(refusal);
    // No workstation signs in to the set and writes it until it is restored.
    const SoleBookWork sole = holdBookForRestore(path, from);
    QString safety;
    // Asked once: a book not there or damaged is replaced whole.
    bool replaceWhole = !QFileInfo::exists(path);
    const auto safetyCopy = [&] {
        if (replaceWhole) return;
        const QString folder = defaultBackupFolder();
        makePrivateFolder(folder);
        safety = folder + safetyCopyFileName(row.text(0, QStringLiteral("zt_name")), sysNow());
        replaceWhole = isDamagedBookFile(path);
        if (!replaceWhole) {
            safety = backupBookFile(path, safety, halfOf(progress, 0));
            return;
        }
        // A damaged book opens for nobody and cannot be copied page by page:
        // its bytes are kept as they are, and the restored book takes its
        // place whole (restoreBookFile).
        const QString journal = path + QStringLiteral("-journal");
        for (const QString &f : {safety, safety + QStringLiteral("-journal")}) QFile::remove(f);
        if (!QFile::copy(path, safety) ||
            (QFileInfo::exists(journal) && !QFile::copy(journal, safety + QStringLiteral("-journal"))))
            throw BookCopyError(QStringLiteral("无法复制 ") + path);
    };
    restoreWithSafetyCopy(path, from, safetyCopy,
                          [&](BookWorkNote *note) { restoreBookFile(path, from, halfOf(progress, 50), note, replaceWhole); });
    return safety;
}
