#include "base/workbook/workbook.h"
#include "base/workbook/cell_marks.h"
#include "base/workbook/xlsx_reader.h"
#include "tests/base/sheet_lines.h"
#include "tests/base/zip_maker.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace Workbook;

namespace {
QString fixture(const char *name) { return QStringLiteral(HV_TEST_DATA "/workbook/") + QString::fromUtf8(name); }

QByteArray readFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

SheetData readXlsx(const QByteArray &zip, const Limits &limits = {})
{
    XlsxReader r(zip, limits);
    return r.readSheet(0);
}
} // namespace

TEST(WorkbookRead, CellKindsOfHandWrittenPackage)
{
    // What other programs write: inline and rich strings with phonetic runs,
    // booleans, errors, formula strings, ISO dates, escapes, cells and rows
    // without references, custom date and time formats.
    const QByteArray styles =
        "<numFmts count=\"4\"><numFmt numFmtId=\"164\" formatCode=\"[$-804]yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"0.00_);[Red]\\(0.00\\)\"/>"
        "<numFmt numFmtId=\"166\" formatCode=\"[h]:mm:ss\"/>"
        "<numFmt numFmtId=\"167\" formatCode=\"0.00E+00\"/></numFmts>"
        "<cellXfs count=\"7\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/><xf numFmtId=\"166\"/>"
        "<xf numFmtId=\"14\"/><xf numFmtId=\"22\"/><xf numFmtId=\"167\"/></cellXfs>";
    const QByteArray shared =
        "<si><t>plain</t></si>"
        "<si><r><t>富</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">文本 </t></r><rPh sb=\"0\" eb=\"1\"><t>フ</t></rPh></si>"
        "<si><t>a_x000D_b</t></si>";
    const QByteArray sheet =
        "<row r=\"2\"><c r=\"B2\" t=\"s\"><v>0</v></c><c r=\"C2\" t=\"s\"><v>1</v></c><c r=\"D2\" t=\"s\"><v>2</v></c></row>"
        "<row r=\"3\"><c r=\"B3\" t=\"inlineStr\"><is><t>内联</t></is></c><c t=\"b\"><v>1</v></c><c t=\"b\"><v>0</v></c>"
        "<c t=\"e\"><v>#N/A</v></c></row>"
        "<row><c r=\"B4\" t=\"str\"><f>A1&amp;\"x\"</f><v>公式</v></c><c t=\"d\"><v>2024-03-10T00:00:00</v></c>"
        "<c s=\"1\"><v>45361</v></c><c s=\"2\"><v>12</v></c></row>"
        "<row r=\"6\"><c r=\"B6\" s=\"3\"><v>0.5</v></c><c r=\"C6\" s=\"4\"><v>45361.75</v></c><c r=\"D6\" s=\"5\"><v>45361.75</v></c>"
        "<c r=\"E6\" s=\"6\"><v>1.5E-3</v></c><c r=\"F6\"><v>1.0000000000000002</v></c><c r=\"G6\" s=\"0\"/></row>";
    const SheetData s = readXlsx(makeZip(workbookParts(sheet, shared, styles)));
    EXPECT_EQ(s.firstRow, 1);
    EXPECT_EQ(s.firstColumn, 1);
    EXPECT_EQ(lines(s), QStringList({
                            "plain|富文本 |a\rb|~|~",
                            "内联|TRUE|FALSE|#N/A|~",
                            "公式|2024-03-10|2024-03-10|12|~",
                            "~|~|~|~|~",
                            "12:00:00|2024-03-10|2024-03-10 18:00:00|0.0015|1",
                        }));
}

