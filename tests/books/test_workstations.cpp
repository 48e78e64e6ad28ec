// Several workstations on one book: a statement that meets another
// workstation's lock waits, says that it waits and goes on once the other
// commits; a use file that is a folder is told as an unusable use file.
#include "base/file_use.h"
#include "base/lock_wait.h"
#include "books/book_work.h"
#include "books/schema.h"
#include "tests/support/bounded_child.h"
#include "tests/support/odd_files.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QThread>
#include <atomic>
#include <iostream>
#include <optional>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
class WorkstationsTest : public DbTest {};

// Another workstation's program on a book, as a process of its own (under
// the account `uid` where one is given): it opens the book, says what
// `atOpen` gives, and each time it is asked (post()) writes a row and says
// "written" or "refused" and why; hold() begins a save it keeps open until
// the next post() commits it.
class WorkstationProcess {
public:
    WorkstationProcess(const QString &book, uid_t uid, const std::function<QString()> &atOpen = {})
    {
        if (pipe(m_said) != 0 || pipe(m_ask) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            ::close(m_said[0]);
            ::close(m_ask[1]);
            if (uid != 0 && (setgid(uid) != 0 || setuid(uid) != 0)) _exit(3);
            Connection c(QStringLiteral("other"));
            try {
                c.open(book, false);
                if (atOpen) say(atOpen());
                std::optional<Transaction> open;
                for (char x; read(m_ask[0], &x, 1) == 1;) {
                    try {
                        if (x == 'h') {
                            open.emplace(c);
                            c.exec("insert into t values (1)");
                            say(QStringLiteral("holding"));
                        } else if (open) {
                            open->commit();
                            open.reset();
                            say(QStringLiteral("written"));
                        } else {
                            c.exec("insert into t values (1)");
                            say(QStringLiteral("written"));
                        }
                    } catch (const SqlError &e) {
                        open.reset();
                        say(QStringLiteral("refused ") + e.message());
                    }
                }
            } catch (const SqlError &e) {
                say(QStringLiteral("not opened: ") + e.message());
            }
            _exit(0);
        }
        ::close(m_said[1]);
        ::close(m_ask[0]);
    }
    ~WorkstationProcess()
    {
        ::close(m_ask[1]);
        ::close(m_said[0]);
        if (m_pid > 0) waitpid(m_pid, nullptr, 0);
    }
    // The next line it says.
    QString said()
    {
        QByteArray got;
        for (char c; read(m_said[0], &c, 1) == 1 && c != '\n';) got.append(c);
        return QString::fromUtf8(got);
    }
    // One write, and what it was told.
    QString post()
    {
        (void)!write(m_ask[1], "g", 1);
        return said();
    }
    QString hold()
    {
        (void)!write(m_ask[1], "h", 1);
        return said();
    }

private:
    void say(const QString &line)
    {
        const QByteArray b = (line + QLatin1Char('\n')).toUtf8();
        (void)!write(m_said[1], b.constData(), size_t(b.size()));
    }
    int m_said[2] = {-1, -1}, m_ask[2] = {-1, -1};
    pid_t m_pid = -1;
};

// A book of its own in `folder` (its use mark file made), with table t.
QString makeBook(const QString &folder)
{
    QDir().mkpath(folder);
    const QString book = folder + QStringLiteral("/jxc.mdb");
    Connection make(QStringLiteral("make"));
    make.open(book, true);
    make.exec("create table t (a int)");
    return book;
}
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

// A folder where the use mark file goes is no folder without file locks:
// the book opens, and its sign-in and every write are refused naming the
// use file, until the folder is gone.
TEST_F(WorkstationsTest, AUseFileThatIsAFolderIsToldAsAnUnusableUseFile)
{
    const QString book = makeBook(dir() + QStringLiteral("share")), use = fileUseMarkPath(book);
    QFile::remove(use);
    ASSERT_TRUE(QDir().mkpath(use));
    WorkstationProcess ws(book, 0, [book] { return unmarkedBookUseRefusal(book); });
    const QString told = ws.said();
    EXPECT_EQ(told, unmarkedFileUseRefusal(book));
    EXPECT_NE(told, noFileLocksMessage(book));
    EXPECT_EQ(ws.post(), QStringLiteral("refused ") + told);
    ASSERT_TRUE(QDir().rmdir(use));
    EXPECT_EQ(ws.post(), "written");
    EXPECT_TRUE(fileUsedByOtherProcess(book));
}

