/*
 * Tests for text helpers: the escaping functions that swap or drop characters, pinyin initials
 * (directly and through the ANSI code page), amounts written in Chinese capital numerals,
 * formatFloat pictures and pictureDigits, and the number-format setters. The setters read the
 * login-state globals csHbfh, csXsws, cbjsNum and csJews, so that test sets them and resets them
 * before and after. Key labels, posOfNth and posKeyName close the file; posKeyName reads the
 * jxc_gnb table of a test database.
 */
#include "books/login_state.h"
#include "base/pinyin.h"
#include "base/text_safe.h"
#include "books/formats.h"
#include "base/numbers.h"
#include "tests/books/login_test_db.h"

TEST(SqlSafe, CharacterMaps)
{
    // In these rows all three functions drop the backtick; sqlSafe and sqlSafeName drop the caret;
    // only sqlSafe makes brackets and arithmetic signs full-width; sqlSafeSpec changes only the
    // quote, percent sign and question mark.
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
        // Streaming c.in names the row that failed, since all rows share one loop.
        EXPECT_EQ(sqlSafe(in), QString::fromUtf8(c.full)) << c.in;
        EXPECT_EQ(sqlSafeName(in), QString::fromUtf8(c.name)) << c.in;
        EXPECT_EQ(sqlSafeSpec(in), QString::fromUtf8(c.spec)) << c.in;
    }
}

TEST(PinyinInitials, TableRowsMixedTextAndOutsiders)
{
    struct Case { const char *in, *want; };
    const Case cases[] = {
        {"仓库a1", "CKA1"},
        {"重庆", "ZQ"},                      // first reading only
        {"一丁万乐医国器械疗行长", "YDWLYGQXLXC"}, // the fixed rows
        {"医疗器械(一次性)", "YLQX(YCX)"},
        {"注射器 5ml", "ZSQ 5ML"},
        {"Abc-xyz", "ABC-XYZ"},
        {"é€㐀〇😀", "é€㐀〇😀"},        // outside the table: unchanged
        {"龥", "Y"},                           // U+9FA5, the last entry
        {"", ""},
    };
    for (const Case &c : cases) EXPECT_EQ(pinyinInitials(QString::fromUtf8(c.in)), QString::fromUtf8(c.want)) << c.in;
    // Pinning the table's byte length makes a shortened or lengthened table fail even when the
    // sampled characters above still map.
    EXPECT_EQ(QByteArray(kPinyinInitials).size(), 20902);
}

TEST(PinyinInitials, ThroughTheAnsiCodePage)
{
    EXPECT_EQ(pinyinInitialsAnsi(QString::fromUtf8("血压计")), "XYJ");
    // A character the code page cannot hold arrives as "?".
    EXPECT_EQ(pinyinInitialsAnsi(QString::fromUtf8("口罩😀")), "KZ?");
}

TEST(MoneyToChinese, Cases)
{
    struct Case { const char *in, *want; };
    // Empty input reads as zero, while an exponent, a letter, a thousands comma or a second point
    // gives an empty string. Amounts round to fen first: 9.999 becomes 10.00, giving 壹拾元整, and
    // -0.001 becomes zero and loses its sign. A gap of zero digits gives one 零, as in 10001.
    const Case cases[] = {
        {"100", "壹佰元整"},
        {"10001", "壹万零壹元整"},
        {"110000", "壹拾壹万元整"},
        {"100000000", "壹亿元整"},
        {"100010000", "壹亿零壹万元整"},
        {"1.05", "壹元零伍分"},
        {"0.5", "伍角"},
        {"0.05", "零伍分"},
        {"1234.56", "壹仟贰佰叁拾肆元伍角陆分"},
        {"1000000.1", "壹佰万元壹角"},
        {"-8", "负捌元整"},
        {"0", "零元整"},
        {"", "零元整"},
        {"1E-5", ""},
        {"12a", ""},
        {"1,234", ""},
        {"1.2.3", ""},
        {"1000000", "壹佰万元整"},
        {"20300.07", "贰万零叁佰元零柒分"},
        {"1000000000000", "壹万亿元整"},
        {"-0.5", "负伍角"},
        // more decimals than fen: rounded as the figure is printed
        {"12.345", "壹拾贰元叁角伍分"},
        {"12.344", "壹拾贰元叁角肆分"},
        {"9.999", "壹拾元整"},
        {"-0.001", "零元整"},
        {"-0.00", "零元整"},
    };
    for (const Case &c : cases) EXPECT_EQ(moneyToChinese(QString::fromUtf8(c.in)), QString::fromUtf8(c.want)) << c.in;
}

