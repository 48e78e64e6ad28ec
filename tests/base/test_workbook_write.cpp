#include "base/workbook/workbook.h"
#include "base/workbook/workbook_writer.h"
#include "tests/base/sheet_lines.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Workbook;
using Kind = ExportColumn::Kind;

namespace {
SheetData readBack(const QString &path, QString *sheetName = nullptr)
{
    auto r = openWorkbook(path);
    if (sheetName) *sheetName = r->sheetNames().value(0);
    return r->readSheet(0);
}

ExportGrid sampleGrid()
{
    ExportGrid g;
    g.sheetName = QStringLiteral("商品 [列表]");
    ExportColumn code{QStringLiteral("商品编号")};
    ExportColumn hidden{QStringLiteral("内部"), false};
    ExportColumn name{QStringLiteral("商品名称")};
    ExportColumn price{QStringLiteral("进价"), true, Kind::Number, 2, true, Qt::AlignRight, QStringLiteral("1246.9")};
    ExportColumn qty{QStringLiteral("数量"), true, Kind::Number, -1, false, Qt::AlignRight, QStringLiteral("合计")};
    ExportColumn date{QStringLiteral("有效期"), true, Kind::Date};
    ExportColumn ok{QStringLiteral("审核"), true, Kind::Boolean};
    g.columns = {code, hidden, name, price, qty, date, ok};
    g.columns[0].footer = QStringLiteral("共3条");
    const QVector<QVector<QVariant>> rows = {
        {"0001", "x", "电子血压计", 12.5, 3, QDate(2026, 3, 10), true},
        {"0002", "x", QString(4000, u'长') + "尾", "1234.4", 0.1, "2025-12-31 08:30:00", "False"},
        {"", "x", QVariant(), QVariant(), -7, "不是日期", QVariant()},
    };
    g.rowCount = rows.size();
    g.value = [rows](int r, int c) { return rows[r][c]; };
    return g;
}
} // namespace

// What we write reads back through our reader, in both formats: hidden
// columns left out, captions, text kept as text, numbers, dates, booleans,
// long text, the footer row.
TEST(WorkbookWrite, RoundTripBothFormats)
{
    QTemporaryDir tmp;
    for (const char *file : {"out.xlsx", "out.XLS"}) {
        SCOPED_TRACE(file);
        const QString path = tmp.filePath(QString::fromLatin1(file));
        exportGrid(path, sampleGrid());
        QString sheet;
        const SheetData s = readBack(path, &sheet);
        EXPECT_EQ(sheet, QStringLiteral("商品 列表"));
        const QStringList got = lines(s);
        ASSERT_EQ(got.size(), 5);
        EXPECT_EQ(got[0], "商品编号|商品名称|进价|数量|有效期|审核");
        // freexl gives the booleans of .xls as numbers
        const bool xls = path.endsWith("XLS");
        EXPECT_EQ(got[1], "0001|电子血压计|12.5|3|2026-03-10|" + QString(xls ? "1" : "TRUE"));
        EXPECT_EQ(got[2].section(u'|', 0, 0), "0002");
        EXPECT_EQ(got[2].section(u'|', 1, 1).size(), 4001);
        EXPECT_EQ(got[2].section(u'|', 2), "1234.4|0.1|2025-12-31|" + QString(xls ? "0" : "FALSE"));
        EXPECT_EQ(got[3], "~|~|~|-7|不是日期|~");
        EXPECT_EQ(got[4], "共3条|~|1246.9|合计|~|~");
        EXPECT_FALSE(QFile::exists(tmp.filePath(".~" + QString::fromLatin1(file) + ".part")));
    }
}

