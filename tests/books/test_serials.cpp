/*
 * Tests for the numbering helpers: flat serial codes, dated document numbers, the check for a
 * number held by another operator, class codes and product codes. Each test runs a table of cases,
 * and each case first empties the tables involved so that no case sees another's rows. The
 * document-number cases add rows to several tables, because some prefixes draw numbers from more
 * than one table. One test drives two threads, each with its own connection to the same file, to
 * show that concurrent inserts never store the same code twice.
 */
#include "tests/support/test_support.h"
#include "tests/books/lookup_support.h"
#include "base/clock.h"
#include "books/login_state.h"
#include "base/numbers.h"
#include "books/serials.h"
#include "base/pinyin.h"

#include <QSet>
#include <QThread>
#include <atomic>

class SerialsTest : public SchemaDbTest {
protected:
    // Inserts a row holding only a document number and an operator name. The name defaults to a
    // null QString, which is the "no operator name" case below.
    static void put(const QString &table, const QString &number, const QVariant &operatorName = QString())
    {
        execSql(QStringLiteral("insert into %1 (gl_djh, a_name) values (?, ?)").arg(table), {number, operatorName});
    }
};

TEST_F(SerialsTest, NextSerialTakesTheNumericMaximum)
{
    // The codes stored before the call, and the code nextSerial must return for them.
    struct Case { QStringList stored; const char *want; };
    const Case cases[] = {
        {{}, "100001"},
        {{"100001", "100009", "100002"}, "100010"},
        {{"999999"}, "1000000"},
        // In text order "999999" sorts above "1000000": the next code must not be drawn again.
        {{"999999", "1000000"}, "1000001"},
        {{"100003", "", "1000012"}, "1000013"},
        {{"100004", "X-1"}, "100005"},   // a code that is no serial takes no part
    };
    for (const Case &c : cases) {
        execSql("delete from jxc_dept");
        for (const QString &s : c.stored) execSql("insert into jxc_dept (de_sn) values (?)", {s});
        // Worked case: "999999" and "1000000" give a numeric maximum of 1000000, so the result is
        // 1000001 even though text order ranks "999999" higher.
        EXPECT_EQ(nextSerial("jxc_dept", "de_sn"), QString::fromLatin1(c.want)) << c.stored.join(',').toStdString();
    }
    execSql("delete from jxc_dept");
    execSql("insert into jxc_dept (de_sn) values ('ABC')");
    // A table whose only code is not a number raises ConvertError. A non-numeric code next to
    // numeric ones is simply ignored, as the "X-1" case shows.
    EXPECT_THROW(nextSerial("jxc_dept", "de_sn"), ConvertError);
    // A table name carrying a second statement is not run as SQL; it raises SqlError.
    EXPECT_THROW(nextSerial("jxc_dept; drop table jxc_dept", "de_sn"), SqlError);
}

TEST_F(SerialsTest, InsertWithSerialStoresDistinctCodesFromTwoConnections)
{
    const QString path = db().path();
    execSql("delete from jxc_zone");
    // Both threads increment this counter, so it is atomic.
    std::atomic<int> failures{0};
    auto worker = [&](int n) {
        Connection c(QStringLiteral("worker%1").arg(n));
        // The busy timeout lets one connection wait for the other's write lock instead of failing
        // at once.
        c.setBusyTimeout(20000);
        c.open(path, false);
        for (int i = 0; i < 40; ++i) {
            try {
                // Each name differs by thread and iteration, so only the code column can collide.
                insertWithSerialOn(c, "jxc_zone", "z_sn", {"z_name", "z_default"}, {QStringLiteral("区%1-%2").arg(n).arg(i), 0});
            } catch (const std::exception &) {
                ++failures;
            }
        }
        c.close();
    };
    QThread *a = QThread::create(worker, 1);
    QThread *b = QThread::create(worker, 2);
    a->start();
    b->start();
    a->wait();
    b->wait();
    // Deleting each thread is valid only after wait has returned.
    delete a;
    delete b;
    EXPECT_EQ(failures.load(), 0);
    const ResultSet rs = db().select("select z_sn from jxc_zone order by id");
    QSet<QString> codes;
    for (int r = 0; r < rs.rowCount(); ++r) codes.insert(rs.text(r, 0));
    // 80 rows with 80 distinct codes means no code was drawn twice. Since the table starts empty,
    // the codes run from 100001 to 100080.
    EXPECT_EQ(rs.rowCount(), 80);
    EXPECT_EQ(codes.size(), 80);
    EXPECT_TRUE(codes.contains("100001"));
    EXPECT_TRUE(codes.contains("100080"));
}

