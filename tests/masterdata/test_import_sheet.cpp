// The sheet every import reads: a row of totals (the footer of a list the
// program exported, or one typed under the rows) is left out wherever it
// stands, so no import turns it into a record; every other row stays.
#include "masterdata/workbook_sheet.h"
#include "tests/masterdata/import_support.h"
#include "tests/support/test_support.h"

namespace {
class ImportSheetTest : public DbTest {};
} // namespace

TEST_F(ImportSheetTest, RowsOfTotalsAreLeftOut)
{
    const struct { const char *name, *other; bool kept; } rows[] = {
        {"甲", "3", true},
        {"记录数", "3", false},          // a caption alone, its count beside it
        {"", "记录数：2", false},         // the caption before its figure, in any column
        {"合计：", "1,234.00", false},
        {"商品合计:", "", false},
        {"合计人数：5", "", false},
        {" 总计 ￥12.50 ", "", false},
        {"小计", "", false},
        {"合计数据", "", true},           // a text that only begins like one
        {"记录数据", "4", true},
        {"乙", "", true},
        {"丙", "小计", true},             // a record whose other text reads like one
    };
    QList<QStringList> cells;
    QStringList kept;
    for (const auto &r : rows) {
        cells << QStringList{QString::fromUtf8(r.name), QString::fromUtf8(r.other)};
        if (r.kept) kept << QString::fromUtf8(r.name);
    }
    for (const char *file : {"rows.xlsx", "rows.xls"}) {
        SCOPED_TRACE(file);
        writeSheet(dir() + file, {"名称", "其它"}, cells);
        const std::optional<ResultSet> sheet = readFirstSheet(dir() + file);
        ASSERT_TRUE(sheet);
        QStringList names;
        for (int r = 0; r < sheet->rowCount(); ++r) names << sheet->text(r, 0);
        EXPECT_EQ(names, kept);
    }
}
