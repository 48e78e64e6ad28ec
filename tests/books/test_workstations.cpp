// Several workstations on one book: a statement that meets another
// workstation's lock waits, says that it waits and goes on once the other
// commits; a book in a folder where no file lock can be taken is not opened.
#include "base/file_use.h"
#include "base/lock_wait.h"
#include "books/book_work.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QThread>
#include <atomic>
#include <thread>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
class WorkstationsTest : public DbTest {};
} // namespace

TEST_F(WorkstationsTest, AWriterWaitsForAnotherWorkstationsCommitAndIsToldMeanwhile)
{
    execSql("create table t (a int)");
    std::atomic<qint64> told{0};
    const LockWaitObserver before = setLockWaitObserver([&told](qint64 ms) {
        if (ms > told) told = ms;
    });
    std::atomic<bool> holding{false};
    QString error;
    bool wrote = false;
    qint64 longest = 0;
    const QString path = db().path();
    // B in its own thread, as another workstation; its connection lives there.
    std::thread b([&] {
        Connection other(QStringLiteral("B"));
        other.open(path, false);
        while (!holding) std::this_thread::yield();
        try {
            Transaction tx(other);
            other.exec("insert into t values (2)");
            tx.commit();
            wrote = true;
        } catch (const SqlError &e) {
            error = e.message();
        }
        longest = longestLockWaitMs(other);
    });
    {
        Transaction hold(db()); // A's posting holds the book for 0.6 s
        execSql("insert into t values (1)");
        holding = true;
        QThread::msleep(600);
        hold.commit();
    }
    b.join();
    setLockWaitObserver(before);
    EXPECT_TRUE(wrote) << error.toStdString(); // a wait, not "数据库正被其他用户使用"
    EXPECT_GE(longest, 200);
    EXPECT_GE(told.load(), 100);
    EXPECT_EQ(queryScalar("select group_concat(a) from (select a from t order by a)"), "1,2");
}

TEST_F(WorkstationsTest, ABookInAFolderWhereNoLockCanBeTakenIsRefusedNamingTheFolder)
{
    const QString folder = dir() + QStringLiteral("share");
    const QString book = folder + QStringLiteral("/jxc.mdb");
    QDir().mkpath(folder);
    {
        Connection make(QStringLiteral("make"));
        make.open(book, true);
        make.exec("create table t (a int)");
    }
    // The lock cannot be taken there: here because a folder sits where the lock file goes.
    QFile::remove(fileUseMarkPath(book));
    ASSERT_TRUE(QDir().mkpath(fileUseMarkPath(book)));
    Connection c(QStringLiteral("B"));
    try {
        c.open(book, false);
        FAIL() << "opened without a lock";
    } catch (const SqlError &e) {
        EXPECT_TRUE(e.isCantOpen());
        EXPECT_EQ(e.message(), noFileLocksMessage(book));
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(folder))) << e.message().toStdString();
    }
    EXPECT_FALSE(c.isOpen());
    // Where the lock works, the same book opens.
    ASSERT_TRUE(QDir().rmdir(fileUseMarkPath(book)));
    c.open(book, false);
    EXPECT_EQ(c.scalar("select count(*) from t"), "0");
}

// Another account's program on a book shared by accounts: it marks its use
// (so that a restore or settlement sees it) wherever the use mark file
// follows the book, and is told at sign-in where the file is another
// account's alone while it may write the book. Where it cannot write the
// book (nor make its journal beside it) nothing it does can be lost: it is
// not told.
TEST_F(WorkstationsTest, AProgramThatCannotMarkItsUseOfABookItWritesIsTold)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs two accounts";
    const uid_t owner = 65534, other = 65533;
    const struct {
        const char *what;
        int folderMode, bookMode, useMode;
        bool told, seen;
    } cases[] = {
        {"use file the owner's alone", 0777, 0666, 0600, true, false},
        {"use file shared as the book", 0777, 0666, 0666, false, true},
        {"book the owner's to write", 0777, 0644, 0600, false, false},
        {"folder the owner's to write", 0755, 0666, 0600, false, false},
    };
    ASSERT_EQ(chmod(QFile::encodeName(dir()).constData(), 0755), 0);
    int n = 0;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        const QString folder = dir() + QStringLiteral("share%1").arg(++n);
        const QString book = folder + QStringLiteral("/jxc.mdb");
        QDir().mkpath(folder);
        {
            Connection make(QStringLiteral("make"));
            make.open(book, true);
            make.exec("create table t (a int)");
        }
        for (const QString &f : {folder, book, fileUseMarkPath(book)})
            ASSERT_EQ(chown(QFile::encodeName(f).constData(), owner, owner), 0);
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), mode_t(k.folderMode)), 0);
        ASSERT_EQ(chmod(QFile::encodeName(book).constData(), mode_t(k.bookMode)), 0);
        ASSERT_EQ(chmod(QFile::encodeName(fileUseMarkPath(book)).constData(), mode_t(k.useMode)), 0);
        int told[2], release[2];
        ASSERT_EQ(pipe(told), 0);
        ASSERT_EQ(pipe(release), 0);
        const pid_t child = fork();
        if (child == 0) {
            ::close(told[0]);
            ::close(release[1]);
            if (setgid(other) != 0 || setuid(other) != 0) _exit(3);
            Connection c(QStringLiteral("other"));
            QByteArray notice;
            try {
                c.open(book, false);
                notice = unmarkedBookUseRefusal(book).toUtf8();
            } catch (const SqlError &e) {
                notice = "not opened: " + e.message().toUtf8();
            }
            (void)!write(told[1], notice.constData(), size_t(notice.size()));
            ::close(told[1]);
            char x;
            (void)!read(release[0], &x, 1);
            _exit(0);
        }
        ::close(told[1]);
        ::close(release[0]);
        QByteArray got;
        char buf[1024];
        for (ssize_t r; (r = read(told[0], buf, sizeof buf)) > 0;) got.append(buf, int(r));
        ::close(told[0]);
        EXPECT_EQ(fileUsedByOtherProcess(book), k.seen);
        ::close(release[1]);
        waitpid(child, nullptr, 0);
        const QString notice = QString::fromUtf8(got);
        EXPECT_EQ(!notice.isEmpty(), k.told) << notice.toStdString();
        if (k.told) EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(fileUseMarkPath(book)))) << notice.toStdString();
    }
}
