// An operator whose password was stored in the older form signs in with it
// once; the stored value is then of the current form.
#include "tests/shell/shell_fixture.h"

TEST_F(ShellTest, OlderPasswordHashIsRewrittenAtSignIn)
{
    execSql("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_jyt,a_jy,a_pos,a_zreoje) values ('100009','老员工','100001',?,0,0,0,0)",
            {legacyPasswordHash(QStringLiteral("a(b)c"))});
    EXPECT_FALSE(checkOperatorPassword(QStringLiteral("老员工"), QStringLiteral("abc")).found());
    EXPECT_TRUE(checkOperatorPassword(QStringLiteral("老员工"), QStringLiteral(" a(b)c ")).found());
    const QString stored = queryScalar("select a_pwd from jxc_admin where a_sn='100009'");
    EXPECT_TRUE(stored.startsWith(QLatin1String("$argon2id$")));
    EXPECT_TRUE(checkOperatorPassword(QStringLiteral("老员工"), QStringLiteral("a(b)c")).found());
}
