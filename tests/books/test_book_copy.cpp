// Copies of a book: verified backups, restores that change nothing on a bad
// file or while another process has the set open, the automatic backup of the
// set in use and the pruning of old backups.
#include "base/clock.h"
#include "base/file_use.h"
#include "base/paths.h"
#include "base/refusal.h"
#include "base/settings_store.h"
#include "books/auto_backup.h"
#include "books/book_copy.h"
#include "books/book_work.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "books/schema.h"
#include "books/settlement.h"
#include "tests/support/bounded_child.h"
#include "tests/support/odd_files.h"
#include "tests/support/test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>
#include <csignal>
#include <memory>
#include <optional>
#include <atomic>
#include <cerrno>
#include <iostream>
#include <fcntl.h>
#include <thread>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
class BookCopyTest : public SchemaDbTest
{
protected:
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        ztName = QStringLiteral("测试帐套");
        setFixedNow(QDateTime(QDate(2024, 6, 20), QTime(14, 30, 5)));
        execSql("delete from jxc_goods"); // the built-in product aside, counts are
                                          // of the test's own
    }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray hashOf(const QString &path)
    {
        return QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256);
    }
    // Rows of a table in another book file.
    static QString countIn(const QString &file, const QString &table)
    {
        Connection c(QStringLiteral("peek"));
        c.open(file, false);
        const QString n = c.scalar(QStringLiteral("select count(*) from ") + table);
        c.close();
        return n;
    }
    QStringList filesIn(const QString &folder)
    {
        QStringList l = QDir(folder).entryList(QDir::Files, QDir::Name);
        return l;
    }
    // A file dated `days` days and `hours` hours before today's midnight.
    void aged(const QString &path, int days, int hours = 0)
    {
        writeFile(path, "x");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QDateTime t = QDateTime(sysToday(), QTime(0, 0)).addDays(-days).addSecs(-hours * 3600);
        ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
    }
};

// Holds the use mark of a file from a child process, as another workstation
// with the set open would, until released.
class OtherProcess
{
public:
    explicit OtherProcess(const QString &file)
    {
        const QByteArray mark = QFile::encodeName(fileUseMarkPath(file));
        if (pipe(m_ready) != 0 || pipe(m_release) != 0) return;
        m_child = fork();
        if (m_child == 0) {
            int fd = ::open(mark.constData(), O_RDWR);
            struct flock fl = {};
            fl.l_type = F_RDLCK;
            fl.l_whence = SEEK_SET;
            fl.l_len = 1;
            char c = (fd >= 0 && fcntl(fd, F_SETLK, &fl) == 0) ? '1' : '0';
            (void)!write(m_ready[1], &c, 1);
            (void)!read(m_release[0], &c, 1);
            _exit(0);
        }
        char c = 0;
        m_ok = read(m_ready[0], &c, 1) == 1 && c == '1';
    }
    ~OtherProcess()
    {
        char c = 'x';
        (void)!write(m_release[1], &c, 1);
        if (m_child > 0) waitpid(m_child, nullptr, 0);
        for (int fd : {m_ready[0], m_ready[1], m_release[0], m_release[1]}) ::close(fd);
    }
    bool holding() const { return m_ok; }

private:
    int m_ready[2] = {-1, -1}, m_release[2] = {-1, -1};
    pid_t m_child = -1;
    bool m_ok = false;
};

// Another workstation posting into table posts of the book from a connection
// of its own, every `pause` ms, until halted.
class Poster
{
public:
    Poster(const QString &book, int pause)
        : m_thread([this, path = QFile::encodeName(book), pause] {
              sqlite3 *h = nullptr;
              if (sqlite3_open_v2(path.constData(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
                  sqlite3_busy_timeout(h, 60000);
                  while (!halt) {
                      if (sqlite3_exec(h, "insert into posts values (1)", nullptr, nullptr, nullptr) == SQLITE_OK) ++posted;
                      else ++failed;
                      if (pause > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause));
                  }
              }
              sqlite3_close(h);
              ended = true;
          })
    {
        while (posted == 0 && !ended) std::this_thread::yield();
    }
    ~Poster() { stop(); }
    void stop()
    {
        halt = true;
        if (m_thread.joinable()) m_thread.join();
    }
    std::atomic<bool> halt{false}, ended{false};
    std::atomic<int> posted{0}, failed{0};

private:
    std::thread m_thread; // last: starts once the counters are there
};

// Another workstation as a process of its own: runs `work`, which writes its
// lines to the descriptor it is given; finish() waits for it and reads them.
class Child
{
public:
    explicit Child(const std::function<int(int)> &work)
    {
        if (pipe(m_pipe) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            ::close(m_pipe[0]);
            _exit(work(m_pipe[1]));
        }
        ::close(m_pipe[1]);
    }
    QStringList finish()
    {
        QByteArray all;
        char buf[4096];
        ssize_t n;
        while ((n = read(m_pipe[0], buf, sizeof buf)) > 0) all.append(buf, int(n));
        if (m_pid > 0) waitpid(m_pid, nullptr, 0);
        ::close(m_pipe[0]);
        m_pid = -1;
        return QString::fromUtf8(all).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    int m_pipe[2] = {-1, -1};
    pid_t m_pid = -1;
};

// A small disk of its own (tmpfs) at `path`, gone at the end; needs root
// (mounted() false where it cannot be had).
class SmallDisk
{
public:
    SmallDisk(const QString &path, const char *size) : m_path(QFile::encodeName(path))
    {
        QDir().mkpath(path);
        m_mounted = ::mount("tmpfs", m_path.constData(), "tmpfs", 0, size) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted) ::umount2(m_path.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

private:
    QByteArray m_path;
    bool m_mounted = false;
};

// Takes the room of the disk of `file`'s folder but `left` bytes, as
// another program writing there would.
void fillDisk(const QString &file, qint64 left)
{
    struct statvfs vs = {};
    ASSERT_EQ(::statvfs(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), &vs), 0);
    const qint64 take = qint64(vs.f_bavail) * qint64(vs.f_frsize) - left;
    ASSERT_GT(take, 0);
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::posix_fallocate(fd, 0, take), 0);
    ::close(fd);
}

void say(int fd, const QString &line)
{
    const QByteArray b = (line + QLatin1Char('\n')).toUtf8();
    (void)!write(fd, b.constData(), size_t(b.size()));
}

// The numbers in table posts of a book file.
QSet<int> postsIn(const QString &file)
{
    Connection c(QStringLiteral("peek posts"));
    c.open(file, false);
    QSet<int> out;
    const ResultSet rs = c.select(QStringLiteral("select n from posts"));
    for (int i = 0; i < rs.rowCount(); ++i) out.insert(rs.text(i, 0).toInt());
    c.close();
    return out;
}

// The mark of the last restore or settlement committed to a book file.
QString markOf(const QString &file)
{
    Connection c(QStringLiteral("peek mark"));
    c.open(file, false);
    const QString m = c.scalar(QLatin1String(kBookWorkMarkSql));
    c.close();
    return m;
}

// A workstation's five posts on one sign-in, 20 ms apart, each a transaction
// of its own; says which were saved and which refused, and why.
void postFive(Connection &c, int base, int &i, int out)
{
    for (int n = 0; n < 5; ++n, ++i) {
        try {
            Transaction tx(c);
            c.exec(QStringLiteral("insert into posts values (?)"), {base + i});
            tx.commit();
            say(out, QStringLiteral("saved %1").arg(base + i));
        } catch (const SqlError &e) {
            say(out, QStringLiteral("refused ") + e.message());
        }
        QThread::msleep(20);
    }
}
} // namespace

// The book holds members' personal data and the SMS password: what the
// program creates stays readable by its owner only, whatever the umask.
TEST_F(BookCopyTest, BooksBackupsMarksAndSettingsAreTheOwnersOnly)
{
    const mode_t before = umask(022);
    auto mode = [](const QString &path) {
        struct stat st = {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    const QString folder = dir() + "backups/deep/";
    EXPECT_TRUE(makePrivateFolder(folder));
    Connection c(QStringLiteral("new book"));
    c.open(dir() + "new.mdb", true);
    c.exec("create table t (a)");
    backupBook(db(), folder + "b.DAT");
    const QString ini = SettingsStore::filePath();
    SettingsStore::setFilePath(dir() + "config/halvora/machine.ini");
    SettingsStore::setValue("Start", "mark", 1);
    SettingsStore::setValue("Start", "mark", 2);
    SettingsStore::setFilePath(ini);
    umask(before);
    struct Case {
        const char *path;
        int mode;
    } cases[] = {{"new.mdb", 0600},        {"new.mdb-use", 0600},    {"backups", 0700},
                 {"backups/deep", 0700},   {"backups/deep/b.DAT", 0600},
                 {"config/halvora", 0700}, {"config/halvora/machine.ini", 0600}};
    for (const Case &k : cases) EXPECT_EQ(mode(dir() + k.path), k.mode) << k.path;
    c.close();
}

TEST_F(BookCopyTest, BackupIsACheckedCopyThatReplacesASameNameFile)
{
    execSql("insert into jxc_goods (g_sn,g_name) values ('G1','甲')");
    const QString target = dir() + "b.DAT";
    writeFile(target, "an older file of that name");
    std::vector<int> steps;
    backupBook(db(), target, [&steps](int p) { steps.push_back(p); });
    EXPECT_EQ(checkBookFile(target), "");
    EXPECT_EQ(countIn(target, "jxc_goods"), "1");
    EXPECT_FALSE(QFile::exists(target + ".part"));
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), 0);
    EXPECT_EQ(steps.back(), 100);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
}

