/*
 * Tests the data module over the DbTest fixture's connection: how values turn into text
 * (valueText, numText), how execSql and queryScalar bind, check and refuse statements, which
 * dialect functions the SQL engine offers, and how nested Transaction objects commit or roll back.
 * Further tests cover lock and fatal-file errors as ApplicationEvents1Exception shows them,
 * startup creating the default file, and opening the account-set list.
 */
#include "shell/error_handler.h"
#include "tests/support/test_support.h"
#include "base/clock.h"
#include "books/data_module.h"
#include "base/text_safe.h"
#include "base/sql_conn.h"

#include <sqlite3.h>

#include <QFile>
#include <QProcess>
#include <cmath>

// Adds nothing; every setup and helper comes from DbTest.
class DataModuleTest : public DbTest {};

TEST(ValueText, NumbersBitsAndNull)
{
    // The declared column type travels with each value because it decides the text; a bit column
    // shows 1 and 0 as True and False.
    struct Case { QVariant v; QByteArray decl; const char *want; };
    const Case cases[] = {
        {QVariant(), "varchar(50)", ""},
        {QVariant(qlonglong(1)), "bit", "True"},
        {QVariant(qlonglong(0)), "bit", "False"},
        {QVariant(qlonglong(42)), "int", "42"},
        {QVariant(12.5), "numeric(28,8)", "12.5"},
        {QVariant(3.0), "numeric(28,8)", "3"},
        {QVariant(1e-05), "numeric(28,8)", "0.00001"},
        {QVariant(20.0 / 3.0), "numeric(28,8)", "6.66666666666667"},
        {QVariant(-20.0 / 3.0), "numeric(28,8)", "-6.66666666666667"},
        {QVariant(1e20), "numeric(28,8)", "100000000000000000000"},
        {QVariant(123456789012.345678), "numeric(28,8)", "123456789012.346"},
        {QVariant(0.1 + 0.2), "numeric(28,8)", "0.3"},
        {QVariant(QStringLiteral("文本")), "text", "文本"},
    };
    for (const Case &c : cases) EXPECT_EQ(valueText(c.v, c.decl), QString::fromUtf8(c.want)) << c.want;
}

TEST_F(DataModuleTest, ScalarsStatementsAndErrors)
{
    execSql("create table t (id integer primary key autoincrement, a varchar(10) collate nocase, b numeric(28,8), f bit not null default 0)");
    // A query with no row and a NULL value both give the empty string.
    EXPECT_EQ(queryScalar("select a from t"), "");                        // no row
    execSql("insert into t (a, b, f) values (?, ?, ?)", {QVariant(), 12.5, 1});
    EXPECT_EQ(queryScalar("select a from t"), "");                        // NULL
    EXPECT_EQ(queryScalar("select b from t"), "12.5");
    EXPECT_EQ(queryScalar("select f from t"), "True");
    execSql("insert into t (a) values (?)", {QStringLiteral("Abc")});
    // Column a is declared collate nocase, so the bound 'aBC' matches the stored 'Abc'.
    EXPECT_EQ(queryScalar("select count(*) from t where a=?", {"aBC"}), "1");  // ASCII case ignored
    // This row was inserted without f, so it took the default 0, and the bit type shows it as
    // False.
    EXPECT_EQ(queryScalar("select f from t where a='abc'"), "False");       // bit never NULL
    EXPECT_THROW(execSql("insert into nosuch values (1)"), SqlError);
    EXPECT_THROW(queryScalar("select from"), SqlError);
    // A quote in a bound value is data, not SQL.
    execSql("insert into t (a) values (?)", {QStringLiteral("x'); drop table t; --")});
    // Three rows: the 12.5 row, 'Abc', and the quote string stored as plain text; t still exists.
    EXPECT_EQ(queryScalar("select count(*) from t"), "3");
    // Half of a surrogate pair would be stored as "?": refused, nothing written.
    try {
        // 0xDC00 is a low surrogate with no high half before it.
        execSql("insert into t (a) values (?)", {QStringLiteral("A") + QChar(0xDC00)});
        ADD_FAILURE() << "stored a lone surrogate";
    } catch (const SqlError &e) {
        EXPECT_EQ(e.message(), kUnstorableTextMessage);
    }
    // A complete surrogate pair is accepted, so the count goes from 3 to 4, not 5.
    execSql("insert into t (a) values (?)", {QString::fromUtf16(u"\U0001F600")});
    EXPECT_EQ(queryScalar("select count(*) from t"), "4");
}

