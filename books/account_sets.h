#pragma once
// The list of account sets (jxc_xtzt of data/codeinfo.dll, on dbZT()) and
// the files of the sets in data/: create, modify, delete, backup and restore
// of a set other than the one in use.
#include "books/book_copy.h"

#include <QString>

struct AccountSetFields {
    QString name, note;
    bool isDefault = false, forbid = false;
};

inline const QString kBuiltInSet = QStringLiteral("100001");
inline const QString kSetNameRequired = QStringLiteral("帐套名称必须填写！");
inline const QString kSetInUseNoDelete = QStringLiteral("该帐套为当前正在使用帐套，不能删除！");
inline const QString kSetInUseRestoreHere = QStringLiteral(
    "该帐套为当前正在使用帐套，请在软件“系统维护”窗口，\r\n\r\n打开“备份恢复数据”窗口进行恢复操作！");

// The full path of a set's file.
QString setFilePath(const QString &dbName);

// Creates a set: its book is made from the schema alone in a temporary file,
// renamed to data/jxc_<serial>.mdb, and only then its row is inserted (a
// default set clears the flag of every other row in the same transaction).
// A serial whose file is already in data/ is passed over.
// Returns the refusal ("" when done); *sn gets the serial.
QString createAccountSet(const AccountSetFields &f, QString *sn = nullptr);
// Edits the row in place; a default clears the other rows' flag; the
// built-in set is never forbidden. Then ensureDefaultSet().
QString modifyAccountSet(const QString &id, const AccountSetFields &f);
// When no row is default, the built-in set becomes it.
void ensureDefaultSet();
// Why the set may not be deleted ("" when it may): default, built-in, the set
// in use or one another process has open.
QString deleteSetRefusal(const QString &id);
// Deletes row and file together (the row stays when the file cannot go).
void deleteAccountSet(const QString &id);
// Backs a set's file up into `folder` as <zt_name><stamp>.DAT; returns the path.
QString backupAccountSet(const QString &id, const QString &folder, const CopyProgress &progress = {});
// Where the manager's choosers for a set start: the set's own backup folder
// (back_path of its jxc_backup, read from its file), else the default backup
// folder, which also receives the copy a restore makes first.
QString setBackupFolder(const QString &id);
// Why the set may not be restored here ("" when it may): the set in use
// (kSetInUseRestoreHere).
QString restoreSetRefusal(const QString &id);
// Restores a set other than the one in use from `from`: the file must be a
// book, the set must not be open in another process, and nobody signs in to
// it or writes it until it is restored (SoleBookWork); the set's current file
// is first copied into the default backup folder as a safety copy (a damaged
// file as its bytes are, and the restored book then replaces it whole).
// Returns that copy ("" when the set had no file yet).
QString restoreAccountSet(const QString &id, const QString &from, const CopyProgress &progress = {});