// Another workstation posts without pause while a backup copies a book of
// several steps. The copy holds the book's read lock: it never goes back to
// its first page, so it takes one step per 1024 pages and is the book as it
// stood at one moment; the posts wait for their turn and all go in.
TEST_F(BookCopyTest, ABackupFinishesWhileAnotherWorkstationPostsAllTheTime)
{
    execSql("create table filler (b blob)");
    execSql("create table posts (n integer)");
    for (int i = 0; i < 16; ++i) execSql("insert into filler values (randomblob(1000000))");
    const int pages = db().scalar("pragma page_count").toInt();
    Poster other(db().path(), 0);
    int steps = 0;
    const QString target = dir() + "busy.DAT";
    // Without the lock the copy would start again at every post: the posts
    // stop after 200 steps so that such a copy ends too.
    QString failed;
    try {
        backupBook(db(), target, [&](int) {
            if (++steps >= 200) other.halt = true;
        });
    } catch (const BookCopyError &e) {
        failed = e.reason();
    }
    other.stop();
    EXPECT_EQ(failed, "");
    EXPECT_LE(steps, pages / 1024 + 2);
    EXPECT_EQ(checkBookFile(target), "");
    EXPECT_EQ(db().scalar("select count(*) from posts").toInt(), other.posted.load());
    EXPECT_LE(countIn(target, "posts").toInt(), other.posted.load());
    EXPECT_EQ(countIn(target, "filler"), "16");
}

// A backup to a slow folder (a USB stick, a network drive: here each step of
// the copy there is held up) holds the book only while it copies it beside
// itself on its own disk. Another workstation posting every 20 ms meanwhile
// commits each post without waiting for the slow copy, none fails, and the
// backup is a checked book as it stood at one moment; nothing is left
// beside the book.
TEST_F(BookCopyTest, AWriteBesideABackupToASlowFolderDoesNotWaitForIt)
{
    execSql("create table filler (b blob)");
    execSql("create table posts (n integer)");
    for (int i = 0; i < 16; ++i) execSql("insert into filler values (randomblob(1000000))");
    Poster other(db().path(), 20);
    const QString target = dir() + "slow.DAT";
    int steps = 0, refused = 0;
    QString error;
    // A third workstation writes at every step of the slow copy: it gets its
    // turn at once, as the book is not held meanwhile.
    sqlite3 *third = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(db().path()).constData(), &third, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(third, 1000);
    try {
        backupBook(db(), target, [&](int) {
            ++steps;
            if (sqlite3_exec(third, "insert into posts values (2)", nullptr, nullptr, nullptr) != SQLITE_OK) ++refused;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        });
    } catch (const BookCopyError &e) {
        error = e.reason();
    }
    sqlite3_close(third);
    other.stop();
    EXPECT_EQ(error, "");
    EXPECT_GE(steps, 4);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(other.failed.load(), 0);
    EXPECT_EQ(checkBookFile(target), "");
    EXPECT_EQ(countIn(target, "filler"), "16");
    EXPECT_LE(countIn(target, "posts").toInt(), other.posted.load());
    EXPECT_EQ(db().scalar("select count(*) from posts").toInt(), other.posted.load() + steps);
    EXPECT_EQ(filesIn(dataDir()).filter("-copy"), QStringList());
}

// Backups killed half-way leave their temporary copies; the next backup of the
// set removes them, and nothing of another set or that is no such copy.
TEST_F(BookCopyTest, TheNextBackupRemovesTheSetsLeftoverParts)
{
    for (const char *f : {"测试帐套24_06_01_10_00_00.DAT.part", "测试帐套24_06_02_10_00_00.DAT.part",
                          "测试帐套24_06_02_10_00_00.DAT", "其他帐套24_06_01_10_00_00.DAT.part", "notes.part"})
        writeFile(dir() + f, "half a copy");
    // and the copies a backup or restore killed half-way left beside the book
    const QString book = db().path();
    writeFile(book + "-copy4242", "half a copy");
    writeFile(book + "-copy-notes", "not ours");
    backupBook(db(), dir() + backupFileName(ztName, sysNow()));
    EXPECT_EQ(filesIn(dir()).filter(".DAT").join(' '),
              "其他帐套24_06_01_10_00_00.DAT.part 测试帐套24_06_02_10_00_00.DAT 测试帐套24_06_20_14_30_05.DAT");
    EXPECT_TRUE(QFile::exists(dir() + "notes.part"));
    EXPECT_FALSE(QFile::exists(book + "-copy4242"));
    EXPECT_TRUE(QFile::exists(book + "-copy-notes"));
}

TEST_F(BookCopyTest, AFailedBackupLeavesNoFileAndTheOldOneAsItWas)
{
    // a folder that is not there
    EXPECT_THROW(backupBook(db(), dir() + "nowhere/b.DAT"), BookCopyError);
    // a database that is no book fails its check after the copy
    const QString target = dir() + "b.DAT";
    writeFile(target, "old");
    Connection other(QStringLiteral("other"));
    other.open(dir() + "other.db", true);
    other.exec("create table t (a)");
    try {
        backupBook(other, target);
        ADD_FAILURE() << "copied";
    } catch (const BookCopyError &e) {
        EXPECT_TRUE(e.reason().contains("jxc_")) << e.reason().toStdString();
    }
    other.close();
    EXPECT_EQ(readFile(target), "old");
    EXPECT_FALSE(QFile::exists(target + ".part"));
    EXPECT_EQ((filesIn(dir()) + filesIn(dataDir())).filter("-copy"), QStringList()); // nor the copy beside the book
    // a save half-way on the connection: its rows must not reach a backup
    {
        Transaction tx(db());
        execSql("insert into jxc_goods (g_sn,g_name) values ('G9','半')");
        EXPECT_THROW(backupBook(db(), target), BookCopyError);
    }
    EXPECT_EQ(readFile(target), "old");
}

TEST_F(BookCopyTest, OnlyAnAccountSetDatabaseCountsAsABook)
{
    backupBook(db(), dir() + "good.DAT");
    writeFile(dir() + "text.DAT", "hello, this is no database at all");
    {
        Connection c(QStringLiteral("plain"));
        c.open(dir() + "plain.DAT", true);
        c.exec("create table jxc_goods (a)");
        c.close();
    }
    const QByteArray good = readFile(dir() + "good.DAT");
    writeFile(dir() + "cut.DAT", good.left(good.size() / 3));
    QByteArray scrambled = good;
    for (int i = 4096; i < scrambled.size(); i += 7) scrambled[i] = char(0x5a);
    writeFile(dir() + "scrambled.DAT", scrambled);
    // A foreign file holding only the six core tables, a book marked by
    // another program, books from before the mark (with and without the
    // table the upgrade adds, and one lacking a table of its own), and marked
    // books lacking a table the upgrade added later or one before.
    auto copyWith = [&](const char *file, const QString &sql) {
        backupBook(db(), dir() + file);
        Connection c(QStringLiteral("edit"));
        c.open(dir() + file, false);
        c.execScript(sql);
        c.close();
    };
    {
        Connection c(QStringLiteral("six"));
        c.open(dir() + "six.DAT", true);
        for (const QString &t : coreBookTables()) c.exec("create table " + t + " (a)");
        c.close();
    }
    copyWith("foreign.DAT", "pragma application_id=1");
    copyWith("old.DAT", "pragma application_id=0; drop table jxc_tkc");
    copyWith("oldshort.DAT", "pragma application_id=0; drop table jxc_sms");
    copyWith("markedshort.DAT", "drop table jxc_tkc");
    copyWith("markedbefore.DAT", "drop table jxc_repair_left"); // a backup from before the repairs listed their pairs
    struct Case {
        const char *file;
        bool book;
    } cases[] = {{"good.DAT", true},    {"missing.DAT", false},  {"text.DAT", false},      {"plain.DAT", false},
                 {"cut.DAT", false},    {"scrambled.DAT", false}, {"six.DAT", false},      {"foreign.DAT", false},
                 {"old.DAT", true},     {"oldshort.DAT", false}, {"markedshort.DAT", false}, {"markedbefore.DAT", true}};
    for (const Case &c : cases) EXPECT_EQ(checkBookFile(dir() + c.file).isEmpty(), c.book) << c.file;
}

