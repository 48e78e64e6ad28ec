// What stands where a program keeps a file of its own beside the book or
// beside the settings: a link (elsewhere, to nowhere, to the book), a hard
// link to the book, a named pipe, a socket, a device, a folder. Each work
// that writes or locks the file there (a sign-in, a settlement, a restore,
// a backup) looks at it without following it: nothing is written through
// it, the book stays byte for byte as it was, and the work says at once
// which file it is and what stands there.
#include "base/file_use.h"
#include "base/settings_store.h"
#include "books/auto_backup.h"
#include "books/book_copy.h"
#include "books/book_work.h"
#include "books/line_owner.h"
#include "books/login_state.h"
#include "books/mark_claim.h"
#include "books/settlement.h"
#include "base/refusal.h"
#include "tests/support/bounded_child.h"
#include "tests/support/odd_files.h"
#include "tests/support/test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <atomic>
#include <iostream>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

class FilesBesideBookTest : public SchemaDbTest {
protected:
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        m_settings = SettingsStore::filePath();
        ztName = QStringLiteral("测试帐套");
        adminName = QStringLiteral("admin");
    }
    void TearDown() override
    {
        SettingsStore::setFilePath(m_settings);
        setWorkstationMark(QStringLiteral("station-main"));
        SchemaDbTest::TearDown();
    }
    static QByteArray hashOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
    }
    static QString quickCheck(const QString &book)
    {
        Connection c(QStringLiteral("check"));
        c.open(book, false);
        const QString ok = c.scalar(QStringLiteral("pragma quick_check"));
        c.close();
        return ok;
    }

private:
    QString m_settings;
};

enum class Work { SignIn, Settlement, Restore, Backup };

// What the work says, on one line: the refusal or notice, "" when it
// went through told nothing.
QString run(Work work, const QString &book, const QString &settings, const QString &backup)
{
    db().open(book, false);
    try {
        switch (work) {
        case Work::SignIn: {
            SettingsStore::setFilePath(settings);
            setWorkstationMark(QString());
            return runningBookWorkRefusal(book) + unmarkedBookUseRefusal(book) + takeUnfinishedBookWorkNotice(book, {}) +
                   claimWorkstationMark(book);
        }
        case Work::Settlement:
            settleBooks(QStringLiteral("2024-01-31"), {});
            return {};
        case Work::Restore:
            restoreSetInUse(backup);
            return {};
        case Work::Backup:
            backupBook(db(), QFileInfo(backup).absolutePath() + QStringLiteral("/again.DAT"));
            return {};
        }
    } catch (const SqlError &e) {
        return e.message();
    } catch (const BookCopyError &e) {
        return e.reason();
    } catch (const Refusal &e) {
        return e.text();
    }
    return {};
}

