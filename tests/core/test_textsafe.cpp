/*
 * Table-driven check of the three text sanitisers: each case gives an input and the expected
 * results of sqlSafe, sqlSafeName and sqlSafeSpec, showing which ASCII punctuation each maps to
 * full-width forms, drops or keeps, and that plain or empty text passes unchanged.
 */
#include "core/loginState.h"
#include "core/textSafe.h"
#include "tests/core/logintestdb.h"

TEST(SqlSafe, CharacterMaps)
{
    struct Case { const char *in, *full, *name, *spec; };
    const Case cases[] = {
        {"a'b%c^d", "a‘b％cd", "a‘b％cd", "a‘b％c^d"},
        {"?!$&,", "？！￥＆，", "？！￥＆，", "？!$&,"},
        {"(x)+y-z/w", "（x）＋y－z／w", "(x)+y-z/w", "(x)+y-z/w"},
        {"a@b~c\"d`e", "a＠b～c“de", "a＠b～c“de", "a@b~c\"de"},
        {"普通文字 123", "普通文字 123", "普通文字 123", "普通文字 123"},
        {"", "", "", ""},
    };
    for (const Case &c : cases) {
        const QString in = QString::fromUtf8(c.in);
        EXPECT_EQ(sqlSafe(in), QString::fromUtf8(c.full)) << c.in;
        EXPECT_EQ(sqlSafeName(in), QString::fromUtf8(c.name)) << c.in;
        EXPECT_EQ(sqlSafeSpec(in), QString::fromUtf8(c.spec)) << c.in;
    }
}