// A book whose last write was killed part-way keeps its rollback journal
// until a writer opens it. A check, which only reads, says so in the
// system's words (naming the work its note beside the file names) instead
// of the engine's "attempt to write a readonly database", and a restore from
// it is refused so; opened once for writing, the file is the book it was.
TEST_F(BookCopyTest, AFileLeftMidWriteIsToldAsSuchUntilAWriterUndoesIt)
{
    {
        Transaction tx(db());
        for (int i = 0; i < 3000; ++i)
            execSql("insert into jxc_goods (g_sn,g_name) values (?,'甲')", {QString::number(100000 + i)});
        tx.commit();
    }
    // A write caught in the middle (its pages partly in the file, the old
    // ones in the journal) and the two files copied as a kill leaves them:
    // nobody holds the write lock of the copy.
    const QString writing = dir() + "writing.DAT", file = dir() + "left.DAT";
    backupBook(db(), writing);
    sqlite3 *h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(writing).constData(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, "pragma cache_size=10; begin; update jxc_goods set g_name=g_name||'x';", nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(QFileInfo::exists(writing + "-journal"));
    ASSERT_TRUE(QFile::copy(writing, file));
    ASSERT_TRUE(QFile::copy(writing + "-journal", file + "-journal"));
    sqlite3_exec(h, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    BookWorkNote killed(file, BookWork::Settlement, "2024-12-31"); // never done: as a kill leaves it
    const QString told = checkBookFile(file);
    EXPECT_EQ(told, unfinishedWriteText(file));
    EXPECT_TRUE(told.contains("“年终结算”被中断")) << told.toStdString();
    EXPECT_EQ(restoreSourceRefusal(file), told);
    const QByteArray before = hashOf(db().path());
    try {
        restoreBookInto(db(), file);
        ADD_FAILURE() << "restored";
    } catch (const BookCopyError &e) {
        EXPECT_EQ(e.reason(), told);
    }
    EXPECT_EQ(hashOf(db().path()), before);
    EXPECT_EQ(countIn(file, "jxc_goods where g_name like '%x'"), "0"); // a writer's open undoes the write
    EXPECT_EQ(checkBookFile(file), "");
    EXPECT_EQ(countIn(file, "jxc_goods"), "3000");
}

TEST_F(BookCopyTest, RestoreReplacesTheBookOrChangesNothing)
{
    execSql("insert into jxc_goods (g_sn,g_name) values ('G1','甲')");
    backupBook(db(), dir() + "one.DAT");
    execSql("insert into jxc_goods (g_sn,g_name) values ('G2','乙')");
    writeFile(dir() + "text.DAT", "no database");
    const QByteArray before = hashOf(db().path());
    try {
        restoreBookInto(db(), dir() + "text.DAT");
        ADD_FAILURE() << "restored";
    } catch (const BookCopyError &e) {
        EXPECT_EQ(e.reason(), kNotABookMessage);
    }
    EXPECT_EQ(hashOf(db().path()), before);
    restoreBookInto(db(), dir() + "one.DAT");
    EXPECT_EQ(queryScalar("select group_concat(g_sn) from jxc_goods"), "G1");
    // onto a file no connection has open
    restoreBookFile(dir() + "copy.mdb", dir() + "one.DAT");
    EXPECT_EQ(countIn(dir() + "copy.mdb", "jxc_goods"), "1");
}

// The copy a backup or restore makes beside the book has the book's
// permissions: a damaged book a restore replaces whole keeps the ones it
// had (a book shared by accounts stays theirs), and a copy a killed backup
// of one account left is cleared by the next backup of another.
TEST_F(BookCopyTest, TheCopyBesideTheBookHasTheBooksPermissions)
{
    const auto mode = [](const QString &path) {
        struct stat st = {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    backupBook(db(), dir() + "one.DAT");
    const QString shared = dir() + "shared.mdb";
    writeFile(shared, "damaged");
    ASSERT_EQ(chmod(QFile::encodeName(shared).constData(), 0664), 0);
    restoreBookFile(shared, dir() + "one.DAT");
    EXPECT_EQ(checkBookFile(shared), "");
    EXPECT_EQ(mode(shared), 0664);

    if (geteuid() != 0) GTEST_SKIP() << "needs two accounts";
    for (const QString &f : {dir(), dir() + "out/"}) {
        QDir().mkpath(f);
        ASSERT_EQ(chmod(QFile::encodeName(f).constData(), 0777), 0);
    }
    ASSERT_EQ(chmod(QFile::encodeName(shared).constData(), 0666), 0);
    const auto besideCopies = [&] { return QDir(dir()).entryList({"shared.mdb-copy*"}, QDir::Files | QDir::Hidden); };
    const auto backupAs = [&](uid_t uid, const QString &target, bool killed) {
        return Child([=](int out) {
                   if (setgid(uid) != 0 || setuid(uid) != 0) return 3;
                   try {
                       backupBookFile(shared, target, [killed](int) {
                           if (killed) raise(SIGKILL);
                       });
                       say(out, "done");
                   } catch (const BookCopyError &e) {
                       say(out, e.reason());
                   }
                   return 0;
               })
            .finish();
    };
    EXPECT_EQ(backupAs(65534, dir() + "out/a.DAT", true), QStringList());
    ASSERT_EQ(besideCopies().size(), 1); // killed while it copied from the copy beside the book
    EXPECT_EQ(backupAs(65533, dir() + "out/b.DAT", false), QStringList{"done"});
    EXPECT_EQ(besideCopies(), QStringList());
}

// A book this account may write in a folder it may not (another account's):
// no copy can be made beside the book, so the backup copies straight into
// its own folder, as where the book's disk has no room, from the open book
// and from its file.
TEST_F(BookCopyTest, ABackupOfABookInAFolderThisAccountCannotWriteCopiesStraightToItsFolder)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs two accounts";
    const QString folder = dir() + "theirs/", out = dir() + "out/";
    QDir().mkpath(folder);
    QDir().mkpath(out);
    const QString book = backupBook(db(), folder + "book.mdb");
    ASSERT_EQ(chmod(QFile::encodeName(dir()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(book).constData(), 0666), 0);
    ASSERT_EQ(chmod(QFile::encodeName(out).constData(), 0777), 0);
    const struct {
        const char *what;
        std::function<QString(const QString &)> backup;
    } cases[] = {
        {"the open book",
         [book](const QString &target) {
             Connection c(QStringLiteral("other account"));
             c.open(book, false);
             return backupBook(c, target);
         }},
        {"its file", [book](const QString &target) { return backupBookFile(book, target); }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        const QString target = out + QString::fromUtf8(k.what) + ".DAT";
        const QStringList told = Child([&](int o) {
                                     if (setgid(65534) != 0 || setuid(65534) != 0) return 3;
                                     try {
                                         say(o, QStringLiteral("made ") + k.backup(target));
                                     } catch (const std::exception &e) {
                                         say(o, QString::fromUtf8(e.what()));
                                     }
                                     return 0;
                                 }).finish();
        EXPECT_EQ(told, QStringList{"made " + target});
        EXPECT_EQ(checkBookFile(target), "");
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter("-copy"), QStringList());
    }
}

// A restore onto a book in a folder this account may not write names the
// folder and leaves the book as it was, into the open book and onto its file.
TEST_F(BookCopyTest, ARestoreOntoABookInAFolderThisAccountCannotWriteNamesTheFolder)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs two accounts";
    const QString folder = dir() + "theirs/";
    QDir().mkpath(folder);
    execSql("insert into jxc_goods (g_sn,g_name) values ('G1','甲')");
    const QString from = dir() + "one.DAT";
    backupBook(db(), from);
    execSql("insert into jxc_goods (g_sn,g_name) values ('G2','乙')");
    const QString book = backupBook(db(), folder + "book.mdb");
    ASSERT_EQ(chmod(QFile::encodeName(dir()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(from).constData(), 0644), 0);
    ASSERT_EQ(chmod(QFile::encodeName(book).constData(), 0666), 0);
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);
    const QString told = QStringLiteral("本帐户没有文件夹“%1”的写入权限，帐套的数据不能保存。请检查该文件夹的写入权限！")
                             .arg(QDir::toNativeSeparators(QDir::cleanPath(folder)));
    const struct {
        const char *what;
        std::function<void()> restore;
    } cases[] = {
        {"the open book",
         [book, from] {
             Connection c(QStringLiteral("other account"));
             c.open(book, false);
             restoreBookInto(c, from);
         }},
        {"its file", [book, from] { restoreBookFile(book, from); }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        const QStringList said = Child([&](int o) {
                                     if (setgid(65534) != 0 || setuid(65534) != 0) return 3;
                                     try {
                                         k.restore();
                                         say(o, QStringLiteral("restored"));
                                     } catch (const std::exception &e) {
                                         say(o, QString::fromUtf8(e.what()));
                                     }
                                     return 0;
                                 }).finish();
        EXPECT_EQ(said, QStringList{told});
        EXPECT_EQ(countIn(book, "jxc_goods"), "2");
    }
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0755), 0);
}

TEST_F(BookCopyTest, RestoreOfTheSetInUseMakesASafetyCopyFirst)
{
    execSql("insert into jxc_goods (g_sn,g_name) values ('G1','甲')");
    backupBook(db(), dir() + "one.DAT");
    execSql("insert into jxc_goods (g_sn,g_name) values ('G2','乙')");
    const QString safety = restoreSetInUse(dir() + "one.DAT");
    // no settings: the default folder beside the program
    // named as a safety copy, never taken for the newest backup of the set
    EXPECT_EQ(safety, dir() + "数据备份/测试帐套(恢复之前)24_06_20_14_30_05.DAT");
    EXPECT_FALSE(isBackupFileName(QFileInfo(safety).fileName(), ztName));
    EXPECT_EQ(countIn(safety, "jxc_goods"), "2");
    EXPECT_EQ(queryScalar("select count(*) from jxc_goods"), "1");
    EXPECT_TRUE(db().isOpen());
    // the set's own file is refused at once, before any copy
    try {
        restoreSetInUse(db().path());
        ADD_FAILURE() << "restored";
    } catch (const BookCopyError &e) {
        EXPECT_EQ(e.reason(), kRestoreFromItself);
    }
    EXPECT_EQ(QDir(dir() + "数据备份").entryList({"*.DAT"}, QDir::Files).size(), 1);
    // a backup folder that cannot be made (a drive that is gone): the safety
    // copy goes beside the program and the restore still runs
    execSql("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (0,12,15,?,1)",
            {dir() + "one.DAT/gone"});
    setFixedNow(QDateTime(QDate(2024, 6, 20), QTime(14, 30, 6)));
    EXPECT_EQ(restoreSetInUse(dir() + "one.DAT"), dir() + "数据备份/测试帐套(恢复之前)24_06_20_14_30_06.DAT");
    EXPECT_EQ(queryScalar("select count(*) from jxc_goods"), "1");
}

TEST_F(BookCopyTest, RestoreIsRefusedWhileAnotherProcessHasTheSetOpen)
{
    backupBook(db(), dir() + "one.DAT");
    execSql("insert into jxc_goods (g_sn,g_name) values ('G2','乙')");
    const QByteArray before = hashOf(db().path());
    {
        OtherProcess other(db().path());
        ASSERT_TRUE(other.holding());
        try {
            restoreSetInUse(dir() + "one.DAT");
            ADD_FAILURE() << "restored";
        } catch (const BookCopyError &e) {
            EXPECT_EQ(e.reason(), kAccountSetInUseMessage);
        }
    }
    EXPECT_EQ(hashOf(db().path()), before);
    EXPECT_FALSE(QDir(dir() + "数据备份").exists());
}

// Two workstations sign in again and again and post every 20 ms throughout
// a restore and a settlement, each post a transaction of its own (as
// processes of their own that the restore's first look did not see). From
// the moment the work is asked until it is done nobody else writes the
// book: every post told saved is in the safety copy or the book after the
// work, every other one was refused with what runs.
TEST_F(BookCopyTest, NoPostToldSavedIsLostToARestoreOrSettlement)
{
    adminName = QStringLiteral("admin");
    execSql("create table posts (n integer)");
    backupBook(db(), dir() + "one.DAT");
    const QString book = db().path();
    struct Case {
        const char *what;
        std::function<QString()> work; // the safety copy, if any
        const char *told;
    } cases[] = {
        {"restore", [this] { return restoreSetInUse(dir() + "one.DAT", [](int) { QThread::msleep(40); }); },
         "正在从“"},
        {"settlement",
         [] {
             settleBooks("2024-01-31", [](const QString &) { QThread::msleep(40); });
             return QString();
         },
         "正在进行“年终结算”（结算日期 2024-01-31"},
    };
    int round = 0;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const QString stop = dir() + QStringLiteral("stop%1").arg(++round);
        auto poster = [book, stop](int base) {
            return [book, stop, base](int out) {
                for (int i = 1; !QFileInfo::exists(stop) && i < 1000;) {
                    Connection c(QStringLiteral("poster")); // signs in anew every five posts
                    c.open(book, false);
                    postFive(c, base, i, out);
                }
                return 0;
            };
        };
        Child a(poster(round * 100000)), b(poster(round * 100000 + 10000));
        QThread::msleep(150);
        const QString safety = k.work();
        QThread::msleep(150);
        writeFile(stop, "x");
        const QStringList lines = a.finish() + b.finish();
        QSet<int> kept = postsIn(book);
        if (!safety.isEmpty()) kept += postsIn(safety);
        int saved = 0, refused = 0;
        for (const QString &l : lines) {
            if (l.startsWith("saved ")) {
                ++saved;
                EXPECT_TRUE(kept.contains(l.mid(6).toInt())) << "lost: " << l.toStdString();
            } else {
                ++refused;
                EXPECT_TRUE(l.contains(QString::fromUtf8(k.told))) << l.toStdString();
            }
        }
        EXPECT_GT(saved, 10);
        EXPECT_GT(refused, 0);
        EXPECT_FALSE(QFile::exists(bookWorkNotePath(book)));
    }
}

// A book shared by computers signed in under different accounts. The use
// mark file beside it follows the book's permissions, so that a restore or
// settlement on one account's workstation sees the other account's and stops
// its writes: no post told saved is lost, every other one is refused with
// what runs. The mark file an earlier run of the working account left for
// itself alone takes the book's permissions when that account opens the
// book; a program of the other account that opens it before, in a folder
// where it cannot replace the file, is refused its sign-in and the work. The same with the mark file left for one account
// alone again, or deleted (it is empty, easily taken for junk), once the
// work holds the book while the workstations of both accounts sign in and
// post: a post the other account cannot mark is refused naming the file
// (and goes in once the working account's program has mended it); a
// workstation that makes the file anew is seen by nobody, so the restore,
// which knows its hold went with the file, replaces nothing.
TEST_F(BookCopyTest, AWorkOnOneAccountsWorkstationStopsAnotherAccountsWrites)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs two accounts";
    adminName = QStringLiteral("admin");
    execSql("create table posts (n integer)");
    backupBook(db(), dir() + "one.DAT");
    const QString book = db().path(), use = fileUseMarkPath(book);
    db().close();
    // a folder that keeps each account's files its own: a use file another
    // account left for itself alone cannot be replaced
    for (const QString &f : {dir(), QFileInfo(book).absolutePath() + "/"})
        ASSERT_EQ(chmod(QFile::encodeName(f).constData(), 01777), 0);
    ASSERT_EQ(chmod(QFile::encodeName(book).constData(), 0666), 0);
    ASSERT_EQ(chmod(QFile::encodeName(dir() + "one.DAT").constData(), 0644), 0);
    const auto as = [](uid_t uid) {
        if (setgid(uid) != 0 || setuid(uid) != 0) _exit(3);
    };
    const uid_t worker = 65534, other = 65533;
    const QString unmarked = unmarkedFileUseRefusal(book);
    // the work's steps, from the moment it holds the book
    const auto held = [this](int round) {
        const QString file = dir() + QStringLiteral("held%1").arg(round);
        return [file] {
            if (!QFileInfo::exists(file)) writeFile(file, "x");
            QThread::msleep(60);
        };
    };
    struct Work {
        const char *what;
        std::function<QString(const std::function<void()> &)> work; // the safety copy, if any
        const char *told;
    } works[] = {
        {"restore", [this](const std::function<void()> &step) { return restoreSetInUse(dir() + "one.DAT", [step](int) { step(); }); },
         "正在从“"},
        {"settlement",
         [](const std::function<void()> &step) {
             settleBooks("2024-01-31", [step](const QString &) { step(); });
             return QString();
         },
         "正在进行“年终结算”（结算日期 2024-01-31"},
    };
    enum Tamper { Untouched, LeftAlone, Deleted };
    int round = 0;
    for (const Tamper tamper : {Untouched, LeftAlone, Deleted})
        for (const Work &k : works) {
            SCOPED_TRACE(testing::Message() << k.what << " use file " << (tamper == Untouched ? "untouched" : tamper == LeftAlone ? "left 0600" : "deleted"));
            ++round;
            const QString stop = dir() + QStringLiteral("stop%1").arg(round);
            writeFile(use, "");
            ASSERT_EQ(chown(QFile::encodeName(use).constData(), worker, worker), 0);
            ASSERT_EQ(chmod(QFile::encodeName(use).constData(), 0600), 0);
            // the other account opens the book first: refused, as it cannot
            // mark its use, and refused the work, which it could not hold alone
            const QSet<int> before = postsIn(book);
            const QString markBefore = markOf(book);
            const QStringList early = Child([&](int out) {
                                          as(other);
                                          db().open(book, false);
                                          say(out, unmarkedBookUseRefusal(book));
                                          try {
                                              say(out, QStringLiteral("safety ") + k.work([] {}));
                                          } catch (const std::exception &e) {
                                              say(out, QString::fromUtf8(e.what()));
                                          }
                                          db().close();
                                          return 0;
                                      }).finish();
            ASSERT_EQ(early.size(), 2);
            EXPECT_EQ(early[0], unmarked);
            EXPECT_TRUE(early[1].contains(QDir::toNativeSeparators(use)) && early[1].contains("不能进行此操作"))
                << early[1].toStdString();
            EXPECT_EQ(postsIn(book), before);
            EXPECT_FALSE(QFileInfo::exists(bookWorkNotePath(book)));

            Child working([&](int out) {
                as(worker);
                umask(077); // an account that keeps what it makes to itself
                db().open(book, false);
                try {
                    say(out, QStringLiteral("safety ") + k.work(held(round)));
                } catch (const std::exception &e) {
                    say(out, QStringLiteral("failed ") + QString::fromUtf8(e.what()));
                }
                db().close();
                return 0;
            });
            const QString heldFile = dir() + QStringLiteral("held%1").arg(round);
            while (!QFileInfo::exists(heldFile)) QThread::msleep(2);
            EXPECT_EQ(QFileInfo(use).permissions() & 0x0666, QFileInfo(book).permissions() & 0x0666);
            if (tamper == LeftAlone) ASSERT_EQ(chmod(QFile::encodeName(use).constData(), 0600), 0);
            if (tamper == Deleted) ASSERT_TRUE(QFile::remove(use));
            // the workstations of both accounts sign in while the work runs
            // and again and again after it, posting every 20 ms (the working
            // account's a little later: its first open mends the file)
            auto poster = [&](uid_t uid, int base) {
                return [&, uid, base](int out) {
                    as(uid);
                    if (uid == worker) QThread::msleep(200);
                    for (int i = 1; !QFileInfo::exists(stop) && i < 1000;) {
                        Connection c(QStringLiteral("poster"));
                        c.open(book, false);
                        if (const QString r = runningBookWorkRefusal(book); !r.isEmpty()) say(out, QStringLiteral("sign-in ") + r);
                        else if (const QString n = unmarkedBookUseRefusal(book); !n.isEmpty()) say(out, QStringLiteral("sign-in ") + n);
                        postFive(c, base, i, out);
                    }
                    return 0;
                };
            };
            Child a(poster(other, round * 100000)), b(poster(other, round * 100000 + 10000)),
                c(poster(worker, round * 100000 + 20000));
            const QStringList done = working.finish();
            QThread::msleep(300);
            writeFile(stop, "x");
            const QStringList lines = a.finish() + b.finish() + c.finish();
            ASSERT_EQ(done.size(), 1);
            QString safety;
            if (tamper == Deleted) {
                // posts went into the book meanwhile: it is neither restored nor settled
                const bool restore = QByteArray(k.what) == "restore";
                EXPECT_TRUE(done[0].startsWith(QStringLiteral("failed %1帐套旁的使用标记文件“%2”在%3期间被删除或替换")
                                                   .arg(restore ? "数据恢复失败：" : "", QDir::toNativeSeparators(use),
                                                        restore ? "恢复" : "结算")) &&
                            done[0].contains(restore ? "帐套没有恢复" : "帐套没有结算"))
                    << done[0].toStdString();
                EXPECT_EQ(markOf(book), markBefore);
            } else {
                ASSERT_TRUE(done[0].startsWith("safety ")) << done[0].toStdString();
                safety = done[0].mid(7);
            }
            QSet<int> kept = postsIn(book);
            if (!safety.isEmpty()) kept += postsIn(safety);
            int saved = 0, refused = 0, signInsRefused = 0, unmarkedTold = 0;
            for (const QString &l : lines) {
                const QString why = l.section(' ', 1);
                if (l.startsWith("saved ")) {
                    ++saved;
                    EXPECT_TRUE(kept.contains(l.mid(6).toInt())) << "lost: " << l.toStdString();
                    continue;
                }
                ++(l.startsWith("sign-in ") ? signInsRefused : refused);
                if (why == unmarked) ++unmarkedTold;
                else EXPECT_TRUE(why.contains(QString::fromUtf8(k.told))) << l.toStdString();
                EXPECT_TRUE(l.startsWith("sign-in ") || l.startsWith("refused ")) << l.toStdString();
            }
            EXPECT_GT(saved, 10);
            if (tamper != Deleted) {
                EXPECT_GT(refused, 0);
                EXPECT_GT(signInsRefused, 0);
            }
            EXPECT_EQ(unmarkedTold > 0, tamper == LeftAlone);
        }
    db().open(book, false);
}