TEST_F(FilesBesideBookTest, WhatStandsWhereAFileOfItsOwnGoesIsToldAndNothingIsWrittenThroughIt)
{
    const QString book = db().path();
    const QString backup = dir() + QStringLiteral("one.DAT");
    backupBook(db(), backup);
    db().close();
    const QString elsewhere = dir() + QStringLiteral("elsewhere");
    {
        QFile f(elsewhere);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("another file");
    }
    const QString nowhere = dir() + QStringLiteral("nowhere");
    const auto encoded = [](const QString &p) { return QFile::encodeName(p); };
    const struct {
        const char *what, *kind;
        std::function<bool(const QByteArray &at)> make;
    } things[] = {
        {"a link to a file elsewhere", "链接", [&](const QByteArray &at) { return symlink(encoded(elsewhere), at) == 0; }},
        {"a link to nowhere", "链接", [&](const QByteArray &at) { return symlink(encoded(nowhere), at) == 0; }},
        {"a link to the book", "链接", [&](const QByteArray &at) { return symlink(encoded(book), at) == 0; }},
        {"a hard link to the book", "硬链接", [&](const QByteArray &at) { return link(encoded(book), at) == 0; }},
        {"a named pipe", "命名管道", [](const QByteArray &at) { return mkfifo(at, 0666) == 0; }},
        {"a socket", "套接字", [](const QByteArray &at) { return makeSocketFile(QFile::decodeName(at)); }},
        {"a device", "设备文件", [](const QByteArray &at) { return mknod(at, S_IFCHR | 0666, makedev(1, 3)) == 0; }},
        {"a folder", "文件夹", [](const QByteArray &at) { return mkdir(at, 0755) == 0; }},
    };
    // Where each file goes (`seat`: the settings file of the row), and the
    // works that write or lock it: told, or (a work that only reads it)
    // going on told nothing of it.
    struct Told {
        Work work;
        bool told;
    };
    const struct {
        const char *where;
        std::function<QString(const QString &seat)> path;
        QList<Told> works;
    } places[] = {
        {"the use file", [&](const QString &) { return fileUseMarkPath(book); },
         {{Work::SignIn, true}, {Work::Settlement, true}, {Work::Restore, true}}},
        {"the works note", [&](const QString &) { return bookWorkNotePath(book); },
         {{Work::SignIn, false}, {Work::Settlement, true}, {Work::Restore, true}}},
        {"the marks' lock beside the book", [&](const QString &) { return markLockPath(book); }, {{Work::SignIn, true}}},
        {"the marks' record", [&](const QString &) { return markRecordPath(book); }, {{Work::SignIn, true}}},
        {"the record's write lock", [&](const QString &) { return SettingsStore::writeLockPath(markRecordPath(book)); },
         {{Work::SignIn, true}}},
        {"the settings' write lock", [](const QString &seat) { return SettingsStore::writeLockPath(seat); }, {{Work::SignIn, true}}},
        {"the marks' lock beside the settings", [](const QString &seat) { return seat + QStringLiteral("-marks"); },
         {{Work::SignIn, true}}},
        // a backup's copy a killed run left: cleared only where it is a file of its own
        {"a backup's leftover copy", [&](const QString &) { return book + QStringLiteral("-copy12345"); },
         {{Work::Backup, false}}},
    };
    const char *const workNames[] = {"sign-in", "settlement", "restore", "backup"};
    int n = 0;
    for (const auto &thing : things)
        for (const auto &place : places) {
            const QString seat = dir() + QStringLiteral("seat%1/machine.ini").arg(++n);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(seat).path()));
            const QString at = place.path(seat);
            QFile::remove(at);
            if (!thing.make(encoded(at))) {
                std::cout << thing.what << ": cannot be made here" << std::endl;
                break;
            }
            const QByteArray before = hashOf(book);
            for (const Told &w : place.works) {
                SCOPED_TRACE(std::string(place.where) + ", " + thing.what + ": " + workNames[int(w.work)]);
                const QStringList said = runBounded(
                    [&](int out) { tellTest(out, QStringLiteral("said ") + run(w.work, book, seat, backup).replace('\n', ' ')); },
                    5000);
                ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
                const QString told = said[0].mid(5);
                if (w.told) {
                    // names the file and what stands there
                    EXPECT_TRUE(told.contains(QStringLiteral("“%1”").arg(QDir::toNativeSeparators(at))) &&
                                told.contains(notAFileText(QString::fromUtf8(thing.kind))))
                        << told.toStdString();
                } else {
                    EXPECT_EQ(told, QString());
                }
                EXPECT_EQ(hashOf(book), before);
                EXPECT_EQ(quickCheck(book), "ok");
                EXPECT_EQ(hashOf(elsewhere), QCryptographicHash::hash("another file", QCryptographicHash::Sha256));
                EXPECT_FALSE(QFileInfo::exists(nowhere));
                EXPECT_EQ(nonFileKind(at), QString::fromUtf8(thing.kind)); // let alone
            }
            if (QFileInfo(at).isDir() && !QFileInfo(at).isSymLink()) ASSERT_TRUE(QDir(at).removeRecursively());
            else ASSERT_EQ(::unlink(encoded(at)), 0);
        }
}