TEST(FormatFloat, Pictures)
{
    struct Case { const char *pic; double v; const char *want; };
    // The part before ';' formats non-negative values and the part after formats negative ones.
    // "0" forces a digit and "#" shows none for a leading zero, so -0.5 under "-#.00" gives
    // "-.50". -0.4 rounds to 0 and uses the positive part with no sign. 999.995 carries into a new
    // thousands group.
    const Case cases[] = {
        {"￥,0.00;-￥,0.00", 1234.5, "￥1,234.50"},
        {"￥,0.00;-￥,0.00", -1234567.891, "-￥1,234,567.89"},
        {"#,0;-#,0", 1234, "1,234"},
        {"#,0;-#,0", -0.4, "0"},
        {"#0.00;-#.00", -0.5, "-.50"},
        {"#0.00;-#.00", 0.5, "0.50"},
        {"#;-#", 0, ""},
        {"#;-#", 3, "3"},
        {"#0;-#0", 0, "0"},
        {"#0.000;-#.000", 2.0005, "2.001"},
        {"#,0.00;-#,0.00", 0.125, "0.13"},
        {"#,0.00;-#,0.00", 999.995, "1,000.00"},
        {"0.00", -3.2, "-3.20"},
        {"", 2.5, "2.5"},
    };
    for (const Case &c : cases) EXPECT_EQ(formatFloat(QString::fromUtf8(c.pic), c.v), QString::fromUtf8(c.want)) << c.pic << " " << c.v;
}

TEST(FormatFloat, PictureDigitsAsRendered)
{
    struct Case { const char *pic; int decimals; bool thousands; };
    const Case cases[] = {
        {"", -1, false},
        {"0", 0, false},
        {"0.00%;-0.00%", 2, false},
        {"￥,0.00;-￥,0.00", 2, true},
        {"#0.0#;-#.0#", 2, false},
        {"\"No.\"0", 0, false}, // a quoted point is text, not the decimal point
    };
    for (const Case &c : cases) {
        // These start values are ones no row expects, so every row checks that both outputs were
        // written.
        int decimals = 99;
        bool thousands = true;
        pictureDigits(QString::fromUtf8(c.pic), &decimals, &thousands);
        EXPECT_EQ(decimals, c.decimals) << c.pic;
        EXPECT_EQ(thousands, c.thousands) << c.pic;
    }
}

TEST(DisplayFormats, SettersFollowTheDecimals)
{
    resetLoginState();
    csHbfh = "￥";
    csXsws = 2;
    cbjsNum = 0;
    csJews = "3";
    NumberFormat f;
    setJeEditFormat(f);
    EXPECT_EQ(f.displayFormat, "￥,0.00;-￥,0.00");
    EXPECT_EQ(f.decimals, 2);
    EXPECT_EQ(f.maxLength, 15);
    f = {};
    setJeColumnFormat(f);
    EXPECT_TRUE(f.currencyEditor);
    EXPECT_EQ(f.decimals, 2);
    f = {};
    setJeBandColumnFormat(f);
    EXPECT_TRUE(f.currencyEditor);
    EXPECT_EQ(f.decimals, -1);
    f = {};
    // These results equal footerFormat(3) and footerFormat(2), so the footer setter follows csJews
    // "3" and the band footer follows csXsws 2.
    setJeFooterFormat(f);
    EXPECT_EQ(f.displayFormat, "#,0.000;-#,0.000");
    setJeBandFooterFormat(f);
    EXPECT_EQ(f.displayFormat, "#,0.00;-#,0.00");
    f = {};
    setSlEditFormat(f);
    EXPECT_EQ(f.displayFormat, "#;-#");
    EXPECT_EQ(formatFloat(f.displayFormat, 0), ""); // zero shows as an empty field
    EXPECT_EQ(f.maxLength, 13);
    setSlColumnFormat(f);
    EXPECT_EQ(f.displayFormat, "#0;-#0");
    setSlFooterFormat(f);
    EXPECT_EQ(f.displayFormat, "#0;-#0");
    setSlBandFooterFormat(f);
    EXPECT_EQ(f.displayFormat, "#;-#");
    setSlBandColumnFormat(f);
    EXPECT_EQ(f.displayFormat, "#;-#");

    csHbfh = "";
    csXsws = 0;
    f = {};
    setJeColumnFormat(f);
    EXPECT_EQ(f.displayFormat, "#,0;-#,0");
    EXPECT_EQ(formatFloat(f.displayFormat, 1234), "1,234");

    // Out of range: nothing changes.
    csXsws = 9;
    cbjsNum = -1;
    csJews = "x";
    NumberFormat keep{"kept", 5, 7, false};
    for (auto setter : {setJeEditFormat, setJeColumnFormat, setJeBandColumnFormat, setJeFooterFormat,
                        setJeBandFooterFormat, setSlEditFormat, setSlColumnFormat, setSlBandColumnFormat,
                        setSlFooterFormat, setSlBandFooterFormat}) {
        NumberFormat g = keep;
        setter(g);
        EXPECT_EQ(g.displayFormat, "kept");
        EXPECT_EQ(g.decimals, 5);
        EXPECT_EQ(g.maxLength, 7);
        EXPECT_FALSE(g.currencyEditor);
    }

    // The sl pictures drop the leading zero on negatives. With n 0, slFormat is "#;-#", so zero
    // shows as an empty field.
    struct P { int n; const char *je, *footer, *sl, *slColumn; };
    const P pictures[] = {
        {0, "S,0;-S,0", "#,0;-#,0", "#;-#", "#0;-#0"},
        {1, "S,0.0;-S,0.0", "#,0.0;-#,0.0", "#0.0;-#.0", "#0.0;-#.0"},
        {8, "S,0.00000000;-S,0.00000000", "#,0.00000000;-#,0.00000000", "#0.00000000;-#.00000000", "#0.00000000;-#.00000000"},
    };
    for (const P &p : pictures) {
        EXPECT_EQ(jeFormat(p.n, "S"), p.je);
        EXPECT_EQ(footerFormat(p.n), p.footer);
        EXPECT_EQ(slFormat(p.n), p.sl);
        EXPECT_EQ(slColumnFormat(p.n), p.slColumn);
    }
    resetLoginState();
}