// Whatever sits where the use mark file goes beside a book, a restore on
// one account's workstation loses no post the workstations of two accounts
// were told saved. Anything but a regular file of its own (a link into a
// missing folder or to nowhere, a link or hard link to the book itself, a
// folder, a named pipe, a socket) marks nobody and hangs nobody: every
// sign-in and write, and the restore, are refused naming it, in the words
// for a use file this account cannot open.
// A use file an older release left for another account alone is replaced
// by a usable one where the account may write the folder: the workstations
// write, and see one another.
TEST_F(BookCopyTest, WhatIsNotAUseFileOfItsOwnMarksNobodyAndNoPostToldSavedIsLost)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs two accounts";
    adminName = QStringLiteral("admin");
    execSql("create table posts (n integer)");
    backupBook(db(), dir() + "one.DAT");
    const QString book = db().path(), use = fileUseMarkPath(book), folder = QFileInfo(book).absolutePath();
    db().close();
    for (const QString &f : {dir(), folder + "/"}) ASSERT_EQ(chmod(QFile::encodeName(f).constData(), 0777), 0);
    ASSERT_EQ(chmod(QFile::encodeName(book).constData(), 0666), 0);
    ASSERT_EQ(chmod(QFile::encodeName(dir() + "one.DAT").constData(), 0644), 0);
    const auto as = [](uid_t uid) {
        if (setgid(uid) != 0 || setuid(uid) != 0) _exit(3);
    };
    const uid_t worker = 65534, other = 65533, former = 65532;
    const QByteArray u = QFile::encodeName(use), b = QFile::encodeName(book);
    const struct {
        const char *what;
        std::function<bool()> make;
        bool usable;
    } cases[] = {
        {"a link into a missing folder", [&] { return symlink(QFile::encodeName(dir() + "gone/jxc-use").constData(), u) == 0; }, false},
        {"a relative link to nowhere", [&] { return symlink("nowhere/jxc-use", u) == 0; }, false},
        {"a link to the book", [&] { return symlink(b.constData(), u) == 0; }, false},
        {"a hard link to the book", [&] { return link(b.constData(), u) == 0; }, false},
        {"a folder", [&] { return mkdir(u, 0777) == 0; }, false},
        {"a named pipe", [&] { return mkfifo(u, 0666) == 0; }, false},
        {"a socket", [&] { return makeSocketFile(use); }, false},
        {"an older release's file, another account's alone",
         [&] {
             const int fd = ::open(u, O_CREAT | O_WRONLY, 0600);
             return fd >= 0 && ::close(fd) == 0 && chown(u, former, former) == 0;
         },
         true},
    };
    int round = 0;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        ++round;
        if (QFileInfo(use).isDir() && !QFileInfo(use).isSymLink()) ASSERT_TRUE(QDir().rmdir(use));
        else ASSERT_TRUE(::unlink(u) == 0 || errno == ENOENT);
        ASSERT_TRUE(k.make());
        // told as what stands there
        const QString unusable = unmarkedFileUseRefusal(book);
        const QString stop = dir() + QStringLiteral("stop%1").arg(round);
        // the workstations of both accounts sign in again and again and
        // post every 20 ms; one of them asks whether another is in use
        auto poster = [&](uid_t uid, int base) {
            return [&, uid, base](int out) {
                as(uid);
                for (int i = 1; !QFileInfo::exists(stop) && i < 1000;) {
                    Connection c(QStringLiteral("poster"));
                    try {
                        c.open(book, false);
                    } catch (const SqlError &e) {
                        say(out, QStringLiteral("open ") + e.message());
                        QThread::msleep(20);
                        continue;
                    }
                    if (const QString n = unmarkedBookUseRefusal(book); !n.isEmpty()) say(out, QStringLiteral("sign-in ") + n);
                    postFive(c, base, i, out);
                }
                return 0;
            };
        };
        // bounded: a program that hangs on the use file is killed and said "hung"
        BoundedChild a(poster(other, round * 100000)), w(poster(worker, round * 100000 + 10000));
        QThread::msleep(150);
        const QStringList restored = BoundedChild([&](int out) {
                                         as(worker);
                                         db().open(book, false);
                                         say(out, QStringLiteral("in use %1").arg(fileUsedByOtherProcess(book)));
                                         try {
                                             say(out, QStringLiteral("safety ") + restoreSetInUse(dir() + "one.DAT", [](int) { QThread::msleep(40); }));
                                         } catch (const std::exception &e) {
                                             say(out, QStringLiteral("failed ") + QString::fromUtf8(e.what()));
                                         }
                                         db().close();
                                     }).finish(20000);
        QThread::msleep(150);
        writeFile(stop, "x");
        const QStringList lines = a.finish(20000) + w.finish(20000);
        ASSERT_EQ(restored.size(), 2) << restored.join('|').toStdString();
        QSet<int> kept = postsIn(book);
        if (restored[1].startsWith("safety ")) kept += postsIn(restored[1].mid(7));
        int saved = 0, lost = 0, toldUnusable = 0, otherwise = 0;
        for (const QString &l : lines) {
            if (l.startsWith("saved ")) {
                ++saved;
                if (!kept.contains(l.mid(6).toInt())) ++lost;
            } else if (l.section(' ', 1) == unusable) {
                ++toldUnusable;
            } else {
                ++otherwise;
            }
        }
        std::cout << k.what << ": restore " << restored.join('|').toStdString() << "; " << saved << " saved, " << lost
                  << " lost, " << toldUnusable << " told unusable, " << otherwise << " else" << std::endl;
        EXPECT_EQ(lost, 0);
        if (k.usable) {
            // replaced by a file of the book's permissions, which every program marks
            EXPECT_GT(saved, 10);
            EXPECT_EQ(toldUnusable, 0);
            struct stat st = {};
            ASSERT_EQ(lstat(u, &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode) && (st.st_mode & 0666) == 0666) << st.st_mode;
        } else {
            EXPECT_EQ(saved, 0);
            EXPECT_GT(toldUnusable, 10);
            EXPECT_EQ(otherwise, 0) << lines.join('\n').toStdString();
            EXPECT_TRUE(restored[1].startsWith("failed ") && restored[1].contains(QDir::toNativeSeparators(use)) &&
                        restored[1].contains("无法使用"))
                << restored[1].toStdString();
            EXPECT_TRUE(unusable.contains(QDir::toNativeSeparators(use)));
        }
    }
    ::unlink(u);
    db().open(book, false);
}