// A formula the file holds without its result (written by a script, never
// calculated) has no known value: it reads as its own marker, neither empty
// nor 0; a formula with its stored result reads as that result.
TEST(WorkbookRead, FormulaWithoutResultIsMarkedNotEmpty)
{
    // Without <v>, and with an empty <v></v> as scripts write it; a text
    // result alone may be empty.
    const QByteArray sheet = "<row r=\"1\"><c r=\"A1\"><f>1+2</f><v>3</v></c><c r=\"B1\"><f>A1*2</f></c>"
                             "<c r=\"C1\" t=\"str\"><f>A1&amp;\"x\"</f></c><c r=\"D1\"><f t=\"shared\" si=\"0\"/></c>"
                             "<c r=\"E1\"><v>5</v></c><c r=\"F1\"><f>A1*3</f><v></v></c><c r=\"G1\"><f>A1</f><v/></c>"
                             "<c r=\"H1\" t=\"str\"><f>\"\"</f><v></v></c><c r=\"I1\" t=\"b\"><f>A1&gt;1</f><v></v></c></row>";
    const SheetData s = readXlsx(makeZip(workbookParts(sheet)));
    ASSERT_EQ(s.width, 9);
    const QVector<QVariant> &r = s.rows.first();
    EXPECT_EQ(r[0].toString(), "3");
    EXPECT_FALSE(isNoFormulaResult(r[0]));
    for (int c : {1, 2, 3, 5, 6, 8}) {
        EXPECT_TRUE(isNoFormulaResult(r[c])) << c;
        EXPECT_EQ(cellRefusal(r[c]), kNoFormulaResult) << c;
    }
    EXPECT_EQ(r[1].toByteArray(), "=A1*2");
    EXPECT_EQ(r[5].toByteArray(), "=A1*3");
    EXPECT_FALSE(isNoFormulaResult(r[4]));
    EXPECT_TRUE(r[7].isNull()); // an empty text result
}

TEST(WorkbookRead, DateSerialsAndNumbers)
{
    struct Case { double serial; bool d1904; bool withTime; const char *want; };
    const Case cases[] = {
        {1, false, false, "1900-01-01"},     {59, false, false, "1900-02-28"}, {61, false, false, "1900-03-01"},
        {45361, false, false, "2024-03-10"}, {0, true, false, "1904-01-01"},   {45361.5, false, false, "2024-03-10"},
        {45361.5, false, true, "2024-03-10 12:00:00"},
        {45361.99999999, false, true, "2024-03-11"}, // rounds to midnight of the next day
        {-1, false, false, "-1"},
    };
    for (const Case &c : cases) EXPECT_EQ(serialText(c.serial, c.d1904, c.withTime), QString::fromUtf8(c.want)) << c.want;
    EXPECT_EQ(serialText(0.25, false, true, true), "06:00:00");

    struct Num { double v; const char *want; };
    const Num nums[] = {{3.0, "3"}, {-0.5, "-0.5"}, {0.1 + 0.2, "0.3"}, {6901234567890.0, "6901234567890"},
                        {1e20, "100000000000000000000"}, {1.5e-7, "0.00000015"}, {123456.78901234567, "123456.789012346"}};
    for (const Num &n : nums) EXPECT_EQ(numberText(n.v), QString::fromUtf8(n.want)) << n.want;

    using K = XlsxReader::NumKind;
    struct Fmt { int id; const char *code; K want; };
    const Fmt fmts[] = {{0, "", K::Number},         {14, "", K::Date},       {22, "", K::DateTime},
                        {31, "", K::Date},          {20, "", K::Time},       {164, "General", K::Number},
                        {164, "#,##0.00\"元\"", K::Number}, {164, "0.00E+00", K::Number}, {164, "mmm", K::Date},
                        {164, "yyyy\\-mm\\-dd", K::Date},   {164, "h:mm AM/PM", K::Time}, {164, "[Red]0.00", K::Number},
                        {164, "d/m/yyyy h:mm", K::DateTime}, {164, "\"day\" 0", K::Number}};
    for (const Fmt &f : fmts)
        EXPECT_EQ(XlsxReader::classifyFormat(f.id, QString::fromUtf8(f.code)), f.want) << f.id << " " << f.code;
}

TEST(WorkbookRead, DateSystem1904AndSecondSheetIgnored)
{
    QVector<ZipPart> parts = workbookParts("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>0</v></c></row>", {},
                                           "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>",
                                           "<workbookPr date1904=\"1\"/>");
    XlsxReader r(makeZip(parts));
    EXPECT_EQ(lines(r.readSheet(0)), QStringList({"1904-01-01"}));
}

