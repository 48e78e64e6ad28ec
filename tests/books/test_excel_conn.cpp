#include "tests/support/test_support.h"
#include "base/workbook/workbook.h"
#include "books/data_module.h"

#include <QFile>

namespace {
QString fixture(const char *name) { return QStringLiteral(HV_TEST_DATA "/workbook/") + QString::fromUtf8(name); }

QStringList rowTexts(const ResultSet &rs, int row)
{
    QStringList out;
    for (int c = 0; c < rs.colCount(); ++c) out << (rs.isNull(row, c) ? QStringLiteral("<null>") : rs.text(row, c));
    return out;
}
} // namespace

class ExcelConnTest : public DbTest {};

// The same sheet saved by a spreadsheet program as .xlsx and as .xls reads the
// same: first sheet only, first row as column names, cells as shown.
TEST_F(ExcelConnTest, FirstSheetOfBothFormats)
{
    for (const char *file : {"sample.xlsx", "sample.xls"}) {
        SCOPED_TRACE(file);
        openExcel(fixture(file));
        TF_DataModule *dm = dataModule();
        EXPECT_FALSE(dm->XLSConn.isConnected()); // opened by the first query
        const QStringList sheets = dm->XLSConn.tableNames();
        ASSERT_EQ(sheets, QStringList({QStringLiteral("商品 清单"), QStringLiteral("Sheet2")}));

        const ResultSet &head = openQuery(dm->Q_Excel, "select * from [" + sheets.first() + "] where 1>2");
        EXPECT_EQ(head.rowCount(), 0);
        EXPECT_EQ(head.columns, QStringList({"商品编号", "商品名称", "单位", "预设进价", "数量", "注册证号有效期", "合格",
                                             "商品条码", "F9"}));

        const ResultSet &rs = openQuery(dm->Q_Excel, "select * from [" + sheets.first() + "] ");
        ASSERT_EQ(rs.rowCount(), 5);
        EXPECT_EQ(rowTexts(rs, 0), QStringList({"0001", "电子血压计", "台", "12.5", "3", "2026-03-10", "1",
                                                "6901234567890", "<null>"}));
        EXPECT_EQ(rowTexts(rs, 1), QStringList({"0002", "体温计 'A'", "支", "0.1", "-1234567.891",
                                                "2025-12-31 08:30:00", "0", "<null>", "表外"}));
        EXPECT_EQ(rowTexts(rs, 2), QStringList(9, "<null>")); // an empty row inside the data stays
        // merged B:C shows its value in the top-left cell only
        EXPECT_EQ(rowTexts(rs, 3), QStringList({"0003", "合并单元格", "<null>", "<null>", "<null>", "<null>", "<null>",
                                                "6901234567891", "<null>"}));
        EXPECT_EQ(rs.text(4, "商品名称"), "商品编号");
        closeExcel();
        EXPECT_FALSE(dm->XLSConn.isConnected());
        EXPECT_FALSE(dm->Q_Excel.isActive());
    }
}

TEST_F(ExcelConnTest, QueriesAndErrors)
{
    TF_DataModule *dm = dataModule();
    openExcel(fixture("sample.xlsx"));
    // a sheet by name (also in the "name$" form), the second sheet too
    EXPECT_EQ(openQuery(dm->Q_Excel, "SELECT * FROM [Sheet2$]").columns, QStringList({"不要读", "99"}));
    EXPECT_THROW(openQuery(dm->Q_Excel, "select * from [NoSuchSheet]"), Workbook::Error);
    EXPECT_THROW(openQuery(dm->Q_Excel, "select a from [Sheet2]"), SqlError);
    EXPECT_THROW(openQuery(dm->Q_Excel, "select * from [Sheet2] where x=1"), SqlError);
    prepareQuery(dm->Q_Excel, "delete from [Sheet2]");
    EXPECT_THROW(dm->Q_Excel.exec(), SqlError);

    // a file that is not a workbook fails when the first query opens, with a
    // message of its own; the import forms show kNotExcelMessage
    QFile f(dir() + "list.xlsx");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("code,name\n1,a\n");
    f.close();
    openExcel(f.fileName());
    try {
        dm->XLSConn.tableNames();
        ADD_FAILURE() << "no error";
    } catch (const Workbook::Error &e) {
        EXPECT_EQ(e.kind(), Workbook::ErrorKind::NotWorkbook);
        EXPECT_EQ(e.message(), Workbook::errorMessage(Workbook::ErrorKind::NotWorkbook));
    }
    // pointing at another file drops what was read before
    openExcel(fixture("sample.xls"));
    EXPECT_EQ(dm->XLSConn.tableNames().size(), 2);
}