TEST_F(SerialsTest, NextDocNoCases)
{
    struct Row { const char *table; const char *number; };
    // Numbers are the prefix, the date as yymmdd, then a five-digit sequence that starts at 10001.
    struct Case { const char *what; std::vector<Row> rows; const char *prefix; const char *date; const char *want; };
    const Case cases[] = {
        {"empty", {}, "CJ", "2025-01-01", "CJ25010110001"},
        {"one more", {{"jxc_jhd", "CJ25010110041"}, {"jxc_jhd", "CJ25010110007"}}, "CJ", "2025-01-01", "CJ25010110042"},
        {"time part ignored", {{"jxc_jhd", "CJ25010110041"}}, "CJ", "2025-01-01 17:30", "CJ25010110042"},
        {"sequence below 10000", {{"jxc_jhd", "CJ25010100007"}}, "CJ", "2025-01-01", "CJ25010110001"},
        {"12 characters", {{"jxc_jhd", "CJ2501011004"}}, "CJ", "2025-01-01", "CJ25010110001"},
        {"other day and prefix", {{"jxc_jhd", "CJ25010210005"}, {"jxc_jhd", "CT25010110009"}}, "CJ", "2025-01-01",
         "CJ25010110001"},
        {"last of the day", {{"jxc_jhd", "CJ25010199998"}}, "CJ", "2025-01-01", "CJ25010199999"},
        {"XS point of sale wins", {{"jxc_jhd", "XS25010110003"}, {"jxc_posxssp", "XS25010110007"}}, "XS", "2025-01-01",
         "XS25010110008"},
        {"XS sales scratch wins", {{"jxc_jhd", "XS25010110003"}, {"jxc_lsxssptemp", "XS25010110011"}}, "XS",
         "2025-01-01", "XS25010110012"},
        {"XS header wins", {{"jxc_jhd", "XS25010110013"}, {"jxc_lsxssptemp", "XS25010110011"}}, "XS", "2025-01-01",
         "XS25010110014"},
        {"money vouchers", {{"jxc_ysyfk", "SK25010110002"}, {"jxc_ysyfk_dj", "SK25010110005"}}, "SK", "2025-01-01",
         "SK25010110006"},
        {"FK vouchers", {{"jxc_ysyfk_dj", "FK25010110005"}}, "FK", "2025-01-01", "FK25010110006"},
        {"only XS and money share", {{"jxc_posxssp", "CJ25010110007"}, {"jxc_ysyfk_dj", "CJ25010110009"}}, "CJ",
         "2025-01-01", "CJ25010110001"},
    };
    for (const Case &c : cases) {
        for (const char *t : {"jxc_jhd", "jxc_posxssp", "jxc_lsxssptemp", "jxc_ysyfk", "jxc_ysyfk_dj"})
            execSql(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        for (const Row &r : c.rows) put(QString::fromLatin1(r.table), QString::fromLatin1(r.number));
        // SK and FK are asked of the money-voucher table; every other prefix is asked of jxc_jhd.
        // The cases show that XS also reads the point-of-sale and sales-scratch tables, and that
        // the money prefixes also read jxc_ysyfk_dj.
        const QString table = QString::fromLatin1(c.prefix) == "SK" || QString::fromLatin1(c.prefix) == "FK"
                                  ? QStringLiteral("jxc_ysyfk")
                                  : QStringLiteral("jxc_jhd");
        EXPECT_EQ(nextDocNo(table, "gl_djh", c.prefix, c.date), QString::fromLatin1(c.want)) << c.what;
    }
    // A month of 13 and an empty date both raise ConvertError.
    EXPECT_THROW(nextDocNo("jxc_jhd", "gl_djh", "CJ", "2025-13-01"), ConvertError);
    EXPECT_THROW(nextDocNo("jxc_jhd", "gl_djh", "CJ", ""), ConvertError);

    // The fixed clock makes today 2024-03-05, so the first number of the day is CJ240305 followed
    // by 10001.
    setFixedNow(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    execSql("delete from jxc_jhd");
    EXPECT_EQ(nextDocNoToday("jxc_jhd", "gl_djh", "CJ"), "CJ24030510001");
}

TEST_F(SerialsTest, DocNoTakenByOtherOperatorsOnly)
{
    // The logged-in operator that docNoTaken compares line owners against.
    adminName = QStringLiteral("张三");
    struct Case { const char *what; std::vector<std::pair<const char *, QVariant>> rows; const char *number; bool taken; };
    const QVariant me = QStringLiteral("张三"), other = QStringLiteral("李四");
    const Case cases[] = {
        {"unused", {}, "CJ25010110001", false},
        {"own unsaved lines", {{"jxc_jhsp", me}, {"jxc_jhsp", me}}, "CJ25010110001", false},
        {"own and colleague's", {{"jxc_jhsp", me}, {"jxc_jhsp", other}}, "CJ25010110001", true},
        {"colleague's", {{"jxc_jhsp", other}}, "CJ25010110001", true},
        {"no operator name", {{"jxc_jhsp", QString()}}, "CJ25010110001", true},
        {"XS own lines but point of sale", {{"jxc_jhsp", me}, {"jxc_posxssp", me}}, "XS25010110001", true},
        {"XS sales scratch", {{"jxc_lsxssptemp", me}}, "XS25010110001", true},
        {"point of sale counts for XS only", {{"jxc_posxssp", other}}, "CJ25010110001", false},
    };
    for (const Case &c : cases) {
        for (const char *t : {"jxc_jhsp", "jxc_posxssp", "jxc_lsxssptemp"})
            execSql(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        for (const auto &r : c.rows) put(QString::fromLatin1(r.first), QString::fromLatin1(c.number), r.second);
        EXPECT_EQ(docNoTaken("jxc_jhsp", "gl_djh", c.number), c.taken) << c.what;
    }
}

TEST_F(SerialsTest, ClassCodesThroughThreeLevels)
{
    // Built in: key 1 the root "所有类别", key 2 "默认类别" with code 1000.
    auto addClass = [](int key, int pid, const QString &name) {
        execSql("insert into jxc_goodsclass (gc_name, gc_key, gc_pid) values (?, ?, ?)", {name, key, pid});
        // Fills in the code, the class id and the initials of the row that was just inserted.
        setGcCodes(db().lastInsertId());
    };
    auto row = [](int key) {
        return db().select("select gc_sn, gc_cid, gc_jm, gc_name from jxc_goodsclass where gc_key=?", {key});
    };
    addClass(3, 1, QStringLiteral("医用耗材"));
    // A class directly under the root gets the next four-digit code after 1000, and its gc_cid is
    // its own key.
    EXPECT_EQ(row(3).text(0, 0), "1001");
    EXPECT_EQ(row(3).text(0, 1), "3");
    EXPECT_EQ(row(3).text(0, 2), pinyinInitials(QStringLiteral("医用耗材")));
    EXPECT_FALSE(row(3).text(0, 2).isEmpty());
    // Key 2 and key 3 (see below) are both at the top level, so the next code at that level is
    // 1002 for either.
    EXPECT_EQ(nextGcSn("2"), "1002");                // a further top-level class

    for (int i = 0; i < 5; ++i) addClass(4 + i, 2, QStringLiteral("子类%1").arg(i));
    // Children of class 1000 get its code plus three digits, starting at 100: here 1000100 to
    // 1000104, and then 1000105.
    EXPECT_EQ(row(4).text(0, 0), "1000100");
    EXPECT_EQ(row(8).text(0, 0), "1000104");
    addClass(9, 2, QStringLiteral("子类5"));
    EXPECT_EQ(row(9).text(0, 0), "1000105");

    addClass(11, 4, QStringLiteral("孙类"));
    addClass(12, 4, QStringLiteral("孙类2"));
    // One more level down repeats the pattern: 1000100 becomes 1000100100.
    EXPECT_EQ(row(11).text(0, 0), "1000100100");
    EXPECT_EQ(row(12).text(0, 0), "1000100101");
    EXPECT_EQ(nextGcSn("3"), "1002");                 // key 3 sits at the top level

    const qint64 id = db().select("select id from jxc_goodsclass where gc_key=11").text(0, 0).toLongLong();
    // Renaming updates the name and the initials but keeps the class code.
    renameGc(id, QStringLiteral("注射器"));
    EXPECT_EQ(row(11).text(0, 3), QStringLiteral("注射器"));
    EXPECT_EQ(row(11).text(0, 2), pinyinInitials(QStringLiteral("注射器")));
    EXPECT_EQ(row(11).text(0, 0), "1000100100");      // the code stays
}

TEST_F(SerialsTest, NextGoodsSnCases)
{
    struct Case { const char *what; QStringList codes; const char *cid; const char *want; };
    const Case cases[] = {
        {"first of class 1", {}, "1", "10000001"},
        {"classes 1, 10 and 100 share 100", {"10000005", "10000003"}, "10", "10000006"},
        {"class 100", {"10000005", "10000003"}, "100", "10000006"},
        {"class 12", {"10000005"}, "12", "12000001"},
        {"class 123", {"12300009"}, "123", "12300010"},
        {"codes that are no number", {"100ABC", "10000002"}, "1", "10000003"},
        {"overflow into the next range", {"10099999"}, "1", "10100001"},
        {"overflow continues there", {"10100004", "10099999"}, "1", "10100005"},
        {"a stored maximum that is no whole number", {"100.5"}, "1", "10000001"},
        {"newest code of another length", {"10000007", "1005"}, "1", "1006"},
    };
    for (const Case &c : cases) {
        execSql("delete from jxc_goods");
        for (const QString &s : c.codes) execSql("insert into jxc_goods (g_sn) values (?)", {s});
        EXPECT_EQ(nextGoodsSn(c.cid), QString::fromLatin1(c.want)) << c.what;
    }
}