TEST_F(DataModuleTest, DialectFunctions)
{
    // The three results are concatenated: '12.5' gives 1, 'abc' gives 0 and the empty string gives
    // 0.
    EXPECT_EQ(queryScalar("select isnumeric('12.5') || isnumeric('abc') || isnumeric('')"), "100");
    // len counts characters, not UTF-8 bytes: four Chinese characters are 12 bytes but give 4.
    EXPECT_EQ(queryScalar("select len('医疗器械')"), "4");
    // mid is one-based: mid('abcdef', 2, 3) is 'bcd'; leftstr gives 'CJ' and rightstr gives 'bc'.
    EXPECT_EQ(queryScalar("select leftstr('CJ24010110001', 2) || rightstr('abc', 2) || mid('abcdef', 2, 3)"), "CJbcbcd");
    // 2024 is a leap year: 1 day left in January, 29 in February and 1 in March make 30.
    EXPECT_EQ(queryScalar("select datediff('d', '2024-01-31', '2024-03-01')"), "30");
    // Months count the boundaries crossed, January to February and February to March, although
    // only 30 days pass.
    EXPECT_EQ(queryScalar("select datediff('m', '2024-01-31', '2024-03-01')"), "2");
    // calendar weeks start on Sunday (2024-03-03); "w" is whole weeks
    EXPECT_EQ(queryScalar("select datediff('ww', '2024-03-02', '2024-03-03') || datediff('ww', '2024-03-03', '2024-03-09')"
                          " || datediff('w', '2024-03-01', '2024-03-14') || datediff('q', '2024-03-31', '2024-04-01')"),
              "1011");
    // Only two minutes pass, but the 11:00 boundary is crossed, so the result is 1.
    EXPECT_EQ(queryScalar("select datediff('h', '2024-01-01 10:59:00', '2024-01-01 11:01:00')"), "1");
    setFixedNow(QDateTime(QDate(2026, 3, 4), QTime(0, 30, 0))); // local time, whatever UTC says
    // date() and now() both read the fixed time, not the system clock.
    EXPECT_EQ(queryScalar("select date() || ' ' || now()"), "2026-03-04 2026-03-04 00:30:00");
    // From 03-01 to the fixed date 03-04 is 3 days.
    EXPECT_EQ(queryScalar("select datediff('d', '2026-03-01', date())"), "3");
    EXPECT_EQ(queryScalar("select iif(1>2, 'a', 'b')"), "b");
    // val reads the leading number 12 of '12abc', so adding 1 gives 13.
    EXPECT_EQ(queryScalar("select val('12abc') + 1"), "13");
}

TEST_F(DataModuleTest, DropTableIfExistsIsSilent)
{
    EXPECT_NO_THROW(dropTableIfExists("jxc_missing"));
    execSql("create table jxc_x (id integer)");
    dropTableIfExists("jxc_x");
    EXPECT_FALSE(db().tableExists("jxc_x"));
}

