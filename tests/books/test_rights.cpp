/*
 * Tests role rights. A role holds a string of '0' and '1' characters per module column, and
 * hasRight reads the character at a 1-based position for the signed-in operator. When csCgyh is
 * "1", the operator's code must also be a whole entry in some warehouse's comma-separated list.
 * The later tests show that rights and the operator's role are re-read from the database on each
 * call, including writes made through a second connection. hasRightOf, stamped and cut log rows,
 * and the veto hooks are covered too.
 */
#include "base/clock.h"
#include "books/rights.h"
#include "tests/books/login_test_db.h"

class RightsTest : public LoginDbTest {};

TEST_F(RightsTest, PositionsRolesAndWarehouseBinding)
{
    addRole("100002", "10100000000000000001"); // 20 characters: rights 1, 3 and 20
    addRole("100003", "");
    addOperator("10001", "li", "100002");
    // Role 100099 is never added, so this operator has no role row.
    addOperator("10002", "zhao", "100099");
    addOperator("10003", "qian", "100003");
    addOperator("100010", "wang", "100002");
    addWarehouse("100001", "100010,100011,");
    // A blank follows each comma here, and the first test expects "100013" to match even though a
    // blank precedes it.
    addWarehouse("100002", " 100012, 100013,");

    struct Case {
        const char *name;
        const char *aSn, *role, *cgyh;
        int position;
        bool want;
    };
    // The role string has 20 characters, so position 25 is past the end; positions 2 and 3 read
    // '0'. Role 100001 passes at 60 even with binding on and no list naming "99999", but fails at
    // 61.
    const Case cases[] = {
        {"first position", "10001", "100002", "0", 1, true},
        {"a zero", "10001", "100002", "0", 2, false},
        {"last position", "10001", "100002", "0", 20, true},
        {"past the end", "10001", "100002", "0", 25, false},
        {"position 0", "10001", "100002", "0", 0, false},
        {"missing role", "10002", "100099", "0", 1, false},
        {"empty string", "10003", "100003", "0", 1, false},
        {"unbound while binding is off", "10001", "100002", "0", 3, true},
        // "10001" occurs inside "100010," but is no entry of the list
        {"code inside a longer code", "10001", "100002", "1", 1, false},
        {"whole entry", "100010", "100002", "1", 1, true},
        {"entry after a blank", "100013", "100002", "1", 3, true},
        {"bound but no right", "100010", "100002", "1", 2, false},
        {"administrator exempt", "99999", "100001", "1", 60, true},
        {"administrator past 60", "100001", "100001", "0", 61, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        loginAs(c.aSn, "x", c.role);
        csCgyh = c.cgyh;
        // Both module columns are expected to give the same answer for each case.
        EXPECT_EQ(hasRight("cggl", c.position), c.want);
        EXPECT_EQ(hasRight("qtcz", c.position), c.want);
    }
    EXPECT_THROW(hasRight("r_sn", 1), SqlError); // only the module columns
}

TEST_F(RightsTest, KeptRightsFollowChangesOfTheDatabase)
{
    addRole("100002", "1");
    loginAs("100002", "li", "100002");
    EXPECT_TRUE(hasRight("xsgl", 1));
    db().exec("update jxc_role set xsgl='0' where r_sn='100002'");
    // The revoke went through the same connection and is seen at the very next call.
    EXPECT_FALSE(hasRight("xsgl", 1));
    csCgyh = "1";
    // No warehouse lists the operator yet, so binding alone refuses the right.
    EXPECT_FALSE(hasRight("xsgl", 1));
    addWarehouse("100001", "100002,");
    db().exec("update jxc_role set xsgl='1' where r_sn='100002'");
    EXPECT_TRUE(hasRight("xsgl", 1));
}

// Another workstation's writes do not move this connection's change count:
// its revoke, grant or binding change must still hold at the next test.
TEST_F(RightsTest, KeptRightsFollowAnotherWorkstationsChanges)
{
    addRole("100002", "1");
    addWarehouse("100001", "100002,");
    loginAs("100002", "li", "100002");
    Connection other(QStringLiteral("other workstation"));
    other.open(db().path(), false);
    struct Step {
        const char *name, *cgyh, *sql;
        bool want;
    } steps[] = {
        {"kept", "0", "", true},
        {"revoked", "0", "update jxc_role set xsgl='0' where r_sn='100002'", false},
        {"granted again", "0", "update jxc_role set xsgl='1' where r_sn='100002'", true},
        {"bound", "1", "", true},
        {"unbound", "1", "update jxc_ckxx set ck_asn='' where ck_sn='100001'", false},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        csCgyh = s.cgyh;
        // An empty statement marks a step that only changes csCgyh.
        if (*s.sql) other.exec(QString::fromUtf8(s.sql));
        EXPECT_EQ(hasRight("xsgl", 1), s.want);
    }
}

// Another workstation moves the signed-in operator to an empty role: the
// move holds at his next rights test, not at his next sign-in; and so does
// a move back.
TEST_F(RightsTest, AnOperatorMovedToAnotherRoleElsewhereHasItsRightsAtOnce)
{
    addRole("100002", "1");
    addRole("100003", "");
    addOperator("100002", "li", "100002");
    loginAs("100002", "li", "100002");
    Connection other(QStringLiteral("other workstation"));
    other.open(db().path(), false);
    EXPECT_TRUE(hasRight("xsgl", 1));
    other.exec("update jxc_admin set r_sn='100003' where a_sn='100002'");
    EXPECT_FALSE(hasRight("xsgl", 1));
    // The rights test also updates roleSn to the role now stored for the operator.
    EXPECT_EQ(roleSn, "100003");
    other.exec("update jxc_admin set r_sn='100002' where a_sn='100002'");
    EXPECT_TRUE(hasRight("xsgl", 1));
}

TEST_F(RightsTest, RightOfANamedOperator)
{
    addRole("100002", "01");
    addOperator("100002", "li", "100002");
    csCgyh = "1"; // no warehouse condition here
    EXPECT_TRUE(hasRightOf("kcgl", 2, "li"));
    // The operator name matches regardless of letter case.
    EXPECT_TRUE(hasRightOf("kcgl", 2, "LI"));
    EXPECT_FALSE(hasRightOf("kcgl", 1, "li"));
    EXPECT_FALSE(hasRightOf("kcgl", 3, "li"));
    EXPECT_FALSE(hasRightOf("kcgl", 1, "nobody"));
    // The name admin passes even at position 60, although no role string here is that long.
    EXPECT_TRUE(hasRightOf("kcgl", 60, "admin"));
}

TEST_F(RightsTest, LogRowsAreStampedAndCut)
{
    adminName = "张三";
    // The clock is pinned so that log_time can be compared exactly.
    setFixedNow(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 3)));
    const QString longNote = QString(199, QChar(0x8D27)) + QString(51, 'x'); // 250 characters
    writeLog("登录系统");
    writeLog(longNote);
    writeLog(QString(199, 'a') + QString::fromUcs4(U"\U00020000")); // would split a pair at 200
    const ResultSet rs = db().select("select log_time,a_name,log_note from jxc_log order by id");
    ASSERT_EQ(rs.rowCount(), 3);
    EXPECT_EQ(rs.text(0, 0), "2024-03-07 09:05:03");
    EXPECT_EQ(rs.text(0, 1), "张三");
    EXPECT_EQ(rs.text(0, 2), "登录系统");
    EXPECT_EQ(rs.text(1, 2), longNote.left(200));
    // 199 letters plus a surrogate pair make 201 UTF-16 units. A plain cut at 200 would keep half
    // the pair, so the stored note stops at 199.
    EXPECT_EQ(rs.text(2, 2), QString(199, 'a'));
}

TEST(VetoHooks, AcceptEveryDocument)
{
    // Both hooks answer "ok" for this sample document number and date.
    EXPECT_EQ(verifyDjDate("XS24030710001", "2024-03-07"), "ok");
    EXPECT_EQ(verifyUnCheckDj("XS24030710001"), "ok");
}