// While a settlement runs, a workstation that signs in is refused with what
// runs and since when, takes no note for a killed one's, and cannot write.
TEST_F(BookCopyTest, ASettlementHoldsTheBookAndItsNoteUntilItIsDone)
{
    adminName = QStringLiteral("admin");
    const QString book = db().path(), go = dir() + "go";
    // started before the settlement, as a process of its own: it looks once
    // the settlement runs
    Child other([book, go](int out) {
        while (!QFile::exists(go)) QThread::msleep(2);
        say(out, QStringLiteral("sign-in ") + runningBookWorkRefusal(book));
        say(out, QStringLiteral("notice ") + takeUnfinishedBookWorkNotice(book, [] { return QString(); }));
        say(out, QFile::exists(bookWorkNotePath(book)) ? "note" : "no note");
        Connection c(QStringLiteral("ws"));
        c.setBusyTimeout(500);
        c.open(book, false);
        try {
            c.exec(QStringLiteral("insert into jxc_goods (g_sn,g_name) values ('W1','丙')"));
            say(out, "written");
        } catch (const SqlError &e) {
            say(out, QStringLiteral("refused ") + e.message());
        }
        return 0;
    });
    QStringList lines;
    settleBooks("2024-01-31", [&](const QString &) {
        if (!lines.isEmpty()) return;
        writeFile(go, "x");
        lines = other.finish();
    });
    ASSERT_EQ(lines.size(), 4) << lines.join('|').toStdString();
    EXPECT_TRUE(lines[0].contains("年终结算") && lines[0].contains("2024-01-31")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "notice ");
    EXPECT_EQ(lines[2], "note");
    EXPECT_TRUE(lines[3].startsWith("refused ") && lines[3].contains("年终结算")) << lines[3].toStdString();
    EXPECT_FALSE(QFile::exists(bookWorkNotePath(book)));
    EXPECT_EQ(queryScalar("select count(*) from jxc_goods where g_sn='W1'"), "0");
    // done: the book is everybody's again
    EXPECT_EQ(runningBookWorkRefusal(book), "");
    EXPECT_EQ(Child([book](int out) {
                  Connection c(QStringLiteral("ws"));
                  c.open(book, false);
                  c.exec(QStringLiteral("insert into jxc_goods (g_sn,g_name) values ('W2','丁')"));
                  say(out, "written");
                  return 0;
              }).finish(),
              QStringList{"written"});
}