// Another account's program on a book shared by accounts: it marks its use
// (so that a restore or settlement sees it) wherever the use mark file
// follows the book. A file another account's alone (an older release made
// it so) is replaced by one with the book's permissions where it may write
// the book and its folder. Where it cannot replace it (a folder that keeps
// each account's files its own) while it may write the book, its sign-in
// and every write are refused naming the file;
// the mark is tried again at each write, and once the file is mended the
// write goes in, seen by the others. Where it cannot write the book (nor
// make its journal beside it) nothing it does can be lost: it is not told,
// and where the use mark file is missing it makes none (its own, the
// book's writers could not use it).
TEST_F(WorkstationsTest, AProgramThatCannotMarkItsUseOfABookItWritesIsRefusedUntilTheFileIsMended)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs two accounts";
    const uid_t owner = 65534, other = 65533;
    const struct {
        const char *what;
        int folderMode, bookMode, useMode; // useMode 0: no use file
        bool told, seen;
    } cases[] = {
        {"use file the owner's alone", 0777, 0666, 0600, false, true},
        {"use file the owner's alone, in a folder keeping it the owner's", 01777, 0666, 0600, true, false},
        {"use file shared as the book", 0777, 0666, 0666, false, true},
        {"book the owner's to write", 0777, 0644, 0600, false, false},
        {"folder the owner's to write", 0755, 0666, 0600, false, false},
        {"book the owner's to write, no use file", 0777, 0644, 0, false, false},
    };
    ASSERT_EQ(chmod(QFile::encodeName(dir()).constData(), 0755), 0);
    int n = 0;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        const QString folder = dir() + QStringLiteral("share%1").arg(++n);
        const QString book = makeBook(folder), use = fileUseMarkPath(book);
        for (const QString &f : {folder, book, use}) ASSERT_EQ(chown(QFile::encodeName(f).constData(), owner, owner), 0);
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), mode_t(k.folderMode)), 0);
        ASSERT_EQ(chmod(QFile::encodeName(book).constData(), mode_t(k.bookMode)), 0);
        ASSERT_EQ(chmod(QFile::encodeName(use).constData(), mode_t(k.useMode)), 0);
        if (k.useMode == 0) ASSERT_TRUE(QFile::remove(use));
        WorkstationProcess ws(book, other, [book] { return unmarkedBookUseRefusal(book); });
        const QString notice = ws.said(), first = ws.post();
        EXPECT_EQ(fileUsedByOtherProcess(book), k.seen);
        if (k.useMode == 0) EXPECT_FALSE(QFile::exists(use));
        EXPECT_EQ(!notice.isEmpty(), k.told) << notice.toStdString();
        if (k.told) {
            EXPECT_EQ(notice, unmarkedFileUseRefusal(book));
            EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(use))) << notice.toStdString();
            EXPECT_EQ(first, QStringLiteral("refused ") + notice);
            // the book's owner mends the file: the next write takes the mark
            ASSERT_EQ(chmod(QFile::encodeName(use).constData(), 0666), 0);
            EXPECT_EQ(ws.post(), "written");
            EXPECT_TRUE(fileUsedByOtherProcess(book));
        } else if (k.seen) {
            EXPECT_EQ(first, "written");
        }
    }
}