TEST(WorkbookWrite, ModelLimitsAndFailures)
{
    QTemporaryDir tmp;
    QStandardItemModel model(70000, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("金额")});
    for (int r = 0; r < model.rowCount(); ++r) {
        model.setData(model.index(r, 0), QStringLiteral("%1").arg(r, 5, 10, QLatin1Char('0')));
        model.setData(model.index(r, 1), r * 0.5);
    }
    // the amount first, then the code; captions from the model
    const ExportGrid g = gridFromModel(&model, {ExportColumn{{}, true, Kind::Number, 1}, ExportColumn{}}, {1, 0});
    const QString xlsx = tmp.filePath("big.xlsx");
    exportGrid(xlsx, g);
    const SheetData s = readBack(xlsx);
    ASSERT_EQ(s.rows.size(), 70001);
    EXPECT_EQ(lines(s).at(0), "金额|编号");
    EXPECT_EQ(lines(s).at(70000), "34999.5|69999");

    // past the row limit of .xls: a clear error, and the file that was there stays
    const QString xls = tmp.filePath("big.xls");
    {
        QFile f(xls);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    try {
        exportGrid(xls, g);
        ADD_FAILURE() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), ErrorKind::TooManyRows);
    }
    QFile f(xls);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old");
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // a folder that cannot be written
    EXPECT_THROW(exportGrid(tmp.filePath("no/such/dir/x.xlsx"), sampleGrid()), Error);
    EXPECT_THROW(exportGrid(tmp.filePath("no/such/dir/x.xls"), sampleGrid()), Error);
}

// Text a cell cannot hold as it is: control characters stay, a NUL is
// dropped, a lone surrogate becomes U+FFFD, text that looks like a formula or
// like an escape stays the text it is, and the cut at 32767 never splits a
// character. (freexl cannot read a string spread over more than two records,
// so the long texts are checked in .xlsx only.)
TEST(WorkbookWrite, TextCellsCannotHoldAsIs)
{
    QTemporaryDir tmp;
    const QString lone = QString(QChar(0xD83D)) + QStringLiteral("x");
    const QString emoji = QString::fromUtf8("😀");
    struct Case { QString in, want; bool xlsxOnly; };
    const QVector<Case> cases = {
        {QStringLiteral("a\x01" "b\tc\x1f" "d\r\ne"), QStringLiteral("a\x01" "b\tc\x1f" "d\r\ne"), false},
        {QString(QChar(0)) + QStringLiteral("z"), QStringLiteral("z"), false},
        {lone, QString(QChar(QChar::ReplacementCharacter)) + QStringLiteral("x"), false},
        {QStringLiteral("=SUM(A1:A2)"), QStringLiteral("=SUM(A1:A2)"), false},
        {QStringLiteral("_x0041_ x_x00zz_"), QStringLiteral("_x0041_ x_x00zz_"), false},
        {QString(40000, u'长'), QString(32767, u'长'), true},
        {QString(32766, u'a') + emoji, QString(32766, u'a'), true},
        // its escape takes the room of the last characters
        {QString(32760, u'a') + QStringLiteral("_x0041_"), QString(32760, u'a') + QStringLiteral("_"), true},
    };
    ExportGrid g;
    g.sheetName = QString(30, u'表') + emoji;
    g.columns = {ExportColumn{QStringLiteral("=A1")}};
    for (const char *file : {"t.xlsx", "t.xls"}) {
        SCOPED_TRACE(file);
        const bool xls = QByteArray(file).endsWith(".xls");
        QVector<QString> want;
        QVector<QString> in;
        for (const Case &c : cases)
            if (!(xls && c.xlsxOnly)) {
                in << c.in;
                want << c.want;
            }
        g.rowCount = int(in.size());
        g.value = [in](int r, int) { return QVariant(in[r]); };
        const QString path = tmp.filePath(QString::fromLatin1(file));
        exportGrid(path, g);
        QString sheet;
        const SheetData s = readBack(path, &sheet);
        EXPECT_EQ(sheet, QString(30, u'表'));
        ASSERT_EQ(s.rows.size(), in.size() + 1);
        EXPECT_EQ(s.rows[0][0].toString(), "=A1");
        for (int r = 0; r < want.size(); ++r) EXPECT_EQ(s.rows[r + 1][0].toString(), want[r]) << r;
    }
}
