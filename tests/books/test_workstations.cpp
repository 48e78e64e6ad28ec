// Several workstations on one book: a statement that meets another
// workstation's lock waits, says that it waits and goes on once the other
// commits; a book in a folder where no file lock can be taken is not opened.
#include "base/file_use.h"
#include "base/lock_wait.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QThread>
#include <atomic>
#include <thread>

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