// The use mark file deleted (it is empty, easily taken for junk) or
// replaced while workstations run: each takes it again before its next
// write, so that a restore asked meanwhile sees them (and is refused) and a
// hold of the book keeps them off. Deleted while a restore holds the book,
// a workstation that had the old file is still held off, and the restore
// knows its hold went with the file.
TEST_F(WorkstationsTest, AUseFileDeletedOrReplacedIsTakenAgainBeforeTheNextWrite)
{
    const struct {
        const char *what;
        bool replaced, underHold;
    } cases[] = {
        {"deleted", false, false},
        {"replaced", true, false},
        {"deleted while a restore holds the book", false, true},
    };
    int n = 0;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        const QString book = makeBook(dir() + QStringLiteral("gone%1").arg(++n)), use = fileUseMarkPath(book);
        WorkstationProcess ws(book, 0);
        EXPECT_EQ(ws.post(), "written");
        // a restore's hold of the book and its note (what runs)
        std::optional<BookWorkNote> note;
        const auto hold = [&] {
            EXPECT_EQ(claimSoleFileWrite(book, 0), FileClaim::Held);
            note.emplace(book, BookWork::Restore, QStringLiteral("/备份/甲.DAT"));
        };
        if (k.underHold) hold();
        ASSERT_TRUE(QFile::remove(use));
        if (k.replaced) {
            QFile f(use + QStringLiteral(".new"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            ASSERT_TRUE(QFile::rename(use + QStringLiteral(".new"), use));
        }
        if (!k.underHold) {
            EXPECT_FALSE(fileUsedByOtherProcess(book));
            EXPECT_EQ(ws.post(), "written");
            EXPECT_TRUE(fileUsedByOtherProcess(book));
            try {
                SoleBookWork restore(book, BookWork::Restore, QStringLiteral("/备份/甲.DAT"));
                ADD_FAILURE() << "held while another workstation has the book open";
            } catch (const SqlError &e) {
                EXPECT_EQ(e.message(), kAccountSetInUseMessage);
            }
            hold();
        }
        EXPECT_EQ(soleFileWriteStillHeld(book), !k.underHold);
        const QString refused = ws.post();
        EXPECT_TRUE(refused.startsWith("refused 其他工作站正在从“/备份/甲.DAT”恢复帐套数据")) << refused.toStdString();
        releaseSoleFileWrite(book);
        EXPECT_EQ(ws.post(), "written");
        EXPECT_TRUE(fileUsedByOtherProcess(book));
    }
}

// A restore or settlement asked while another workstation's save stays
// under way past the wait is refused saying so (not a bare "in use"), and
// changes nothing; the save then goes in.
TEST_F(WorkstationsTest, AWorkRefusedAfterItsWaitSaysAnotherWorkstationsSaveIsUnderWay)
{
    const QString book = makeBook(dir() + QStringLiteral("busy"));
    WorkstationProcess ws(book, 0);
    ASSERT_EQ(ws.hold(), "holding");
    setBookWorkWait(300);
    for (const BookWork work : {BookWork::Restore, BookWork::Settlement}) {
        try {
            SoleBookWork sole(book, work, QStringLiteral("2024-01-31"));
            ADD_FAILURE() << "held while a save is under way";
        } catch (const SqlError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("其他工作站正在保存数据，等待1秒仍未完成，不能开始“%1”，请稍后再试！")
                                       .arg(work == BookWork::Restore ? "备份恢复" : "年终结算"));
        }
        EXPECT_FALSE(QFileInfo::exists(bookWorkNotePath(book)));
    }
    setBookWorkWait(15000);
    EXPECT_EQ(ws.post(), "written");
}

// A write the book's file cannot take says what is wrong, in the system's
// words: a program that opened the book before another file replaced it
// whole (its use file deleted since, so nobody saw it) is told to sign in
// again; in a folder this account may not write (where the journal of
// every write is made) the write names the folder and why. Both at each
// write, until it is mended.
TEST_F(WorkstationsTest, AWriteTheBooksFileCannotTakeSaysWhatIsWrong)
{
    {
        SCOPED_TRACE("replaced whole");
        const QString book = makeBook(dir() + QStringLiteral("whole")), use = fileUseMarkPath(book);
        WorkstationProcess ws(book, 0);
        EXPECT_EQ(ws.post(), "written");
        ASSERT_TRUE(QFile::copy(book, book + QStringLiteral(".new")));
        ASSERT_TRUE(QFile::remove(use));
        ASSERT_EQ(::rename(QFile::encodeName(book + QStringLiteral(".new")).constData(), QFile::encodeName(book).constData()), 0);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(ws.post(), QStringLiteral("refused ") + kBookReplacedMessage);
    }
    if (geteuid() != 0) return; // the folder's mode binds accounts other than the administrator
    SCOPED_TRACE("a folder made read-only");
    const uid_t other = 65533;
    const QString folder = dir() + QStringLiteral("readonly");
    const QString book = makeBook(folder), use = fileUseMarkPath(book);
    ASSERT_EQ(chmod(QFile::encodeName(dir()).constData(), 0755), 0);
    for (const QString &f : {book, use}) ASSERT_EQ(chmod(QFile::encodeName(f).constData(), 0666), 0);
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);
    WorkstationProcess ws(book, other);
    const QString told = QStringLiteral("本帐户没有文件夹“%1”的写入权限，帐套的数据不能保存。请检查该文件夹的写入权限！")
                             .arg(QDir::toNativeSeparators(folder));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(ws.post(), QStringLiteral("refused ") + told);
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0777), 0);
    EXPECT_EQ(ws.post(), "written");
}