TEST_F(DataModuleTest, TransactionRollsBackHalfWrittenWork)
{
    execSql("create table t (id integer primary key autoincrement, a int)");
    try {
        // The failing insert throws before commit, so tx is destroyed uncommitted and the first
        // insert is undone as well.
        Transaction tx(db());
        execSql("insert into t (a) values (1)");
        execSql("insert into nosuch (a) values (2)"); // fails half-way
        tx.commit();
    } catch (const SqlError &) {
    }
    EXPECT_EQ(queryScalar("select count(*) from t"), "0");

    {   // nested: inner failure undoes only the inner work
        Transaction outer(db());
        execSql("insert into t (a) values (1)");
        try {
            // inner goes out of scope uncommitted, which undoes only the insert of 2; outer then
            // keeps 1 and 3.
            Transaction inner(db());
            execSql("insert into t (a) values (2)");
            throw std::runtime_error("stop");
        } catch (const std::runtime_error &) {
        }
        execSql("insert into t (a) values (3)");
        outer.commit();
    }
    EXPECT_EQ(queryScalar("select group_concat(a) from (select a from t order by a)"), "1,3");
    // Every Transaction has ended, so the connection is back at depth 0.
    EXPECT_EQ(db().txDepth(), 0);
}

TEST_F(DataModuleTest, IdIsNeverReused)
{
    // With autoincrement, deleting the row of id 2 does not free that id; the next row gets 3.
    execSql("create table t (id integer constraint StatePrimary primary key autoincrement, a int)");
    execSql("insert into t (a) values (1)");
    execSql("insert into t (a) values (2)");
    execSql("delete from t where a=2");
    execSql("insert into t (a) values (3)");
    EXPECT_EQ(queryScalar("select id from t where a=3"), "3");
}

TEST_F(DataModuleTest, LockedFileIsBusyThenFine)
{
    execSql("create table t (a int)");
    Connection other(QStringLiteral("other"));
    // The short busy timeout makes the blocked write fail quickly instead of waiting.
    other.setBusyTimeout(100);
    other.open(db().path(), false);
    {
        Transaction hold(db());
        execSql("insert into t values (1)");
        try {
            other.exec("insert into t values (2)");
            FAIL() << "write went through a held lock";
        } catch (const SqlError &e) {
            // A busy lock counts as an ordinary error, not a fatal one, and is shown with the
            // locked-database text.
            EXPECT_TRUE(e.isBusy());
            EXPECT_FALSE(e.isFatal());
            EXPECT_EQ(e.message(), kDbLockedMessage);
        }
        hold.commit();
    }
    // Once the holding transaction commits, the same write from the other connection succeeds.
    other.exec("insert into t values (2)");
    EXPECT_EQ(queryScalar("select count(*) from t"), "2");
}

TEST_F(DataModuleTest, GarbageFileIsFatalButLockIsNot)
{
    const QString bad = dataDir() + "jxc_100002.mdb";
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' cannot be read as a database file, so opening it fails.
    f.write(QByteArray(4096, 'x'));
    f.close();
    try {
        connectAccountDb("jxc_100002.mdb");
        FAIL() << "garbage opened";
    } catch (const SqlError &e) {
        EXPECT_TRUE(e.isFatal());
        boxes.expect(kFatalDbMessage);
        // For the fatal error ApplicationEvents1Exception returns true; for the ordinary errors
        // below it returns false.
        EXPECT_TRUE(ApplicationEvents1Exception(e));
    }
    // An ordinary failure on the default file is shown lower-cased and the program goes on.
    SqlError plainError(1, 1, QStringLiteral("No Such Table: JXC.MDB 表"));
    boxes.expect("no such table: jxc.mdb 表");
    EXPECT_FALSE(ApplicationEvents1Exception(plainError));
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("系统提示"));
    // The files and folders a message names stay as spelled: a read-only or
    // I/O error's folder, a path in a plain error's text.
    const struct {
        int code;
        const char *message, *shown;
    } named[] = {
        {SQLITE_READONLY, "本帐户没有文件夹“/srv/P2/Data”的写入权限，帐套的数据不能保存。",
         "本帐户没有文件夹“/srv/P2/Data”的写入权限，帐套的数据不能保存。"},
        {SQLITE_IOERR, "Disk I/O Error: “/srv/P2 Old/JXC.mdb” Read Only", "disk I/O error: “/srv/P2 Old/JXC.mdb” read only"},
        {SQLITE_ERROR, "Cannot Copy /srv/P2/Data/JXC_1.mdb", "cannot copy /srv/P2/Data/JXC_1.mdb"},
    };
    // The read-only message is shown unchanged; the other two are lower-cased except for the
    // quoted path or the file path.
    for (const auto &n : named) {
        SCOPED_TRACE(n.message);
        boxes.expect(QString::fromUtf8(n.shown));
        EXPECT_FALSE(ApplicationEvents1Exception(SqlError(n.code, n.code, QString::fromUtf8(n.message))));
    }
    // A missing account-set file is not created behind the user's back.
    EXPECT_THROW(connectAccountDb("jxc_100009.mdb"), SqlError);
    // The failed connect leaves no new file behind.
    EXPECT_FALSE(QFile::exists(dataDir() + "jxc_100009.mdb"));
}