// The settlement window holds the book from its backup on and settles
// under that hold: a workstation that opened the book meanwhile (its sign-in
// refused, every write refused) does not fail the settlement the window
// already holds the book for. A first hold is still refused while another
// workstation has the book open.
TEST_F(BookCopyTest, ASettlementUnderTheWindowsHoldIsNotRefusedForAWorkstationThatOpenedLater)
{
    adminName = QStringLiteral("admin");
    const QString book = db().path();
    std::optional<OtherProcess> other;
    {
        const SoleBookWork window(book, BookWork::Settlement, QStringLiteral("2024-01-31"));
        other.emplace(book);
        ASSERT_TRUE(other->holding());
        try {
            settleBooks("2024-01-31");
        } catch (const SqlError &e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        EXPECT_NE(queryScalar(QLatin1String(kBookWorkMarkSql)), ""); // its commit carries its mark
    }
    try {
        settleBooks("2024-01-31");
        ADD_FAILURE() << "settled while another workstation has the book open";
    } catch (const SqlError &e) {
        EXPECT_EQ(e.message(), kAccountSetInUseMessage);
    }
    other.reset();
    EXPECT_FALSE(QFile::exists(bookWorkNotePath(book)));
}

// The settlement as its window runs it, whose hold went with the use mark
// file before its backup (deleted while the window held the book): another
// workstation started after that posts, told saved, seen by nobody; the
// settlement is refused in its words before its backup, and the book is not
// settled. While the hold stands the backup holds every post and the book
// is settled.
TEST_F(BookCopyTest, ASettlementWhoseHoldWentBeforeItsBackupIsRefused)
{
    adminName = QStringLiteral("admin");
    execSql("create table posts (n integer)");
    const QString book = db().path(), use = fileUseMarkPath(book);
    const auto posts = [book](int base) {
        return Child([book, base](int out) {
                   Connection c(QStringLiteral("ws"));
                   c.open(book, false);
                   int i = 1;
                   postFive(c, base, i, out);
                   return 0;
               })
            .finish();
    };
    const auto settlementBackups = [this] { return QDir(exeDir()).entryList({"*(数据结算)*"}, QDir::Files); };
    {
        const SoleBookWork window(book, BookWork::Settlement, QStringLiteral("2024-01-31"));
        ASSERT_TRUE(QFile::remove(use));
        EXPECT_EQ(posts(100).filter("saved ").size(), 5);
        bool backedUp = false;
        try {
            settleBooksAfterBackup("2024-01-31", [&](const QString &) { backedUp = true; });
            ADD_FAILURE() << "settled";
        } catch (const SqlError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("帐套旁的使用标记文件“%1”在结算期间被删除或替换，其他工作站可能已经保存了数据，"
                                                  "帐套没有结算，请重新结算！")
                                       .arg(QDir::toNativeSeparators(use)));
        }
        EXPECT_FALSE(backedUp);
    }
    EXPECT_EQ(settlementBackups(), QStringList());
    EXPECT_EQ(queryScalar(QLatin1String(kBookWorkMarkSql)), "");
    EXPECT_EQ(postsIn(book).size(), 5);

    EXPECT_EQ(posts(200).filter("saved ").size(), 5);
    QString backup;
    settleBooksAfterBackup("2024-01-31", [&](const QString &file) { backup = file; });
    EXPECT_EQ(settlementBackups(), QStringList{QFileInfo(backup).fileName()});
    EXPECT_EQ(postsIn(backup).size(), 10);
    EXPECT_NE(queryScalar(QLatin1String(kBookWorkMarkSql)), "");
}

// Backups of one book into one folder, started in the same second or in
// different ones, some killed part-way: each one told done has a whole book
// of its own, none is told another's file or fails for another, and the
// next backup clears what the killed ones left.
TEST_F(BookCopyTest, BackupsIntoOneFolderAtOnceEachWriteAFileOfTheirOwn)
{
    execSql("create table filler (b blob)");
    for (int i = 0; i < 10; ++i) execSql("insert into filler values (randomblob(1000000))");
    const QString book = db().path(), folder = dir() + "shared/";
    struct Case {
        int backups;
        const char *killed; // which of them
        bool sameSecond;
    } cases[] = {{2, "", true}, {3, "1", true}, {4, "02", true}, {4, "1", false}};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.backups << " killed " << k.killed << (k.sameSecond ? " same" : " apart"));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        std::vector<std::unique_ptr<Child>> kids;
        for (int i = 0; i < k.backups; ++i) {
            const bool kill = QByteArray(k.killed).contains(char('0' + i));
            const QString target =
                folder + backupFileName(ztName, QDateTime(QDate(2024, 6, 20), QTime(14, 30, k.sameSecond ? 5 : 5 + i / 2)));
            kids.push_back(std::make_unique<Child>([book, target, kill](int out) {
                int steps = 0;
                try {
                    say(out, QStringLiteral("made ") + backupBookFile(book, target, [&](int) {
                                 if (kill && ++steps == 2) ::kill(getpid(), SIGKILL);
                                 QThread::msleep(30);
                             }));
                } catch (const BookCopyError &e) {
                    say(out, QStringLiteral("failed ") + e.reason());
                }
                return 0;
            }));
        }
        QStringList made;
        for (auto &c : kids)
            for (const QString &l : c->finish()) {
                if (l.startsWith("made ")) made << l.mid(5);
                else ADD_FAILURE() << l.toStdString();
            }
        EXPECT_EQ(made.size(), k.backups - int(strlen(k.killed)));
        EXPECT_EQ(QSet<QString>(made.begin(), made.end()).size(), made.size());
        for (const QString &f : made) {
            EXPECT_EQ(checkBookFile(f), "") << f.toStdString();
            EXPECT_EQ(countIn(f, "filler"), "10");
        }
        const QString next =
            backupBook(db(), folder + backupFileName(ztName, QDateTime(QDate(2024, 6, 20), QTime(15, 0, 0))));
        EXPECT_EQ(QDir(folder).entryList({"*.part"}, QDir::Files), QStringList());
        EXPECT_EQ(QDir(folder).entryList({"*.DAT"}, QDir::Files).size(), made.size() + 1);
        EXPECT_EQ(filesIn(dataDir()).filter("-copy"), QStringList());
    }
}