TEST(KeysAndPositions, LabelsAndNthOccurrence)
{
    struct K { int vk; const char *want; };
    // Codes outside the labelled set, such as 38, 40, 124, 0 and 65, give an empty string. The
    // keypad codes 107, 109 and 111 give the same signs as 187, 189 and 191.
    const K keys[] = {{32, "Space"}, {33, "Page Up"}, {34, "Page Down"}, {35, "End"}, {36, "Home"}, {37, "←"},
                      {38, ""},      {39, "→"},       {40, ""},          {45, "Insert"}, {46, "Delete"}, {107, "+"},
                      {109, "-"},    {111, "/"},      {112, "F1"},       {123, "F12"}, {124, ""},   {186, ";"},
                      {187, "="},    {188, ","},      {189, "-"},        {191, "/"},   {192, "`"},  {219, "["},
                      {220, "\\"},   {221, "]"},      {222, "'"},        {0, ""},      {65, ""}};
    for (const K &k : keys) EXPECT_EQ(keyName(k.vk), QString::fromUtf8(k.want)) << k.vk;

    // Positions are 1-based and 0 means not found. In the SQL row, the second "order" starts at
    // character 28, after "select * from t order by a ".
    EXPECT_EQ(posOfNth("aa", "aaaa", 1), 1);
    EXPECT_EQ(posOfNth("aa", "aaaa", 2), 2); // overlapping matches count
    EXPECT_EQ(posOfNth("aa", "aaaa", 9), 3); // fewer: the last one found
    EXPECT_EQ(posOfNth("x", "abc", 1), 0);
    EXPECT_EQ(posOfNth("order", "select * from t order by a order by b", 2), 28);
    EXPECT_EQ(posOfNth("", "abc", 1), 0);
}

// Derives from DbTest so that db() gives a database for the jxc_gnb script.
class PosKeyTest : public DbTest {};

TEST_F(PosKeyTest, KeyOfAFunction)
{
    // gn_jz is declared int, but the second row stores 'x'. The value 116 is four past 112, which
    // keyName labels F1, and comes back as "F5". The unconvertible row raises ConvertError, and a
    // missing name gives an empty string.
    db().execScript("create table jxc_gnb (id integer primary key, gn_name nvarchar(32), gn_jz int);"
                    "insert into jxc_gnb (gn_name,gn_jz) values ('结账',116);"
                    "insert into jxc_gnb (gn_name,gn_jz) values ('坏键','x');");
    EXPECT_EQ(posKeyName("结账"), "F5");
    EXPECT_EQ(posKeyName("没有"), "");
    EXPECT_THROW(posKeyName("坏键"), ConvertError);
}