TEST_F(DataModuleTest, StartupCreatesAndUnlocksDefaultFile)
{
    // The module is freed and the pointer cleared, so startup below runs from scratch.
    delete F_DataModule;
    F_DataModule = nullptr;
    const QString file = dataDir() + "jxc.mdb";
    // Removing the file makes DataModuleCreate create it.
    QFile::remove(file);
    dataModule()->DataModuleCreate();
    EXPECT_TRUE(QFile::exists(file));
    db().close();
    // A file that only its owner can read; the second startup has to make it writable again.
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    dataModule()->DataModuleCreate();
    EXPECT_TRUE(QFileInfo(file).isWritable());
    execSql("create table t (a int)");

    connectRegistryDb();
    // Connecting to the registry database leaves codeinfo.dll in the data folder.
    EXPECT_TRUE(QFile::exists(dataDir() + "codeinfo.dll"));
    disconnectRegistryDb();
    EXPECT_FALSE(dbZT().isOpen());
}

TEST_F(DataModuleTest, AccountSetListQueryReadsTheList)
{
    connectRegistryDb();
    const ResultSet &rs = F_DataModule->QueryXtzt.open();
    ASSERT_GE(rs.rowCount(), 1);
    // The first row of the account-set list names the default file.
    EXPECT_EQ(rs.text(0, "zt_dbname"), "jxc.mdb");
    F_DataModule->QueryXtzt.close();
    disconnectRegistryDb();
}

TEST(ValueText, NumberEdges)
{
    struct Case { double v; const char *want; };
    const Case cases[] = {
        {-0.0, "0"},
        {-1e-05, "-0.00001"},
        {-1e-16, "-0.0000000000000001"},
        {999999999999999.5, "1000000000000000"},   // rounds up at the 15th digit
        {1.0000000000000002, "1"},
        {-123456789.125, "-123456789.125"},
        {2.5e-9, "0.0000000025"},
    };
    for (const Case &c : cases) EXPECT_EQ(numText(c.v), QString::fromLatin1(c.want)) << c.want;
}

TEST_F(DataModuleTest, OneStatementPerCall)
{
    execSql("create table t (a int)");
    // The second statement would otherwise be dropped without a word.
    EXPECT_THROW(execSql("insert into t values (1); insert into t values (2)"), SqlError);
    EXPECT_THROW(queryScalar("select 1; delete from t"), SqlError);
    EXPECT_EQ(queryScalar("select count(*) from t"), "0");
    // A single trailing semicolon and a comment are still one statement.
    execSql("insert into t values (3);  -- one row");
    EXPECT_EQ(queryScalar("select count(*) from t;"), "1");
}

TEST_F(DataModuleTest, TransactionTheEngineRolledBackTakesNoMoreWrites)
{
    execSql("create table t (a int primary key)");
    execSql("insert into t values (1)");
    try {
        Transaction outer(db());
        execSql("insert into t values (5)");
        try {
            Transaction inner(db());
            // The ROLLBACK conflict clause makes SQLite roll back the whole transaction, so the
            // earlier 5 is undone as well.
            execSql("insert or rollback into t values (1)"); // the engine ends the whole transaction
            inner.commit();
        } catch (const SqlError &) {
        }
        // Without a transaction this would be saved on its own while the rest is gone.
        EXPECT_THROW(execSql("insert into t values (7)"), SqlError);
        // The failed write above has already thrown out of this block, so commit is never reached.
        outer.commit();
        ADD_FAILURE() << "a lost transaction committed";
    } catch (const SqlError &) {
    }
    // Only the row from before the transaction is left.
    EXPECT_EQ(queryScalar("select group_concat(a) from t"), "1");
    EXPECT_EQ(db().txDepth(), 0);
    // After the lost transaction, a new one at depth 0 works normally.
    Transaction again(db());
    execSql("insert into t values (8)");
    again.commit();
    EXPECT_EQ(queryScalar("select count(*) from t"), "2");
}

