// The gathered rollback journal: what SQLite reads back from it (a rollback
// after pages were written early, a crash mid-transaction) is what it wrote,
// and a commit leaves one complete file.
#include "base/journal_buffer.h"
#include "base/sql_conn.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class JournalBufferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vfsName = installJournalBuffer();
        ASSERT_TRUE(m_dir.isValid());
        path = QFile::encodeName(m_dir.filePath(QStringLiteral("book.mdb")));
    }
    void TearDown() override { close(); }

    void open(const QByteArray &file)
    {
        close();
        ASSERT_EQ(sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfsName), SQLITE_OK);
        exec("pragma journal_mode=delete; pragma synchronous=full");
    }
    void close()
    {
        if (db) sqlite3_close(db);
        db = nullptr;
    }
    void exec(const char *sql)
    {
        char *err = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (err ? err : "");
        sqlite3_free(err);
    }
    QByteArray scalar(const char *sql)
    {
        sqlite3_stmt *st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sql;
        QByteArray out;
        if (st && sqlite3_step(st) == SQLITE_ROW)
            out = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
        sqlite3_finalize(st);
        return out;
    }
    QByteArray fileBytes(const QByteArray &file)
    {
        QFile f(QFile::decodeName(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A ledger of some megabytes: far more journal than one gathered piece.
    void makeBook()
    {
        open(path);
        exec("create table t (id integer primary key, k text, v real, pad text); create index ix_t_k on t (k)");
        exec("begin; with recursive n(i) as (select 1 union all select i+1 from n where i<20000) "
             "insert into t (k,v,pad) select 'k'||(i%97),i*0.5,hex(randomblob(90)) from n; commit");
    }
    // Every row and page of the ledger changed, with a page cache so small
    // that changed pages reach the database file before the transaction ends.
    void changeEverything()
    {
        exec("pragma cache_size=20; begin; update t set v=v+1,pad=pad||'x'; "
             "insert into t (k,v,pad) select k,v,pad from t where id<=3000; delete from t where id%7=0");
    }
    static constexpr const char *kSum = "select count(*)||'/'||sum(v)||'/'||sum(length(pad)) from t";

    QTemporaryDir m_dir;
    QByteArray path;
    sqlite3 *db = nullptr;
    const char *vfsName = nullptr;
};

// Only connections that name the layer use it: the program's own book
// connections do, any other connection of the process keeps plain SQLite.
TEST_F(JournalBufferTest, ServesTheProgramsConnectionsOnly)
{
    ASSERT_NE(sqlite3_vfs_find(nullptr), nullptr);
    EXPECT_STRNE(sqlite3_vfs_find(nullptr)->zName, vfsName);
    ASSERT_NE(sqlite3_vfs_find(vfsName), nullptr);
    Connection conn(QStringLiteral("journalTest"));
    conn.open(QFile::decodeName(path), true);
    char *name = nullptr;
    ASSERT_EQ(sqlite3_file_control(conn.handle(), "main", SQLITE_FCNTL_VFSNAME, &name), SQLITE_OK);
    EXPECT_TRUE(QByteArray(name).startsWith(QByteArray(vfsName) + '/')) << name;
    sqlite3_free(name);
    EXPECT_EQ(conn.select(QStringLiteral("pragma synchronous")).text(0, 0), "2");
}

// The layer's own contract on a journal file: appends may wait in memory, but
// a sync, read, size, rewrite or close sees every write in the order made.
TEST_F(JournalBufferTest, JournalWritesReachTheFileInOrderAtSyncReadSizeAndClose)
{
    sqlite3_vfs *vfs = sqlite3_vfs_find(vfsName);
    QByteArray mem(vfs->szOsFile, 0);
    auto *f = reinterpret_cast<sqlite3_file *>(mem.data());
    open(path); // the journal takes its database's file mode
    close();
    const QByteArray name = path + "-journal";
    int outFlags = 0;
    ASSERT_EQ(vfs->xOpen(vfs, name.constData(), f,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MAIN_JOURNAL, &outFlags),
              SQLITE_OK);
    const sqlite3_io_methods *io = f->pMethods;
    QByteArray expected;
    auto append = [&](const QByteArray &b) {
        ASSERT_EQ(io->xWrite(f, b.constData(), int(b.size()), expected.size()), SQLITE_OK);
        expected += b;
    };
    auto diskSize = [&] { return QFileInfo(QFile::decodeName(name)).size(); };
    auto record = [](int i) {
        return QByteArray(4, char(i)) + QByteArray(1024, char('a' + i % 26)) + QByteArray(4, char(~i));
    };
    append(QByteArray(512, 'h'));
    for (int i = 0; i < 300; ++i) append(record(i)); // some pieces of 120 KB written, the rest waiting
    EXPECT_LT(diskSize(), expected.size());
    sqlite3_int64 size = 0;
    ASSERT_EQ(io->xFileSize(f, &size), SQLITE_OK);
    EXPECT_EQ(size, expected.size());
    EXPECT_EQ(diskSize(), expected.size());
    for (int i = 300; i < 310; ++i) append(record(i));
    ASSERT_EQ(io->xSync(f, SQLITE_SYNC_NORMAL), SQLITE_OK);
    EXPECT_EQ(diskSize(), expected.size());
    for (int i = 310; i < 320; ++i) append(record(i));
    QByteArray back(1032, 0);
    ASSERT_EQ(io->xRead(f, back.data(), 1032, expected.size() - 1032), SQLITE_OK);
    EXPECT_EQ(back, record(319));
    // A header rewrite after appends, then more appends: both land.
    const QByteArray header(512, 'H');
    ASSERT_EQ(io->xWrite(f, header.constData(), 512, 0), SQLITE_OK);
    expected.replace(0, 512, header);
    for (int i = 320; i < 330; ++i) append(record(i));
    ASSERT_EQ(io->xRead(f, back.data(), 512, 0), SQLITE_OK);
    EXPECT_EQ(back.left(512), header);
    for (int i = 330; i < 340; ++i) append(record(i));
    ASSERT_EQ(io->xClose(f), SQLITE_OK);
    EXPECT_EQ(fileBytes(name), expected);
}

TEST_F(JournalBufferTest, RollbackAfterPagesWereWrittenEarlyRestoresTheFileByteForByte)
{
    makeBook();
    const QByteArray before = fileBytes(path), sum = scalar(kSum);
    changeEverything();
    EXPECT_NE(fileBytes(path), before); // pages went to the file before the end
    exec("rollback");
    EXPECT_EQ(scalar(kSum), sum);
    close();
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_FALSE(QFile::exists(QFile::decodeName(path + "-journal")));
}

TEST_F(JournalBufferTest, CrashMidTransactionIsRolledBackFromTheJournal)
{
    makeBook();
    const QByteArray sum = scalar(kSum);
    close();
    const QByteArray before = fileBytes(path);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) { // dies with the transaction open
        sqlite3 *c = nullptr;
        if (sqlite3_open_v2(path.constData(), &c, SQLITE_OPEN_READWRITE, vfsName) != SQLITE_OK) _exit(2);
        const int rc = sqlite3_exec(c, "pragma journal_mode=delete; pragma synchronous=full; pragma cache_size=20; "
                                       "begin; update t set v=v+1,pad=pad||'x'; delete from t where id%7=0",
                                    nullptr, nullptr, nullptr);
        _exit(rc == SQLITE_OK ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(QFile::exists(QFile::decodeName(path + "-journal")));
    EXPECT_NE(fileBytes(path), before);
    open(path);
    EXPECT_EQ(scalar(kSum), sum);
    EXPECT_EQ(scalar("pragma integrity_check"), "ok");
    close();
    EXPECT_EQ(fileBytes(path), before);
}

TEST_F(JournalBufferTest, CommitLeavesOneCompleteFile)
{
    makeBook();
    changeEverything();
    exec("commit");
    const QByteArray sum = scalar(kSum);
    EXPECT_FALSE(QFile::exists(QFile::decodeName(path + "-journal")));
    // A copy of the file alone, taken while the connection is still open.
    const QByteArray copy = QFile::encodeName(m_dir.filePath(QStringLiteral("copy.mdb")));
    ASSERT_TRUE(QFile::copy(QFile::decodeName(path), QFile::decodeName(copy)));
    close();
    open(copy);
    EXPECT_EQ(scalar(kSum), sum);
    EXPECT_EQ(scalar("pragma integrity_check"), "ok");
}

// A process killed at random moments while it commits, on a connection that
// does not sync (alone, and with the file locked exclusively): every commit is
// whole or absent afterwards, as with plain SQLite. Each transaction adds one
// to every row, so the rows must all hold the same value.
TEST_F(JournalBufferTest, KillsMidCommitWithoutSyncLeaveWholeCommits)
{
    makeBook();
    exec("update t set v=0");
    close();
    const char *settings[] = {"pragma synchronous=off",
                              "pragma synchronous=off; pragma locking_mode=exclusive"};
    for (const char *setting : settings) {
        for (int kill = 0; kill < 12; ++kill) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                sqlite3 *c = nullptr;
                if (sqlite3_open_v2(path.constData(), &c, SQLITE_OPEN_READWRITE, vfsName) != SQLITE_OK) _exit(2);
                sqlite3_exec(c, "pragma journal_mode=delete; pragma cache_size=20", nullptr, nullptr, nullptr);
                sqlite3_exec(c, setting, nullptr, nullptr, nullptr);
                for (;;)
                    if (sqlite3_exec(c, "begin; update t set v=v+1,pad=substr(pad,2)||substr(pad,1,1); commit",
                                     nullptr, nullptr, nullptr) != SQLITE_OK)
                        _exit(3);
            }
            usleep(useconds_t(20000 + (kill * 7919) % 60000));
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << setting << ": the child stopped by itself";
            open(path);
            EXPECT_EQ(scalar("pragma integrity_check"), "ok") << setting << ", kill " << kill;
            EXPECT_EQ(scalar("select count(distinct v) from t"), "1") << setting << ", kill " << kill;
            close();
        }
    }
}

} // namespace