// The system's files as the database engine opens them, but that the next
// `failing` writes into the book's file fail as a failing disk fails them
// (while the object lives). The system's own way of opening files is
// wrapped, whatever layer of the program's opens through it.
class FailingWrites {
public:
    explicit FailingWrites(const QString &book) : m_book(QFile::encodeName(book))
    {
        self() = this;
        m_base = sqlite3_vfs_find(nullptr);
        m_open = m_base->xOpen;
        m_base->xOpen = &open;
    }
    ~FailingWrites()
    {
        m_base->xOpen = m_open;
        self() = nullptr;
    }
    std::atomic<int> failing{0};

private:
    static FailingWrites *&self()
    {
        static FailingWrites *s = nullptr;
        return s;
    }
    static int write(sqlite3_file *f, const void *data, int n, sqlite3_int64 at)
    {
        FailingWrites *me = self();
        if (me->failing > 0) {
            --me->failing;
            return SQLITE_IOERR_WRITE;
        }
        return me->m_real->xWrite(f, data, n, at);
    }
    // The book's file keeps the system's methods but its writes.
    static int open(sqlite3_vfs *vfs, const char *name, sqlite3_file *f, int flags, int *out)
    {
        FailingWrites *me = self();
        const int rc = me->m_open(vfs, name, f, flags, out);
        if (rc != SQLITE_OK || !f->pMethods || !(flags & SQLITE_OPEN_MAIN_DB) || !name || me->m_book != name) return rc;
        if (!me->m_real) {
            me->m_real = f->pMethods;
            me->m_methods = *f->pMethods;
            me->m_methods.xWrite = &write;
        }
        if (f->pMethods == me->m_real) f->pMethods = &me->m_methods;
        return rc;
    }
    QByteArray m_book;
    sqlite3_vfs *m_base = nullptr;
    int (*m_open)(sqlite3_vfs *, const char *, sqlite3_file *, int, int *) = nullptr;
    const sqlite3_io_methods *m_real = nullptr;
    sqlite3_io_methods m_methods = {};
};

// A settlement or restore whose write into the book fails on the disk (not
// for want of room) is told so in the system's words once the book is as
// it was, never in the engine's English.
TEST_F(FilesBesideBookTest, AWorkWhoseWriteFailsOnTheDiskIsToldInTheSystemsWords)
{
    const QString book = db().path(), backup = dir() + QStringLiteral("one.DAT");
    execSql("insert into jxc_goods (g_sn,g_name) values ('G2','乙')");
    backupBook(db(), backup);
    execSql("insert into jxc_goods (g_sn,g_name) values ('G3','丙')");
    const QString failed = QStringLiteral("文件夹“%1”中的帐套数据库文件读写出错（磁盘或网络故障），帐套数据仍是%2之前的数据，没有改变。"
                                          "请检查磁盘或网络连接后再试！")
                               .arg(QDir::toNativeSeparators(QFileInfo(book).absolutePath()));
    const struct {
        const char *what;
        std::function<void(const std::function<void()> &fail)> work;
        QString told;
    } cases[] = {
        {"settlement", [](const std::function<void()> &fail) { settleBooks("2024-01-31", [&](const QString &) { fail(); }); },
         failed.arg(QStringLiteral("结算"))},
        {"restore",
         [&](const std::function<void()> &fail) {
             restoreSetInUse(backup, [&](int p) {
                 if (p >= 50) fail(); // the book is written in the second half alone
             });
         },
         kRestoreFailedPrefix + failed.arg(QStringLiteral("恢复"))},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        db().close();
        const QByteArray before = hashOf(book);
        std::optional<FailingWrites> disk(std::in_place, book);
        db().open(book, false);
        bool armed = false;
        QString told;
        try {
            k.work([&] {
                if (!armed) disk->failing = 1;
                armed = true;
            });
            ADD_FAILURE() << "done";
        } catch (const Refusal &e) {
            told = e.text();
        } catch (const BookCopyError &e) {
            told = e.reason();
        } catch (const SqlError &e) {
            told = QStringLiteral("数据结算失败，数据未作任何修改：") + e.message(); // as the window shows it
        }
        EXPECT_TRUE(armed);
        EXPECT_EQ(told, k.told);
        db().close();
        disk.reset(); // after the files it opened are closed
        EXPECT_EQ(hashOf(book), before);
        EXPECT_EQ(quickCheck(book), "ok");
        EXPECT_FALSE(QFileInfo::exists(book + "-journal"));
        EXPECT_FALSE(QFileInfo::exists(bookWorkNotePath(book)));
        db().open(book, false);
    }
}

} // namespace
