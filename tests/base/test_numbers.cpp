#include "tests/support/test_support.h"
#include "base/numbers.h"
#include "base/sql_conn.h"
#include "base/text_safe.h"
#include "base/workbook/workbook.h"

#include <cmath>
#include <limits>

// A value no column carries is never shown as "0": every number text shows
// the same visible form, and the check refuses it, typed or read from a cell.
TEST(Numbers, NonFiniteAndOutOfRangeValuesAreVisibleAndRefused)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const struct { double v; const char *text; } shown[] = {{nan, "NaN"}, {inf, "Inf"}, {-inf, "-Inf"}};
    for (const auto &s : shown) {
        EXPECT_EQ(numText(s.v), s.text);
        EXPECT_EQ(formatFloat(QStringLiteral("#,##0.00"), s.v), s.text);
        EXPECT_EQ(formatFloat(QString(), s.v), s.text);
        EXPECT_EQ(Workbook::numberText(s.v), s.text);
        EXPECT_FALSE(isStorableNumber(s.v));
    }

    // Below 9e13 an amount keeps its cents; 99,999,999,999,999.99 would not.
    EXPECT_TRUE(isStorableNumber(89999999999999.99));
    EXPECT_TRUE(isStorableNumber(-89999999999999.99));
    EXPECT_FALSE(isStorableNumber(9e13));
    EXPECT_FALSE(isStorableNumber(-9e13));
    EXPECT_FALSE(isStorableNumber(99999999999999.99));
    EXPECT_FALSE(isStorableNumber(999999999999999.0));
    EXPECT_EQ(impossibleNumber(12.5, "数量"), "");
    EXPECT_EQ(impossibleNumber(1e17 + 1, "第1行的数量"), "第1行的数量“1e+17”不是有效的数值（绝对值须小于90万亿）");
    EXPECT_EQ(impossibleNumber(-inf, "单价"), "单价“-Inf”不是有效的数值（绝对值须小于90万亿）");

    // Text: numbers past the limit and the words of NaN and infinity are
    // refused; storable numbers and text that is no number pass to the caller.
    const struct { const char *text; bool refused; } texts[] = {
        {"12.5", false},  {" -3 ", false},     {"89999999999999.99", false}, {"1e14", true}, {"abc", false},
        {"999999999999999", true},             {"99999999999999.99", true},
        {"", false},      {"1,000", false},    {"1e15", true},             {"1E400", true}, {"-1e400", true},
        {"100000000000000001", true},          {"nan", true},              {"INF", true},   {"-Infinity", true},
        {" +inf ", true}, {"12e", false},
    };
    for (const auto &t : texts) {
        SCOPED_TRACE(t.text);
        const QString r = impossibleNumberText(QString::fromLatin1(t.text), QStringLiteral("单价"));
        EXPECT_EQ(!r.isEmpty(), t.refused) << r.toStdString();
        if (t.refused) EXPECT_EQ(r, "单价“" + QString::fromLatin1(t.text).trimmed() + "”不是有效的数值（绝对值须小于90万亿）");
    }
}