// A book on a disk without room for a copy of itself: the backup copies it
// straight to its folder elsewhere and another workstation's posts meanwhile
// all go in; a backup folder on that disk, and a restore that would copy
// the backup beside the book, are refused before anything is written,
// naming the folder. (A small disk of its own needs root: skipped where it
// cannot be mounted.)
TEST_F(BookCopyTest, ABookDiskWithoutRoomForACopyBesideItFailsNoOtherWriteAndRefusesARestore)
{
    const QString small = dir() + "small/";
    const SmallDisk disk(small, "size=16m");
    if (!disk.mounted()) GTEST_SKIP() << "no small disk can be mounted here";
    const QString bookPath = backupBook(db(), small + "book.mdb");
    Connection c(QStringLiteral("small book"));
    c.open(bookPath, false);
    c.exec("create table posts (n integer)");
    c.exec("create table filler (b blob)");
    for (int i = 0; i < 10; ++i) c.exec("insert into filler values (randomblob(1000000))");
    Poster other(bookPath, 20);
    QString error;
    try {
        const QString made = backupBook(c, dir() + "elsewhere.DAT", [](int) { QThread::msleep(100); });
        EXPECT_EQ(checkBookFile(made), "");
    } catch (const BookCopyError &e) {
        error = e.reason();
    }
    EXPECT_EQ(error, "");
    try {
        backupBook(c, small + backupFileName(ztName, sysNow()));
        ADD_FAILURE() << "written on a full disk";
    } catch (const BookCopyError &e) {
        EXPECT_TRUE(e.reason().contains(QDir::toNativeSeparators(QFileInfo(small).absolutePath())) &&
                    e.reason().contains("空间不足"))
            << e.reason().toStdString();
    }
    other.stop();
    EXPECT_EQ(other.failed.load(), 0);
    EXPECT_EQ(filesIn(small), QStringList({"book.mdb", "book.mdb-use"}));
    // A restore's copy beside the book (and the book's journal as it is
    // written) is asked room for as a backup's is: refused before anything
    // is written, naming the folder, into the open book and onto a file
    // it would replace whole.
    const QByteArray before = hashOf(bookPath);
    const QString whole = small + "whole.mdb";
    writeFile(whole, "damaged");
    const struct {
        const char *what;
        std::function<void()> restore;
    } restores[] = {
        {"into the open book", [&] { restoreBookInto(c, dir() + "elsewhere.DAT"); }},
        {"replacing a file whole", [&] { restoreBookFile(whole, dir() + "elsewhere.DAT"); }},
    };
    for (const auto &r : restores) {
        SCOPED_TRACE(r.what);
        try {
            r.restore();
            ADD_FAILURE() << "restored on a full disk";
        } catch (const BookCopyError &e) {
            EXPECT_TRUE(e.reason().startsWith(QStringLiteral("文件夹“%1”所在磁盘空间不足：需要 ")
                                                  .arg(QDir::toNativeSeparators(QFileInfo(small).absolutePath()))))
                << e.reason().toStdString();
        }
    }
    EXPECT_EQ(hashOf(bookPath), before);
    EXPECT_EQ(readFile(whole), "damaged");
    EXPECT_EQ(filesIn(small), QStringList({"book.mdb", "book.mdb-use", "whole.mdb"}));
    c.close();
}