// A named pipe, a socket or a device where the use file goes hangs no
// program: a new program's "in use?" answers at once, its sign-in and its
// writes are refused naming the use file, and once the thing is gone the
// same program signs in again and writes.
TEST_F(WorkstationsTest, AUseFileThatIsAPipeSocketOrDeviceIsToldAtOnceAndHangsNothing)
{
    const struct {
        const char *what, *kind;
        std::function<bool(const QString &)> make;
    } cases[] = {
        {"a named pipe", "命名管道", [](const QString &use) { return mkfifo(QFile::encodeName(use).constData(), 0666) == 0; }},
        {"a socket", "套接字", [](const QString &use) { return makeSocketFile(use); }},
        {"a device", "设备文件", [](const QString &use) { return mknod(QFile::encodeName(use).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
    };
    int n = 0;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        const QString book = makeBook(dir() + QStringLiteral("odd%1").arg(++n)), use = fileUseMarkPath(book);
        ASSERT_TRUE(QFile::remove(use));
        if (!k.make(use)) {
            std::cout << k.what << ": cannot be made here" << std::endl;
            continue;
        }
        // what the thing standing there is told as
        const QString unusable = unmarkedFileUseRefusal(book);
        EXPECT_TRUE(unusable.contains(notAFileText(QString::fromUtf8(k.kind)))) << unusable.toStdString();
        const QStringList said = runBounded(
            [&](int out) {
                tellTest(out, QStringLiteral("in use %1").arg(fileUsedByOtherProcess(book)));
                Connection c(QStringLiteral("ws"));
                for (int round = 0; round < 2; ++round) {
                    c.open(book, false);
                    tellTest(out, QStringLiteral("sign-in ") + runningBookWorkRefusal(book) + unmarkedBookUseRefusal(book));
                    try {
                        c.exec("insert into t values (1)");
                        tellTest(out, QStringLiteral("written"));
                    } catch (const SqlError &e) {
                        tellTest(out, QStringLiteral("refused ") + e.message());
                    }
                    c.close();
                    ::unlink(QFile::encodeName(use).constData()); // mended: the next sign-in makes a use file
                }
            },
            5000);
        std::cout << k.what << ": " << said.join(" | ").toStdString() << std::endl;
        ASSERT_EQ(said.size(), 5) << said.join('\n').toStdString();
        EXPECT_EQ(said[0], QStringLiteral("in use 0"));
        EXPECT_TRUE(unusable.contains(QDir::toNativeSeparators(use)));
        EXPECT_EQ(said[1], QStringLiteral("sign-in ") + unusable);
        EXPECT_EQ(said[2], QStringLiteral("refused ") + unusable);
        EXPECT_EQ(said[3], QStringLiteral("sign-in "));
        EXPECT_EQ(said[4], QStringLiteral("written"));
    }
}

// A named pipe where a restore's or settlement's note goes (read at every
// sign-in) is no note: the sign-in reads nothing from it and goes on; no
// note is written in its place, and the next work is refused naming it
// until it is gone.
TEST_F(WorkstationsTest, ANamedPipeWhereTheWorksNoteGoesHangsNoSignIn)
{
    const QString book = makeBook(dir() + QStringLiteral("note")), note = bookWorkNotePath(book);
    ASSERT_EQ(mkfifo(QFile::encodeName(note).constData(), 0666), 0);
    const QStringList said = runBounded(
        [&](int out) {
            tellTest(out, QStringLiteral("notice ") + takeUnfinishedBookWorkNotice(book, {}));
            BookWorkNote(book, BookWork::Restore, QStringLiteral("/备份/甲.DAT"));
            try {
                const SoleBookWork sole(book, BookWork::Restore, QStringLiteral("/备份/甲.DAT"));
                tellTest(out, QStringLiteral("held"));
            } catch (const SqlError &e) {
                tellTest(out, QStringLiteral("refused ") + e.message());
            }
        },
        5000);
    EXPECT_EQ(said, (QStringList{"notice ", QStringLiteral("refused 帐套旁的工作记录文件“%1”是一个命名管道，不是文件，"
                                                           "不能开始“备份恢复”，帐套没有改变。请删除该命名管道后再试！")
                                                .arg(QDir::toNativeSeparators(note))}));
    EXPECT_EQ(nonFileKind(note), QStringLiteral("命名管道"));
    ASSERT_EQ(::unlink(QFile::encodeName(note).constData()), 0);
    BookWorkNote(book, BookWork::Restore, QStringLiteral("/备份/甲.DAT"));
    EXPECT_TRUE(QFileInfo(note).isFile());
}

// An older release's program of another account holds its use byte on a
// use file that account made for itself alone: this account may not open
// it, and does not replace it while the program runs (the program would
// go on writing through the old file, seen by nobody). The book is in use
// for this account, its restore refused naming the file; once the older
// program is gone the file is replaced by one every account marks, and
// the restore goes through.
TEST_F(WorkstationsTest, AUseFileIsNotReplacedUnderAnOlderProgramHoldingItsMark)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs two accounts";
    const uid_t older = 65532, worker = 65533;
    ASSERT_EQ(chmod(QFile::encodeName(dir()).constData(), 0755), 0);
    const QString folder = dir() + QStringLiteral("older");
    const QString book = makeBook(folder), use = fileUseMarkPath(book);
    const QByteArray u = QFile::encodeName(use);
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0777), 0);
    ASSERT_EQ(chmod(QFile::encodeName(book).constData(), 0666), 0);
    ASSERT_EQ(chown(u.constData(), older, older), 0);
    ASSERT_EQ(chmod(u.constData(), 0600), 0);
    struct stat before = {};
    ASSERT_EQ(stat(u.constData(), &before), 0);
    // the older program: its use byte held on the file, as that release holds it
    int hold[2], held[2];
    ASSERT_EQ(pipe(hold), 0);
    ASSERT_EQ(pipe(held), 0);
    const pid_t program = fork();
    if (program == 0) {
        ::close(hold[1]);
        ::close(held[0]);
        if (setgid(older) != 0 || setuid(older) != 0) _exit(3);
        const int fd = ::open(u.constData(), O_RDWR);
        struct flock fl = {};
        fl.l_type = F_RDLCK;
        fl.l_whence = SEEK_SET;
        fl.l_len = 1;
        const char ok = fd >= 0 && fcntl(fd, F_SETLK, &fl) == 0 ? 'y' : 'n';
        (void)!write(held[1], &ok, 1);
        char c;
        (void)!read(hold[0], &c, 1);
        _exit(0);
    }
    ::close(hold[0]);
    ::close(held[1]);
    char ok = 0;
    ASSERT_EQ(read(held[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    // this account signs in, asks whether the book is in use, and restores
    const auto signInAndRestore = [&] {
        return runBounded(
            [&](int out) {
                if (setgid(worker) != 0 || setuid(worker) != 0) _exit(3);
                Connection c(QStringLiteral("ws"));
                c.open(book, false);
                tellTest(out, QStringLiteral("in use %1").arg(fileUsedByOtherProcess(book)));
                try {
                    SoleBookWork restore(book, BookWork::Restore, QStringLiteral("/备份/甲.DAT"));
                    tellTest(out, QStringLiteral("held"));
                } catch (const SqlError &e) {
                    tellTest(out, QStringLiteral("refused ") + e.message());
                }
            },
            10000);
    };
    const QStringList whileRunning = signInAndRestore();
    struct stat after = {};
    ASSERT_EQ(stat(u.constData(), &after), 0);
    std::cout << "while the older program runs: " << whileRunning.join(" | ").toStdString() << "; use file "
              << (after.st_ino == before.st_ino ? "kept" : "replaced") << std::endl;
    ASSERT_EQ(whileRunning.size(), 2) << whileRunning.join('\n').toStdString();
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(whileRunning[0], "in use 1");
    EXPECT_TRUE(whileRunning[1].startsWith("refused ") && whileRunning[1].contains(QDir::toNativeSeparators(use)))
        << whileRunning[1].toStdString();

    ::close(hold[1]); // the older program ends
    waitpid(program, nullptr, 0);
    ::close(held[0]);
    const QStringList gone = signInAndRestore();
    ASSERT_EQ(stat(u.constData(), &after), 0);
    EXPECT_EQ(gone, QStringList({"in use 0", "held"}));
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 0666, 0666u);
}