// Bad input of every kind fails with its own kind of error and no crash.
TEST(WorkbookRead, BadFiles)
{
    QTemporaryDir tmp;
    const QByteArray good = readFile(fixture("sample.xlsx"));
    ASSERT_FALSE(good.isEmpty());
    QByteArray flipped = good;
    for (int i = 200; i < 400; ++i) flipped[i] = char(flipped[i] ^ 0x5a); // inside the first member's data

    const QByteArray sheet = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c></row>";
    QVector<ZipPart> noSheets = workbookParts(sheet);
    noSheets[1].data = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheets/></workbook>";
    QVector<ZipPart> encryptedMember = workbookParts(sheet);
    encryptedMember[3].flags = 1;
    QVector<ZipPart> bomb = workbookParts(sheet);
    bomb[3].declaredSize = 2000LL << 20;
    QVector<ZipPart> textBomb = workbookParts(sheet, "<si><t>a</t></si>");
    textBomb[4].declaredSize = 300LL << 20; // held whole, so bounded lower than a sheet
    // One 10 MB string used by 10,000 cells: a small file handing out 100
    // billion characters.
    QByteArray reuse;
    for (int r = 1; r <= 100; ++r) {
        reuse += "<row r=\"" + QByteArray::number(r) + "\">";
        for (int c = 0; c < 100; ++c) reuse += "<c t=\"s\"><v>0</v></c>";
        reuse += "</row>";
    }
    const QVector<ZipPart> sharedReuse = workbookParts(reuse, "<si><t>" + QByteArray(10 << 20, 'x') + "</t></si>");
    QVector<ZipPart> lying = workbookParts(sheet);
    lying[3].declaredSize = 10;
    QVector<ZipPart> badXml = workbookParts("<row r=\"1\"><c r=\"A1\"><v>1</v></row>");
    QVector<ZipPart> badIndex = workbookParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row>", "<si><t>a</t></si>");
    QVector<ZipPart> huge = workbookParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                          "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>");
    QVector<ZipPart> hugeRef = workbookParts("<row r=\"1\"><c r=\"ZZZZZZ1\"><v>1</v></c></row>");
    QVector<ZipPart> missingSheetPart = workbookParts(sheet);
    missingSheetPart.removeAt(3);
    QVector<ZipPart> cutShort = workbookParts(sheet + sheet);
    cutShort[3].data.chop(40);
    QVector<ZipPart> deep = workbookParts("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>" + QByteArray("<r>").repeated(100000) +
                                          QByteArray("</r>").repeated(100000) + "</is></c></row>");
    // an .xls whose string table claims a string longer than its record
    QByteArray badSst = readFile(fixture("sample.xls"));
    const qsizetype sst = badSst.indexOf(QByteArray("\xFC\x00", 2));
    ASSERT_GT(sst, 0);
    badSst[sst + 12] = badSst[sst + 13] = '\xFF';

    // A password-protected .xlsx: a compound file with the encrypted package.
    QByteArray cfb("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    cfb += QByteArray(504, '\0');
    cfb += QByteArray("E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o\0", 28);
    cfb += QByteArray(1024, '\0');

    struct Case { const char *what; QByteArray data; const char *file; ErrorKind want; };
    const Case cases[] = {
        {"text file", "code,name\r\n1,a\r\n", nullptr, ErrorKind::NotWorkbook},
        {"empty file", "", nullptr, ErrorKind::NotWorkbook},
        {"truncated zip", good.left(good.size() / 2), nullptr, ErrorKind::Corrupt},
        {"zip head only", good.left(10), nullptr, ErrorKind::Corrupt},
        {"damaged member", flipped, nullptr, ErrorKind::Corrupt},
        {"zip of something else", makeZip({{"word/document.xml", "<w/>"}}), nullptr, ErrorKind::NotWorkbook},
        {"no worksheet", makeZip(noSheets), nullptr, ErrorKind::NoSheet},
        {"encrypted member", makeZip(encryptedMember), nullptr, ErrorKind::Encrypted},
        {"encrypted package", cfb, nullptr, ErrorKind::Encrypted},
        {"password-protected xls", {}, "encrypted.xls", ErrorKind::Encrypted},
        {"unpacks past the limit", makeZip(bomb), nullptr, ErrorKind::TooLarge},
        {"shared strings past their limit", makeZip(textBomb), nullptr, ErrorKind::TooLarge},
        {"one shared string reused past the text budget", makeZip(sharedReuse), nullptr, ErrorKind::TooLarge},
        {"unpacks to more than it says", makeZip(lying), nullptr, ErrorKind::Corrupt},
        {"malformed sheet", makeZip(badXml), nullptr, ErrorKind::Corrupt},
        {"shared string out of range", makeZip(badIndex), nullptr, ErrorKind::Corrupt},
        {"huge sheet", makeZip(huge), nullptr, ErrorKind::TooLarge},
        {"reference off the sheet", makeZip(hugeRef), nullptr, ErrorKind::TooLarge},
        {"sheet part missing", makeZip(missingSheetPart), nullptr, ErrorKind::Corrupt},
        {"sheet cut short", makeZip(cutShort), nullptr, ErrorKind::Corrupt},
        {"nesting too deep", makeZip(deep), nullptr, ErrorKind::Corrupt},
        {"xls string table damaged", badSst, nullptr, ErrorKind::Corrupt},
        {"damaged compound file", cfb.left(8) + QByteArray(2048, '\x01'), nullptr, ErrorKind::Corrupt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString path = c.file ? fixture(c.file) : tmp.filePath(QStringLiteral("bad.xlsx"));
        if (!c.file) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.data);
        }
        try {
            auto reader = openWorkbook(path);
            reader->sheetNames();
            reader->readSheet(0);
            ADD_FAILURE() << "read without error";
        } catch (const Error &e) {
            EXPECT_EQ(int(e.kind()), int(c.want)) << e.message().toStdString();
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

// Valid files shaped to cost much: every row's one cell far to the right, and
// a thousand styles on one long format code. Both read in little memory and time.
TEST(WorkbookRead, CostlyShapesStayCheap)
{
    auto peakMb = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return u.ru_maxrss / 1024;
    };
    QByteArray farRows;
    for (int r = 1; r <= 2000; ++r)
        farRows += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XF" + QByteArray(r % 2 ? "D" : "C") + QByteArray::number(r) +
                   "\"><v>" + QByteArray::number(r) + "</v></c></row>";
    const QByteArray styles = "<numFmts><numFmt numFmtId=\"164\" formatCode=\"" + QByteArray("0").repeated(1 << 20) +
                              "\"/></numFmts><cellXfs>" + QByteArray("<xf numFmtId=\"164\"/>").repeated(1000) + "</cellXfs>";
    const long before = peakMb();
    const SheetData s = readXlsx(makeZip(workbookParts(farRows, {}, styles)));
    EXPECT_LT(peakMb() - before, 200);
    EXPECT_EQ(s.firstColumn, 16382);
    ASSERT_EQ(s.rows.size(), 2000);
    EXPECT_EQ(lines(s).mid(0, 2), QStringList({"~|1", "2|~"}));
}

// Half of a surrogate pair cannot be stored as it is: the cell reads as a
// marker its row is refused by, so an import never turns two codes into one
// "?", and the rest of the sheet still reads.
TEST(WorkbookRead, LoneSurrogateMarksItsCell)
{
    SheetBuilder b(Limits{});
    b.set(0, 0, QStringLiteral("A1"));
    b.set(0, 1, QString::fromUtf16(u"\U0001F600")); // a whole pair is fine
    b.set(1, 0, QStringLiteral("x") + QChar(0xD800));
    b.set(1, 1, QStringLiteral("B2"));
    const SheetData s = b.take();
    ASSERT_EQ(s.rows.size(), 2);
    EXPECT_EQ(cellRefusal(s.rows[0][1]), "");
    EXPECT_EQ(cellRefusal(s.rows[1][0]), kUnstorableCell);
    EXPECT_FALSE(isNoFormulaResult(s.rows[1][0]));
    EXPECT_EQ(s.rows[1][1].toString(), "B2");
}

// Half a surrogate pair written as a character reference (&#xD800;), or as
// its three bytes, in an inline string, a shared string or a formula's text:
// that cell reads as unstorable and the rest of the file reads. Two
// references making a whole pair read as the character.
TEST(WorkbookRead, SurrogateReferencesMarkTheirCellNotTheFile)
{
    const QByteArray shared = "<si><t>a&#xDC00;</t></si><si><t>共享</t></si>";
    const QByteArray sheet =
        "<row r=\"1\"><c t=\"inlineStr\"><is><t>&#xD800;x</t></is></c><c t=\"s\"><v>0</v></c>"
        "<c t=\"str\"><f>A1</f><v>&#55296;</v></c><c t=\"inlineStr\"><is><t>y\xED\xA0\x80</t></is></c></row>"
        "<row r=\"2\"><c t=\"inlineStr\"><is><t>&#xD83D;&#xDE00;</t></is></c><c t=\"s\"><v>1</v></c>"
        "<c t=\"inlineStr\"><is><t>\xED\x95\x9C</t></is></c><c><v>7</v></c></row>";
    const SheetData s = readXlsx(makeZip(workbookParts(sheet, shared)));
    ASSERT_EQ(s.rows.size(), 2);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(cellRefusal(s.rows[0][c]), kUnstorableCell) << c;
    EXPECT_EQ(lines(s).at(1), QString::fromUtf16(u"\U0001F600|共享|한|7"));
}