// Room enough at the restore's check, but another program fills the disk
// while the restore writes the book: the restore is told failed and the
// book as it was, and it is (the write undone and checked before the words
// are told): neither a journal nor a copy is left beside the book that a
// user could delete to keep half a restore, into the open book or onto its
// file.
TEST_F(BookCopyTest, ARestoreThatRunsOutOfRoomWritingTheBookLeavesItAsItWas)
{
    const QString small = dir() + "small/";
    const SmallDisk disk(small, "size=40m");
    if (!disk.mounted()) GTEST_SKIP() << "no small disk can be mounted here";
    execSql("create table filler (b blob)");
    for (int i = 0; i < 6; ++i) execSql("insert into filler values (randomblob(1000000))");
    backupBook(db(), dir() + "book.DAT");
    for (int i = 0; i < 6; ++i) execSql("insert into filler values (randomblob(1000000))");
    backupBook(db(), dir() + "bigger.DAT");
    const QString book = small + "book.mdb", filler = small + "other program";
    std::optional<Connection> open;
    const struct {
        const char *what;
        std::function<void(const CopyProgress &)> restore;
    } cases[] = {
        {"into the open book", [&](const CopyProgress &p) { restoreBookInto(*open, dir() + "bigger.DAT", p); }},
        {"onto its file", [&](const CopyProgress &p) { restoreBookFile(book, dir() + "bigger.DAT", p); }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        for (const QString &f : QDir(small).entryList(QDir::Files | QDir::Hidden)) QFile::remove(small + f);
        ASSERT_TRUE(QFile::copy(dir() + "book.DAT", book));
        const QByteArray before = hashOf(book);
        const qint64 bookBytes = QFileInfo(book).size();
        if (QByteArray(k.what) == "into the open book") {
            open.emplace(QStringLiteral("small book"));
            open->open(book, false);
            // as a book larger than the program's cache: pages go to the file as they are copied
            open->exec(QStringLiteral("pragma cache_size=-1000"));
        }
        bool filled = false;
        QString told;
        try {
            // the journal of the book's pages fits, the restored book's growth not
            k.restore([&](int p) {
                if (p > 50 && !filled) {
                    filled = true;
                    fillDisk(filler, bookBytes + (512 << 10));
                }
            });
            ADD_FAILURE() << "restored on a full disk";
        } catch (const BookCopyError &e) {
            told = e.reason();
        }
        EXPECT_TRUE(filled);
        EXPECT_EQ(told, QStringLiteral("文件夹“%1”所在磁盘空间不足，帐套数据仍是恢复之前的数据，没有改变。请清理磁盘后再试！")
                            .arg(QDir::toNativeSeparators(QFileInfo(small).absolutePath())));
        // as the user finds it, the disk still full
        EXPECT_EQ(QDir(small).entryList(QDir::Files | QDir::Hidden).filter("book.mdb-"),
                  open ? QStringList{"book.mdb-use"} : QStringList())
            << QFileInfo(book + "-journal").size() << " bytes of journal";
        EXPECT_EQ(hashOf(book), before);
        if (open) {
            EXPECT_EQ(open->scalar("select count(*) from filler"), "6");
            open.reset();
        }
        QFile::remove(filler);
        EXPECT_EQ(checkBookFile(book), "");
        EXPECT_EQ(countIn(book, "filler"), "6");
    }
}

// A settlement on a book whose disk fills: without room for its journal
// (and its backup, where that shares the disk) it is refused before
// anything is written, naming the folder; filled by another program while
// it rewrites the ledgers, it is told failed only once the book is as it
// was, in the system's words. Either way the book is byte for byte as it
// was, with neither journal, backup nor note beside it that a user could
// delete or mistake.
TEST_F(BookCopyTest, ASettlementThatRunsOutOfRoomLeavesTheBookAsItWas)
{
    adminName = QStringLiteral("admin");
    const QString small = dir() + "small/";
    const SmallDisk disk(small, "size=100m");
    if (!disk.mounted()) GTEST_SKIP() << "no small disk can be mounted here";
    // a stock ledger and invoices of about 12 MB each up to the cut-off,
    // most of the book: a settlement rewrites nearly all of it
    execSql("with recursive n(i) as (select 1 union all select i+1 from n where i<12000) "
            "insert into jxc_goodslist (g_sn,ck_sn,gl_kdrq,gl_sl,gl_kc,gl_pjjj,gl_kczje,gl_flag,gl_djh,ghs_name,gl_note) "
            "select 'G'||(i%50),'100001','2023-06-01 10:00:00',1,i,5,5*i,'cj','D'||i,'供货商',hex(randomblob(450)) from n");
    execSql("with recursive n(i) as (select 1 union all select i+1 from n where i<12000) "
            "insert into jxc_fpdjb (fp_type,fp_ghskh,fp_rq,fp_qcje,fp_yfje,fp_kpje,fp_ljje,fp_check,gl_djh,fp_note) "
            "select 'kh','C'||(i%50),'2023-06-01',0,10,0,10*i,1,'X'||i,hex(randomblob(450)) from n");
    const QString home = db().path(), homeExe = exeDir();
    db().close();
    const QString book = small + "book.mdb", filler = small + "other program";
    const QString folder = QDir::toNativeSeparators(QFileInfo(small).absolutePath());
    const QString noRoom = QStringLiteral("文件夹“%1”所在磁盘空间不足：需要 ").arg(folder);
    const QString undone =
        QStringLiteral("文件夹“%1”所在磁盘空间不足，帐套数据仍是结算之前的数据，没有改变。请清理磁盘后再试！").arg(folder);
    // what a backup beside the book leaves the other workstations
    static constexpr qint64 kKept = qint64(16) << 20;
    const struct {
        const char *what;
        bool withBackup;
        qint64 (*left)(qint64 book); // the room another program leaves before the start
        const char *at;              // else the stage at which it fills the disk
        QString told;
    } cases[] = {
        {"no room for the journal", false, [](qint64 b) { return b / 2; }, nullptr, noRoom},
        // the backup's own check passes
        {"room for the backup, not for the journal besides", true, [](qint64 b) { return b + kKept + (2 << 20); },
         nullptr, noRoom},
        {"filled at the stock ledger", false, nullptr, "结转库存台帐", undone},
        {"filled at the invoices", false, nullptr, "结转发票", undone},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        for (const QString &f : QDir(small).entryList(QDir::Files | QDir::Hidden)) QFile::remove(small + f);
        ASSERT_TRUE(QFile::copy(home, book));
        const QByteArray before = hashOf(book);
        const qint64 bookBytes = QFileInfo(book).size();
        db().open(book, false);
        // as a book larger than the program's cache: pages go to the file before the commit
        db().exec(QStringLiteral("pragma cache_size=-1000"));
        setExeDir(k.withBackup ? small : homeExe);
        if (k.left) fillDisk(filler, k.left(bookBytes));
        bool filled = false;
        QString told;
        try {
            const auto stage = [&](const QString &s) {
                if (k.at && s == QString::fromUtf8(k.at)) {
                    filled = true;
                    fillDisk(filler, 512 << 10);
                }
            };
            if (k.withBackup)
                settleBooksAfterBackup("2024-01-31", {}, stage);
            else
                settleBooks("2024-01-31", stage);
            ADD_FAILURE() << "settled on a full disk";
        } catch (const SqlError &e) {
            told = e.message();
        } catch (const Refusal &e) {
            told = e.text();
        } catch (const BookCopyError &e) {
            told = e.reason();
        }
        EXPECT_EQ(filled, k.at != nullptr);
        if (k.at)
            EXPECT_EQ(told, k.told);
        else
            EXPECT_TRUE(told.startsWith(k.told)) << told.toStdString();
        // as the user finds it, the disk still full
        EXPECT_EQ(QDir(small).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  QStringList({"book.mdb", "book.mdb-use", "other program"}))
            << QFileInfo(book + "-journal").size() << " bytes of journal";
        EXPECT_EQ(hashOf(book), before);
        db().close();
        QFile::remove(filler);
        EXPECT_EQ(checkBookFile(book), "");
        EXPECT_EQ(countIn(book, "jxc_nj"), "0");
        EXPECT_EQ(countIn(book, "jxc_goodslist"), "12000");
    }
    setExeDir(homeExe);
    db().open(home, false);
}

TEST_F(BookCopyTest, BackupNamesAndTheirPattern)
{
    EXPECT_EQ(backupFileName("甲", QDateTime(QDate(2009, 1, 2), QTime(3, 4, 5))), "甲09_01_02_03_04_05.DAT");
    struct Case {
        const char *name;
        bool ours;
    } cases[] = {{"测试帐套24_06_20_14_30_05.DAT", true},
                 {"测试帐套24_06_20_14_30_05.dat", true},
                 {"测试帐套24_06_20_14_30_05(2).DAT", true},
                 {"测试帐套(恢复之前)24_06_20_14_30_05.DAT", false},
                 {"其他24_06_20_14_30_05.DAT", false},
                 {"测试帐套.DAT", false},
                 {"测试帐套24_06_20_14_30.DAT", false},
                 {"测试帐套24_06_20_14_30_05.DAT.part", false},
                 {"notes.DAT", false}};
    for (const Case &c : cases) EXPECT_EQ(isBackupFileName(QString::fromUtf8(c.name), ztName), c.ours) << c.name;
    EXPECT_EQ(withTrailingSlash("/a/b"), "/a/b/");
    EXPECT_EQ(withTrailingSlash("/a/b/"), "/a/b/");
}

TEST_F(BookCopyTest, PruningKeepsFifteenDaysForeignFilesAndTheNewest)
{
    const QString f = dir() + "bk/";
    QDir().mkpath(f);
    aged(f + "测试帐套24_06_05_10_00_00.DAT", 14, 20); // 14 days 20 hours: stays
    aged(f + "测试帐套24_06_04_10_00_00.DAT", 15, 0);  // exactly 15 days: stays
    aged(f + "测试帐套24_06_03_10_00_00.DAT", 16, 0);  // deleted
    aged(f + "notes.DAT", 40);                         // not a backup of ours
    aged(f + "其他24_01_01_10_00_00.DAT", 40);         // another set's
    EXPECT_EQ(pruneBackupFiles(f, 0, ztName), 0);
    EXPECT_EQ(filesIn(f).size(), 5);
    EXPECT_EQ(pruneBackupFiles(f, 15, ztName), 1);
    EXPECT_FALSE(QFile::exists(f + "测试帐套24_06_03_10_00_00.DAT"));
    EXPECT_EQ(filesIn(f).size(), 4);
    // the newest backup stays however old it is
    QDir(f).removeRecursively();
    QDir().mkpath(f);
    aged(f + "测试帐套24_01_01_10_00_00.DAT", 60);
    aged(f + "测试帐套24_01_02_10_00_00.DAT", 59);
    EXPECT_EQ(pruneBackupFiles(f, 5, ztName), 1);
    EXPECT_EQ(filesIn(f), QStringList{"测试帐套24_01_02_10_00_00.DAT"});
}

TEST_F(BookCopyTest, FirstExitWritesTheDefaultsAndBacksUp)
{
    const BackupRun run = backupDatabase();
    EXPECT_TRUE(run.made) << run.error.toStdString();
    EXPECT_EQ(rowsText(openSelect("select back_auto,back_sj,back_days,back_path,back_exit from "
                                  "jxc_backup")),
              "False|12|15|" + dir() + "数据备份/|True");
    EXPECT_EQ(filesIn(dir() + "数据备份"), QStringList{"测试帐套24_06_20_14_30_05.DAT"});
    EXPECT_EQ(backExit, "1");
}

TEST_F(BookCopyTest, FirstExitFromABuildFolderWritesNothing)
{
    for (const char *folder : {"Release", "x/DEBUG", "zzInstall"}) {
        setExeDir(dir() + folder);
        const BackupRun run = backupDatabase();
        EXPECT_FALSE(run.made);
        EXPECT_EQ(queryScalar("select count(*) from jxc_backup"), "0") << folder;
        EXPECT_FALSE(QDir(exeDir() + "数据备份").exists());
    }
}

TEST_F(BookCopyTest, BothBackupsOffStaysOff)
{
    execSql("insert into jxc_backup "
            "(back_auto,back_sj,back_days,back_path,back_exit) values (0,3,7,?,0)",
            {dir()});
    const BackupRun run = backupDatabase();
    EXPECT_FALSE(run.made);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(rowsText(openSelect("select back_auto,back_sj,back_days,back_exit from jxc_backup")), "False|3|7|False");
    EXPECT_TRUE(QDir(dir()).entryList({"*.DAT"}).isEmpty());
}

TEST_F(BookCopyTest, AFailedBackupIsReportedAndPrunesNothing)
{
    const QString f = dir() + "bk/";
    QDir().mkpath(f);
    aged(f + "测试帐套24_01_01_10_00_00.DAT", 60);
    aged(f + "测试帐套24_01_02_10_00_00.DAT", 59);
    // the path names a file where the folder should be: the copy fails
    execSql("insert into jxc_backup "
            "(back_auto,back_sj,back_days,back_path,back_exit) values (1,3,5,?,1)",
            {f + "测试帐套24_01_01_10_00_00.DAT"});
    BackupRun run = backupDatabase();
    EXPECT_FALSE(run.made);
    EXPECT_FALSE(run.error.isEmpty());
    EXPECT_EQ(filesIn(f).size(), 2);
    // the folder given without its slash: the backup lands inside, then the old
    // ones go
    execSql("update jxc_backup set back_path=?", {dir() + "bk"});
    run = backupDatabase();
    EXPECT_TRUE(run.made) << run.error.toStdString();
    EXPECT_EQ(filesIn(f), QStringList{"测试帐套24_06_20_14_30_05.DAT"});
}

TEST_F(BookCopyTest, SettingsAreSavedInPlaceWithAnyPathLength)
{
    BackupSettings s;
    s.autoOn = true;
    s.hours = 2;
    s.days = 10;
    s.path = "  " + dir() + QString(200, 'p') + "  ";
    s.onExit = false;
    saveBackupSettings(s);
    const QString id = queryScalar("select id from jxc_backup");
    s.onExit = true;
    saveBackupSettings(s);
    BackupSettings r;
    ASSERT_TRUE(readBackupSettings(r));
    EXPECT_EQ(queryScalar("select id from jxc_backup"), id);
    EXPECT_EQ(queryScalar("select count(*) from jxc_backup"), "1");
    EXPECT_EQ(r.path, dir() + QString(200, 'p'));
    EXPECT_TRUE(r.autoOn && r.onExit);
    EXPECT_EQ(r.hours, 2);
    EXPECT_EQ(r.days, 10);
    EXPECT_EQ(backAuto, "1");
    EXPECT_EQ(backExit, "1");
}