TEST_F(DataModuleTest, ACommitThatCannotFinishUndoesTheWork)
{
    execSql("create table t (a int)");
    Connection reader(QStringLiteral("reader"));
    reader.open(db().path(), false);
    reader.exec("begin");
    // An open read transaction keeps a shared lock, so the writer's commit cannot get the
    // exclusive lock it needs.
    reader.scalar("select count(*) from t"); // a reading workstation keeps its shared lock
    db().setBusyTimeout(100);
    try {
        Transaction tx(db());
        execSql("insert into t values (1)");
        tx.commit();
        ADD_FAILURE() << "commit went through a held read lock";
    } catch (const SqlError &e) {
        EXPECT_TRUE(e.isBusy());
        EXPECT_EQ(e.message(), kDbLockedMessage);
    }
    // The commit that could not finish still ends the transaction and rolls the insert back.
    EXPECT_EQ(db().txDepth(), 0);
    reader.exec("commit");
    EXPECT_EQ(queryScalar("select count(*) from t"), "0");
    Transaction tx(db());
    execSql("insert into t values (2)");
    tx.commit();
    EXPECT_EQ(reader.scalar("select count(*) from t"), "1");
}

TEST_F(DataModuleTest, ReopeningTheFileEndsOpenTransactions)
{
    execSql("create table t (a int)");
    {
        Transaction tx(db());
        execSql("insert into t values (1)");
        // Reconnecting ends the open transaction, so the commit below throws and the insert of 1
        // is gone.
        connectAccountDb("jxc.mdb"); // e.g. a login re-pointing the connection
        EXPECT_THROW(tx.commit(), SqlError);
    }
    EXPECT_EQ(db().txDepth(), 0);
    EXPECT_EQ(queryScalar("select count(*) from t"), "0");
    Transaction outer(db());
    Transaction inner(db());
    execSql("insert into t values (2)");
    inner.commit();
    outer.commit();
    EXPECT_EQ(queryScalar("select count(*) from t"), "1");
}

TEST_F(DataModuleTest, BoundValuesKeepTheirKind)
{
    // Every integer width, signed or unsigned, is bound as an SQLite integer.
    EXPECT_EQ(queryScalar("select typeof(?) || typeof(?) || typeof(?) || typeof(?)",
                          {QVariant::fromValue<short>(3), QVariant::fromValue<long>(4), QVariant::fromValue<ulong>(5),
                           QVariant::fromValue<uchar>(6)}),
              "integerintegerintegerinteger");
    EXPECT_EQ(queryScalar("select ? * 10", {QVariant::fromValue<float>(0.1f)}), "1");
    // The largest unsigned 64-bit value compares above zero, so it is not read back as -1.
    EXPECT_EQ(queryScalar("select ? > 0", {QVariant::fromValue<qulonglong>(18446744073709551615ull)}), "1");
    // Dates are bound as ISO text, yyyy-MM-dd, and date-times as yyyy-MM-dd hh:mm:ss.
    EXPECT_EQ(queryScalar("select ?", {QDate(2026, 3, 4)}), "2026-03-04");
    EXPECT_EQ(queryScalar("select ?", {QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))}), "2026-03-04 05:06:07");
    // An empty QVariant binds as NULL, and a bool binds as an integer.
    EXPECT_EQ(queryScalar("select typeof(?) || typeof(?)", {QVariant(), QVariant(true)}), "nullinteger");
}
