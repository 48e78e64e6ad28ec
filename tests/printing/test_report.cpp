/*
 * Exercises the report engine from end to end: parsing templates and reporting their errors,
 * writing templates back to XML, laying bands out into prepared pages, formatting values, encoding
 * barcodes, painting pages, printing and PDF export. Most tests build a ReportTemplate from inline
 * XML, give a Report named datasets built by rows() and variables, call prepare(), and check the
 * text and millimetre rectangles of the PreparedPage items. ReportTest adds writeTemplate for the
 * tests that load files through Report::load. The printing tests script the QPrintDialog through
 * the fixture's dialogs member before they click the preview's print button. Tests that need an
 * external barcode decoder or PDF-to-text tool skip themselves when it is missing.
 */
#include "tests/support/test_support.h"
#include "tests/support/report_support.h"
#include "tests/support/barcode_scan.h"

#include "base/clock.h"
#include "base/paths.h"
#include "printing/barcode.h"
#include "printing/report.h"
#include "ui/report_preview.h"
#include "printing/report_text.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>

namespace {

// Wraps ReportTemplate::parse with the fixed file name t.fr3, so inline templates need only their
// XML.
ReportTemplate parse(const char *xml) { return ReportTemplate::parse(QByteArray(xml), QStringLiteral("t.fr3")); }

// Builds a ResultSet from string rows and declares every column as "text". A null QString cell
// becomes an invalid QVariant and an empty QString stays an empty string, so tests can tell a
// missing value from an empty one.
ResultSet rows(const QStringList &cols, const QList<QStringList> &data)
{
    ResultSet rs;
    rs.columns = cols;
    // One declared type per column, so declTypes and columns always have the same size.
    rs.declTypes = QVector<QByteArray>(cols.size(), "text");
    for (const QStringList &r : data) {
        QVector<QVariant> v;
        // QString() gives a null cell. The blank fill row in the page-break test relies on this.
        for (const QString &s : r) v.append(s.isNull() ? QVariant() : QVariant(s));
        rs.rows.append(v);
    }
    return rs;
}

// A sheet of 100 mm with 10 mm margins: 80 mm for the body; title 10, column
// header 5, rows 10, column footer 5, page footer 5.
const char *kList = R"(<report title="清单">
  <page paper="sheet" width="100" height="100" margins="10,10,10,10"/>
  <variables><variable name="title">默认标题</variable><variable name="note"/></variables>
  <band kind="reportTitle" height="10"><text x="0" y="0" w="80" h="10" align="center">[title]</text></band>
  <band kind="columnHeader" height="5"><text x="0" y="0" w="40" h="5">名称</text></band>
  <band kind="masterData" dataset="frxDBDataset1" height="10">
    <text x="0" y="0" w="10" h="10">[#line]</text>
    <text x="10" y="0" w="40" h="10" stretch="true">[frxDBDataset1.name]</text>
    <text x="50" y="0" w="30" h="10" format="#,##0.00" align="right">[frxDBDataset1.je]</text>
  </band>
  <band kind="columnFooter" height="5"><text x="0" y="0" w="80" h="5">小计 [sum(frxDBDataset1.je)]</text></band>
  <band kind="reportSummary" height="5"><text x="0" y="0" w="50" h="5" format="0.00">合计 [sum(frxDBDataset1.je)]</text><text x="50" y="0" w="30" h="5">共[count(frxDBDataset1)]行</text></band>
  <band kind="pageFooter" height="5"><text x="0" y="0" w="80" h="5">第[#page]页 共[#pages]页</text></band>
</report>)";

// Adds file writing to DbTest, whose dir() and dialogs members the tests below use.
class ReportTest : public DbTest {
protected:
    // Files written here under dir()/report/ are the ones Report::load finds by bare name, as
    // load("good.fr3") shows after its file is written.
    void writeTemplate(const QString &name, const QByteArray &data)
    {
        // mkpath succeeds when the folder already exists, so writing several templates in a row is
        // fine.
        QDir().mkpath(dir() + QStringLiteral("report"));
        QFile f(dir() + QStringLiteral("report/") + name);
        // A fatal assertion in a void helper returns only from the helper. The caller's test keeps
        // running and then fails on the load.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
};

// Collects only the Text items of a page, in item order, and drops barcodes, images and lines.
// Tests can then use contains and count on plain strings.
QStringList texts(const PreparedPage &p)
{
    QStringList out;
    for (const PreparedItem &it : p.items)
        if (it.kind == ReportObjectKind::Text) out << it.text;
    return out;
}

} // namespace

// A failed load throws a ReportError that names the file. It must leave the previously loaded
// template in place; with nothing loaded, prepare and print throw as well.
TEST_F(ReportTest, MissingOrBrokenTemplateIsAClearErrorAndKeepsTheLoadedOne)
{
    Report rep;
    try {
        rep.load(QStringLiteral("nothere.fr3"));
        // Reached only if load accepted a missing file. FAIL ends the test.
        FAIL() << "no error";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("报表文件不存在："))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("nothere.fr3")));
    }
    EXPECT_FALSE(rep.isLoaded());
    // With no template loaded, both preparing and printing refuse.
    EXPECT_THROW(rep.prepare(), ReportError);
    EXPECT_THROW(rep.print(1), ReportError);

    writeTemplate(QStringLiteral("good.fr3"), kList);
    rep.load(QStringLiteral("good.fr3"));

    struct Case { const char *xml; const char *says; };
    const Case cases[] = {
        {"", "不是报表模板"},
        {"<report><page/><band kind=\"masterData\" height=\"5\" dataset=\"d\">", "第"},
        {"<html/>", "<report>"},
        {"<report><band kind=\"masterData\" height=\"5\" dataset=\"d\"/></report>", "<page>"},
        {"<report><page/><band kind=\"bogus\" height=\"5\"/></report>", "bogus"},
        {"<report><page/><band kind=\"pageHeader\" height=\"abc\"/></report>", "height"},
        {"<report><page/><band kind=\"pageHeader\" height=\"5\"><text x=\"1\" y=\"1\" w=\"1\">x</text></band></report>", "缺少属性 h"},
        {"<report><page/><band kind=\"pageHeader\" height=\"5\"><barcode type=\"pdf417\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/></band></report>", "pdf417"},
        {"<report><page/><band kind=\"masterData\" height=\"5\"/></report>", "dataset"},
        {"<report><page/><band kind=\"groupFooter\" condition=\"d.x\" height=\"5\"/><band kind=\"masterData\" dataset=\"d\" height=\"5\"/></report>", "分组头"},
        {"<report><page width=\"10\" margins=\"5,5,5,5\"/></report>", "宽度"},
        {"<report><page width=\"21000\"/></report>", "超出范围"},
        {"<report><page/></report>\n<report><page/></report>", "第 2 行"},
        {"<report><page/><band kind=\"pageHeader\" height=\"5\"><text x=\"0\" y=\"0\" w=\"1\" h=\"1\" size=\"-9\">x</text></band></report>", "size 不能为负数"},
        {"<report><page/><band kind=\"pageHeader\" height=\"5\"><rect x=\"0\" y=\"0\" w=\"1\" h=\"1\" lineWidth=\"-1\"/></band></report>", "lineWidth 不能为负数"},
        {"<report><page/><band kind=\"masterData\" dataset=\"d\" height=\"5\" columns=\"0\"/></report>", "columns 应为 1 到 100 的整数"},
        {"<report><page/><band kind=\"masterData\" dataset=\"d\" height=\"5\" columns=\"2.5\"/></report>", "columns 应为 1 到 100 的整数"},
        {"<report><page/><band kind=\"masterData\" dataset=\"d\" height=\"5\" columnWidth=\"-3\"/></report>", "columnWidth 不能为负数"},
        {"<report><page/><band kind=\"pageHeader\" height=\"5\" columns=\"2\"/></report>", "只有数据区域可以分栏"},
    };
    for (const Case &c : cases) {
        // Every case overwrites the same bad.fr3, so each error must name that file.
        writeTemplate(QStringLiteral("bad.fr3"), c.xml);
        try {
            rep.load(QStringLiteral("bad.fr3"));
            // ADD_FAILURE does not stop the test, so the remaining cases still run after one is
            // wrongly accepted.
            ADD_FAILURE() << "accepted: " << c.xml;
        } catch (const ReportError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("bad.fr3"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << c.xml << " -> " << e.message().toStdString();
        }
        // After every refused load the report still points at good.fr3, because a failed load does
        // not replace what was loaded.
        EXPECT_TRUE(rep.filePath().endsWith(QStringLiteral("good.fr3")));
    }
}

// Parsing the XML that toXml wrote and writing it again must give identical bytes, so
// serialisation is stable and loses nothing that parse keeps.
TEST(ReportTemplateFile, WritesWhatItReads)
{
    const ReportTemplate t = parse(kList);
    const QByteArray xml = t.toXml();
    const ReportTemplate again = ReportTemplate::parse(xml, QStringLiteral("t.fr3"));
    EXPECT_EQ(again.toXml(), xml);
    EXPECT_EQ(again.bands.size(), 6);
    EXPECT_EQ(again.variables.size(), 2);
    // In kList, bands[2] is the masterData band (after title and column header), and its
    // objects[2] is the amount cell with its mask.
    EXPECT_EQ(again.bands[2].objects[2].format, QStringLiteral("#,##0.00"));

    // What a hand-written file holds comes back as it was: a transparent fill
    // is no black box, a half-transparent colour keeps its opacity, and a
    // thousandth of a millimetre is not rounded away.
    const ReportTemplate odd = ReportTemplate::parse(
        R"(<report><page width="80.125" margins="2,2,2,2"/><band kind="reportTitle" height="10.005">)"
        R"(<rect x="0" y="0" w="10" h="5" fill="transparent" lineWidth="0.125"/>)"
        R"(<text x="0.001" y="0" w="10" h="5" color="#80ff0000">a</text>)"
        R"(<image x="0" y="0" w="10" h="5" frame="ltrb" lineWidth="0.5" file="picture/a.jpg"/></band></report>)",
        QStringLiteral("t.fr3"));
    // The hand-written template goes through a full cycle of write and re-parse, and every odd
    // value is checked on the re-parsed copy.
    const ReportTemplate back = ReportTemplate::parse(odd.toXml(), QStringLiteral("t.fr3"));
    EXPECT_EQ(back.width, 80.125);
    EXPECT_EQ(back.bands[0].height, 10.005);
    const ReportObject &box = back.bands[0].objects[0];
    EXPECT_TRUE(box.fill.isValid());
    // An alpha of 0 on a valid colour is how the transparent fill survives the cycle.
    EXPECT_EQ(box.fill.alpha(), 0);
    EXPECT_EQ(box.frameWidth, 0.125);
    const ReportObject &text = back.bands[0].objects[1];
    EXPECT_EQ(text.rect.x(), 0.001);
    EXPECT_EQ(text.color, QColor::fromString("#80ff0000"));
    EXPECT_EQ(back.bands[0].objects[2].frame, "ltrb"); // an image keeps its frame
    EXPECT_EQ(back.bands[0].objects[2].frameWidth, 0.5);
    // Compares the second write with the first, so the values that were already round-tripped also
    // stay byte-stable.
    EXPECT_EQ(back.toXml(), odd.toXml());
}

// The %1 in the XML takes each case's columnWidth attribute. An empty argument leaves the default
// width, the 80 mm body / 4 = 20 mm.
TEST(ReportLayout, ABandInColumnsFillsEachLineAcrossThenDown)
{
    // 80 x 80 mm of body; a line of four 20 mm columns is 20 mm high, so a page
    // holds four lines: 16 rows. The summary goes below the last line.
    const QString xml = QStringLiteral(R"(<report>
      <page width="100" height="100" margins="10,10,10,10"/>
      <band kind="masterData" dataset="d" height="20" columns="4"%1>
        <text x="0" y="0" w="20" h="5">[d.name]</text>
        <barcode x="1" y="6" w="18" h="12" type="code39">[d.code]</barcode>
      </band>
      <band kind="reportSummary" height="5"><text x="0" y="0" w="80" h="5">共[count(d)]张</text></band>
    </report>)");
    struct Case {
        const char *width; // the column width as written: the default is the body's width / 4
        int rows;
        int pages;
        double summaryY;   // top of the summary on the last page
    };
    // 3 rows fill part of one line at top 10, and the summary follows at 10 + 20 = 30. 16 rows end
    // at 90, where the 80 mm body is used up, so the summary opens page 2 at the top margin 10. 17
    // rows put the 17th at left 10, top 10 of page 2, and the summary goes below it at 30.
    const Case cases[] = {
        {"", 3, 1, 30},                       // fewer than a line
        {R"( columnWidth="20")", 16, 2, 10},  // exactly a page: the summary moves on
        {"", 17, 2, 30},                      // one more: the 17th starts page 2 at the left
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        Report rep;
        rep.setTemplate(ReportTemplate::parse(xml.arg(QString::fromUtf8(c.width)).toUtf8(), QStringLiteral("t.fr3")));
        QList<QStringList> data;
        for (int i = 0; i < c.rows; ++i) data << QStringList{QStringLiteral("品%1").arg(i + 1), QString::number(1000 + i)};
        rep.setDataset(QStringLiteral("d"), rows({"name", "code"}, data));
        // Every row yields a name text item followed by its barcode, and the summary yields one
        // text item.
        const PreparedReport out = rep.prepare();
        ASSERT_EQ(out.pages.size(), c.pages);
        int row = 0;
        for (int p = 0; p < out.pages.size(); ++p)
            for (const PreparedItem &it : out.pages[p].items) {
                if (it.kind == ReportObjectKind::Barcode) {
                    EXPECT_EQ(it.barcodeType, "code39");
                    // The barcode follows its row's name item, and row has already been advanced
                    // past that name, hence row - 1.
                    EXPECT_EQ(it.text, QString::number(1000 + row - 1));
                    continue;
                }
                if (it.text.startsWith(QStringLiteral("共"))) {
                    EXPECT_EQ(p, c.pages - 1);
                    EXPECT_EQ(it.text, QStringLiteral("共%1张").arg(c.rows));
                    EXPECT_DOUBLE_EQ(it.rect.top(), c.summaryY);
                    EXPECT_DOUBLE_EQ(it.rect.left(), 10);
                    continue;
                }
                // Any other item must be the next name in sequence, so items come in data order,
                // across each line and then down.
                ASSERT_EQ(it.text, QStringLiteral("品%1").arg(row + 1));
                const int onPage = row % 16;
                EXPECT_EQ(p, row / 16);
                EXPECT_DOUBLE_EQ(it.rect.left(), 10 + (onPage % 4) * 20);
                EXPECT_DOUBLE_EQ(it.rect.top(), 10 + (onPage / 4) * 20);
                ++row;
            }
        // Every data row produced exactly one name item.
        EXPECT_EQ(row, c.rows);
    }
    // The file keeps the columns.
    const ReportTemplate t = ReportTemplate::parse(xml.arg(R"( columnWidth="47.5")").toUtf8(), QStringLiteral("t.fr3"));
    const ReportTemplate back = ReportTemplate::parse(t.toXml(), QStringLiteral("t.fr3"));
    EXPECT_EQ(back.bands[0].columns, 4);
    EXPECT_EQ(back.bands[0].columnWidth, 47.5);
    EXPECT_EQ(back.bands[0].objects[1].barcodeType, "code39");
    EXPECT_EQ(back.toXml(), t.toXml());
}

// Variable names are looked up without regard to case. Template defaults come back whenever a
// template is set, even after clearVariables.
TEST(ReportVariables, DefaultsClearAndReplace)
{
    Report rep;
    rep.setTemplate(parse(kList));
    // "TITLE" finds the template's "title" default.
    EXPECT_EQ(rep.variable(QStringLiteral("TITLE")), QStringLiteral("默认标题"));
    rep.setVariable(QStringLiteral("Title"), QStringLiteral("新标题"));
    rep.setVariable(QStringLiteral("extra"), QStringLiteral("x"));
    // "Title" updated the existing entry rather than adding one. Names keep their declared
    // spelling and template order, and "extra" is added at the end.
    EXPECT_EQ(rep.variableNames(), (QStringList{QStringLiteral("title"), QStringLiteral("note"), QStringLiteral("extra")}));
    EXPECT_EQ(rep.variable(QStringLiteral("title")), QStringLiteral("新标题"));
    rep.clearVariables();
    EXPECT_FALSE(rep.hasVariable(QStringLiteral("title")));
    // A cleared variable reads as an empty string.
    EXPECT_TRUE(rep.variable(QStringLiteral("title")).isEmpty());
    rep.setTemplate(parse(kList));
    EXPECT_EQ(rep.variable(QStringLiteral("title")), QStringLiteral("默认标题"));
}

TEST(ReportLayout, ValuesPrintAsTheyAreNeverEvaluated)
{
    Report rep;
    rep.setTemplate(parse(kList));
    const QString odd = QStringLiteral("O'Brien \"引号\" [title] [[x]] 'a'+'b'");
    // The value holds brackets and quotes that look like expressions. It must print unchanged, not
    // be expanded again.
    rep.setVariable(QStringLiteral("title"), odd);
    const QString longName = QString(200, QChar(0x6C49)); // 200 x 汉
    // 200 ideographs in the 40 mm stretch cell cannot fit one 10 mm line.
    rep.setDataset(QStringLiteral("frxDBDataset1"), rows({"name", "je"}, {{longName, "1234.5"}}));
    const PreparedReport out = rep.prepare();
    const QStringList t = texts(out.pages[0]);
    EXPECT_TRUE(t.contains(odd));
    EXPECT_TRUE(t.contains(longName));
    EXPECT_TRUE(t.contains(QStringLiteral("1,234.50")));
    // The long name made its row taller than the 10 mm the band asks for, and
    // the other cells of the row grew with it.
    int grown = 0;
    for (const PreparedItem &it : out.pages[0].items)
        if (it.text == longName || it.text == QStringLiteral("1,234.50")) {
            // Both the stretching name and the amount cell beside it grow past 30 mm, three times
            // the band's height, so a row takes its tallest cell's height for all its cells.
            EXPECT_GT(it.rect.height(), 30) << it.text.toStdString();
            ++grown;
        }
    EXPECT_EQ(grown, 2);
}

// A long text without blanks (a code, a line of dashes) wraps as a text with
// blanks does, in time linear in its length (it took 20 s at 256,000
// characters); a value past the layout's budget refuses the report naming
// the object instead of hanging.
TEST(ReportLayout, LongUnbrokenTextWrapsAndAValuePastTheBudgetIsRefused)
{
    // Both strings are 320 characters (40 × 8 for the spaced one). Wrapping in the same 40 mm
    // width at size 9 should then give heights within half of each other.
    const QString spaced = QString(QStringLiteral("ABCDEFG ")).repeated(40);
    const QString unbroken = QString(320, QLatin1Char('A'));
    const double h1 = reportTextHeight(spaced, reportFont(QString(), 9, false, false, false), 40, true);
    const double h2 = reportTextHeight(unbroken, reportFont(QString(), 9, false, false, false), 40, true);
    EXPECT_GT(h2, 20); // wrapped onto many lines, not one
    EXPECT_NEAR(h2, h1, h1 * 0.5);

    Report rep;
    rep.setTemplate(parse(kList));
    // A 256,000-character name still lays out and simply runs over more than one page.
    rep.setDataset(QStringLiteral("frxDBDataset1"), rows({"name", "je"}, {{QString(256000, QLatin1Char('x')), "1"}}));
    const PreparedReport out = rep.prepare();
    EXPECT_GT(out.pages.size(), 1);

    // One character past kReportTextBudget makes prepare throw instead of laying out.
    rep.setDataset(QStringLiteral("frxDBDataset1"), rows({"name", "je"}, {{QString(kReportTextBudget + 1, QLatin1Char('x')), "1"}}));
    try {
        rep.prepare();
        ADD_FAILURE() << "laid out";
    } catch (const ReportError &e) {
        EXPECT_EQ(e.message(), reportTextTooLong("[frxDBDataset1.name]", kReportTextBudget + 1));
        EXPECT_TRUE(e.message().startsWith("报表项目“[frxDBDataset1.name]”的文字太长（1000001个字符"));
    }
}

// There are 12 numbered rows plus one blank: 5 on page 1 (p1..p5), 6 on page 2 (p6..p11), and p12
// with the blank on page 3. Column footers sum per page and the summary sums them all: 15 + 51 +
// 12 = 78.
TEST(ReportLayout, PagesBreakWithHeadersFootersSumsAndLineNumbers)
{
    Report rep;
    rep.setTemplate(parse(kList));
    // Page 1: title 10 + header 5, then rows of 10 with 5 kept for the column
    // footer above the page footer (75 mm): 5 rows. Later pages: 6 rows.
    QList<QStringList> data;
    for (int i = 1; i <= 12; ++i) data.append({QStringLiteral("p%1").arg(i), QString::number(i)});
    data.append({QString(), QString()}); // a blank fill row: no line number, counts nothing
    rep.setDataset(QStringLiteral("frxDBDataset1"), rows({"name", "je"}, data));
    const PreparedReport out = rep.prepare();
    ASSERT_EQ(out.pages.size(), 3);
    const QStringList p1 = texts(out.pages[0]), p2 = texts(out.pages[1]), p3 = texts(out.pages[2]);
    EXPECT_TRUE(p1.contains(QStringLiteral("默认标题")));
    EXPECT_FALSE(p2.contains(QStringLiteral("默认标题")));
    // The column header repeats on every page, while the title appears only on the first.
    for (const QStringList &p : {p1, p2, p3}) EXPECT_EQ(p.count(QStringLiteral("名称")), 1);
    EXPECT_TRUE(p1.contains(QStringLiteral("p5")));
    EXPECT_FALSE(p1.contains(QStringLiteral("p6")));
    EXPECT_TRUE(p1.contains(QStringLiteral("小计 15"))) << p1.join(QLatin1Char('|')).toStdString();   // 1..5
    EXPECT_TRUE(p2.contains(QStringLiteral("小计 51")));   // 6..11
    EXPECT_TRUE(p3.contains(QStringLiteral("小计 12")));   // 12 and the blank row
    EXPECT_TRUE(p3.contains(QStringLiteral("合计 78.00")));
    EXPECT_TRUE(p3.contains(QStringLiteral("共12行")));
    EXPECT_TRUE(p1.contains(QStringLiteral("第1页 共3页")));
    EXPECT_TRUE(p3.contains(QStringLiteral("第3页 共3页")));
    // "12" can only be p12's line number, since its amount prints as "12.00". The missing "13"
    // shows the blank row got no number.
    EXPECT_TRUE(p3.contains(QStringLiteral("12")));
    EXPECT_FALSE(p3.contains(QStringLiteral("13")));
    // The page footer sits at the bottom of the sheet.
    for (const PreparedItem &it : out.pages[0].items)
        if (it.text.startsWith(QStringLiteral("第"))) {
            // The footer's top is the sheet's 100 mm minus the 10 mm bottom margin minus its 5 mm
            // height: 85.
            EXPECT_DOUBLE_EQ(it.rect.top(), 85);
        }

    // Rows per page set by the caller win over what fits.
    rep.setRowsPerPage(4);
    // Four rows a page replaces the five or six that would fit, and gives four pages.
    EXPECT_EQ(rep.prepare().pages.size(), 4);

    // A summary that does not fit below the last rows goes on a page of its
    // own, with the page bands but without column header or footer.
    ReportTemplate t = parse(kList);
    for (ReportBand &b : t.bands)
        if (b.kind == BandKind::ReportSummary) b.height = 30;
    rep.setTemplate(t);
    // A rows-per-page of 0 goes back to fitting rows by height.
    rep.setRowsPerPage(0);
    // Exactly the five rows that fill page 1, so only the summary moves on.
    rep.setDataset(QStringLiteral("frxDBDataset1"), rows({"name", "je"}, data.mid(0, 5)));
    const PreparedReport moved = rep.prepare();
    ASSERT_EQ(moved.pages.size(), 2);
    EXPECT_TRUE(texts(moved.pages[0]).contains(QStringLiteral("小计 15")));
    const QStringList last = texts(moved.pages[1]);
    EXPECT_TRUE(last.contains(QStringLiteral("合计 15.00")));
    EXPECT_FALSE(last.contains(QStringLiteral("名称")));
    EXPECT_FALSE(last.join(QString()).contains(QStringLiteral("小计")));
    EXPECT_TRUE(last.contains(QStringLiteral("第2页 共2页")));
}

// On roll paper the single page is as tall as its content. Group header and footer bands surround
// each run of equal d.cls values, and sum(d.sl) restarts per group: A gives 1 + 2 = 3, B gives 5.
TEST(ReportLayout, GroupsRollPaperAndImagesAndBarcodes)
{
    const char *xml = R"(<report>
      <page paper="roll" width="58" margins="2,3,2,3"/>
      <band kind="reportTitle" height="8"><text x="0" y="0" w="54" h="8">[bt1]</text></band>
      <band kind="groupHeader" condition="d.cls" height="5"><text x="0" y="0" w="54" h="5">类别：[d.cls]</text></band>
      <band kind="masterData" dataset="d" height="4"><text x="0" y="0" w="54" h="4">[d.name] [d.sl]</text></band>
      <band kind="groupFooter" condition="d.cls" height="5"><text x="0" y="0" w="54" h="5">[d.cls]小计 [sum(d.sl)]</text></band>
      <band kind="reportSummary" height="20">
        <barcode x="0" y="0" w="40" h="10" type="code128">[no]</barcode>
        <image x="40" y="0" w="10" h="10" file="picture/none.jpg"/>
        <line x1="0" y1="19" x2="54" y2="19"/>
      </band>
    </report>)";
    Report rep;
    rep.setTemplate(parse(xml));
    rep.setVariable(QStringLiteral("bt1"), QStringLiteral("欢迎光临"));
    rep.setVariable(QStringLiteral("no"), QStringLiteral("XS26121210001"));
    rep.setDataset(QStringLiteral("d"), rows({"cls", "name", "sl"}, {{"A", "a1", "1"}, {"A", "a2", "2"}, {"B", "b1", "5"}}));
    const PreparedReport out = rep.prepare();
    ASSERT_EQ(out.pages.size(), 1);
    // The page's text() lists only its text items, one per line. The summary's barcode value and
    // image do not appear in it.
    EXPECT_EQ(out.pages[0].text(), QStringLiteral("欢迎光临\n类别：A\na1 1\na2 2\nA小计 3\n类别：B\nb1 5\nB小计 5"));
    // 3 + 8 + (5+4+4+5) + (5+4+5) + 20 + 3
    EXPECT_DOUBLE_EQ(out.pages[0].size.height(), 66);
    EXPECT_DOUBLE_EQ(out.pages[0].size.width(), 58);
    bool sawBarcode = false;
    for (const PreparedItem &it : out.pages[0].items)
        if (it.kind == ReportObjectKind::Barcode) {
            sawBarcode = true;
            EXPECT_EQ(it.text, QStringLiteral("XS26121210001"));
        }
    EXPECT_TRUE(sawBarcode);
    // A missing picture draws nothing; painting the page does not fail.
    const QImage img = renderReportPage(out.pages[0], 150);
    EXPECT_EQ(img.width(), qRound(58 * 150 / 25.4));
    // ... and puts the text, the bars and the line on it.
    int inked = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) ++inked;
    // Counts pixels that are not white. More than 500 shows that the text, bars and line were
    // drawn rather than a blank page.
    EXPECT_GT(inked, 500);
}

// Numeric masks round to the shown digits and keep literal text around the number. 2.675 must give
// 2.68 although the nearest double lies just below it. A result that rounds to zero prints without
// a minus sign. Non-numeric values pass through unchanged. A "date:" prefix takes a date pattern,
// and a value that is not a date passes through.
TEST(ReportText, FormatMasks)
{
    struct Case { const char *value, *mask, *want; };
    const Case cases[] = {
        {"1234.5", "#,##0.00", "1,234.50"},
        {"-1234567.125", "#,##0.00", "-1,234,567.13"},
        {"2.675", "0.00", "2.68"},
        {"0.5", "#.00", ".50"},
        {"0", "#.00", ".00"},
        {"3", "0.##", "3"},
        {"3.14159", "0.##", "3.14"},
        {"-0.001", "0.00", "0.00"},
        {"12", "￥#,##0.00", "￥12.00"},
        {"12", "0.00元", "12.00元"},
        {"abc", "0.00", "abc"},
        {"", "0.00", ""},
        {"2026-12-12 08:30", "date:yyyy年MM月dd日", "2026年12月12日"},
        {"2026-12-12", "date:yyyy-MM-dd", "2026-12-12"},
        {"不是日期", "date:yyyy-MM-dd", "不是日期"},
        {"5", "", "5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatReportValue(QString::fromUtf8(c.value), QString::fromUtf8(c.mask)), QString::fromUtf8(c.want))
            << c.value << " " << c.mask;
}

// Checks which data each kind accepts: Code 39 takes digits, capitals, '-', space and '$' but not
// CJK text. EAN-13 checks its check digit and digits-only content, QR encodes CJK text in a
// square, and Code 128 refuses empty data.
TEST(ReportBarcode, EncodesEveryKind)
{
    EXPECT_TRUE(encodeBarcode(QStringLiteral("code39"), QStringLiteral("6901234567892")).ok);
    EXPECT_TRUE(encodeBarcode(QStringLiteral("code39"), QStringLiteral("AB-12 $")).ok);
    EXPECT_FALSE(encodeBarcode(QStringLiteral("code39"), QStringLiteral("条码")).ok);
    // Code 39 is wider than Code 128 for the same "1234", so a request for code39 really yields
    // Code 39.
    EXPECT_GT(encodeBarcode(QStringLiteral("code39"), QStringLiteral("1234")).size.width(),
              encodeBarcode(QStringLiteral("code128"), QStringLiteral("1234")).size.width()); // not a second Code 128
    // Lowercase cannot be carried by Code 39 (it would scan as capitals): Code 128.
    for (const char *code : {"ab12", "Ab-12"}) {
        // Data with lowercase letters asked for as Code 39 comes out bar for bar identical to Code
        // 128.
        const BarcodeShape as39 = encodeBarcode(QStringLiteral("code39"), QString::fromLatin1(code));
        const BarcodeShape as128 = encodeBarcode(QStringLiteral("code128"), QString::fromLatin1(code));
        EXPECT_TRUE(as39.ok) << code;
        EXPECT_EQ(as39.size, as128.size) << code;
        EXPECT_EQ(as39.bars, as128.bars) << code;
    }
    // All-capital data stays Code 39, so its bars differ from Code 128's.
    EXPECT_NE(encodeBarcode(QStringLiteral("code39"), QStringLiteral("AB12")).bars,
              encodeBarcode(QStringLiteral("code128"), QStringLiteral("AB12")).bars);
    const BarcodeShape ean = encodeBarcode(QStringLiteral("ean13"), QStringLiteral("6901234567892"));
    EXPECT_TRUE(ean.ok) << ean.error.toStdString();
    EXPECT_GT(ean.bars.size(), 20);
    EXPECT_FALSE(encodeBarcode(QStringLiteral("ean13"), QStringLiteral("6901234567890")).ok); // wrong check digit
    EXPECT_FALSE(encodeBarcode(QStringLiteral("ean13"), QStringLiteral("69012A")).ok);
    EXPECT_TRUE(encodeBarcode(QStringLiteral("code128"), QStringLiteral("CJ26121210001")).ok);
    const BarcodeShape qr = encodeBarcode(QStringLiteral("qr"), QStringLiteral("会员 HY0001"));
    EXPECT_TRUE(qr.ok) << qr.error.toStdString();
    EXPECT_DOUBLE_EQ(qr.size.width(), qr.size.height());
    EXPECT_FALSE(encodeBarcode(QStringLiteral("code128"), QString()).ok);
}

// Every barcode keeps its quiet zone inside its box, whatever is drawn
// round the box: the shipped label sheet with short and long codes, and each
// kind of code in a frame drawn on its box, scan at the resolutions of label
// and office printers.
TEST(ReportBarcode, LabelsScanWithTheFrameRoundEveryCode)
{
    // In modules: ten each side of a Code 128 or Code 39, four round a QR code.
    const struct { const char *type, *data; double side; } zones[] = {
        {"code128", "ab12", 10}, {"code39", "AB-12", 10}, {"qr", "HY0001", 4}, {"ean13", "6901234567892", 7}};
    for (const auto &z : zones) {
        const BarcodeShape b = encodeBarcode(QLatin1String(z.type), QLatin1String(z.data));
        ASSERT_TRUE(b.ok) << z.type;
        // left starts at the full width and right at 0, so the loop finds the outermost bar edges.
        // The space outside them on each side must be at least the zone.
        double left = b.size.width(), right = 0;
        for (const QRectF &r : b.bars) left = qMin(left, r.left()), right = qMax(right, r.right());
        EXPECT_GE(left, z.side) << z.type;
        EXPECT_GE(b.size.width() - right, z.side) << z.type;
    }
    // The checks above need no decoder. The scanning below does.
    if (!barcodeDecoderAvailable()) GTEST_SKIP() << "zbarimg is not installed";

    // Uses the label template shipped with the program, located from the HV_TEST_DATA build path.
    QFile shipped(QStringLiteral(HV_TEST_DATA "/../../dist/report/txm.fr3"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    ReportTemplate labels = ReportTemplate::parse(shipped.readAll(), QStringLiteral("txm.fr3"));
    labels.height = 50; // one row of the sheet
    const QStringList codes{"6901234567892", "CJ26121210001", "X1", "ab12"};
    QList<QStringList> data;
    for (const QString &c : codes) data.append({QStringLiteral("医用纱布"), QStringLiteral("12.5"), c});
    Report sheet;
    sheet.setTemplate(labels);
    // Four labels share the same name and price and differ only in their code, including a
    // two-character and a lowercase one.
    sheet.setDataset(QStringLiteral("frxDBDataset1"), rows({"g_name", "g_sj", "g_sptm"}, data));

    // Each frame is drawn exactly on its barcode's box. The codes can scan only if their quiet
    // zones keep the bars clear of it.
    const char *framed = R"(<report>
      <page paper="sheet" width="150" height="40" margins="5,5,5,5"/>
      <band kind="reportTitle" height="30">
        <rect x="0" y="0" w="42" h="16" lineWidth="0.3"/><barcode x="0" y="0" w="42" h="16" type="code39">AB-12</barcode>
        <rect x="46" y="0" w="40" h="16" lineWidth="0.3"/><barcode x="46" y="0" w="40" h="16" type="ean13">6901234567892</barcode>
        <rect x="90" y="0" w="24" h="24" lineWidth="0.3"/><barcode x="90" y="0" w="24" h="24" type="qr">HY0001</barcode>
      </band>
    </report>)";
    Report kinds;
    kinds.setTemplate(parse(framed));
    const PreparedReport sheetPages = sheet.prepare(), kindPages = kinds.prepare();
    // Each page is decoded at three printer resolutions, so module widths that round differently
    // at each still scan.
    for (const double dpi : {150, 300, 600}) {
        SCOPED_TRACE(dpi);
        QStringList want = codes;
        want.sort();
        // Lists are compared sorted, so the order in which codes are found does not matter. The
        // three framed codes are already written in sorted order.
        EXPECT_EQ(decodeBarcodes(renderReportPage(sheetPages.pages[0], dpi)), want);
        EXPECT_EQ(decodeBarcodes(renderReportPage(kindPages.pages[0], dpi)),
                  QStringList({"6901234567892", "AB-12", "HY0001"}));
    }
}

// RecordingReportOutput captures what print and preview would send. Its printed, printers and
// previewed lists show each copy and the printer name it went to.
TEST_F(ReportTest, PrintsCopiesThroughTheOutputAndPreviewShowsPages)
{
    RecordingReportOutput rec;
    Report rep;
    rep.setTemplate(parse(kList));
    rep.setDataset(QStringLiteral("frxDBDataset1"), rows({"name", "je"}, {{"a", "1"}}));
    rep.print(2, QStringLiteral("小票机"));
    ASSERT_EQ(rec.printed.size(), 2);
    EXPECT_EQ(rec.printers, (QStringList{QStringLiteral("小票机"), QStringLiteral("小票机")}));
    EXPECT_EQ(rec.printed[0].text(), rec.printed[1].text());
    // A copy count of 0 or below prints nothing.
    rep.print(0);
    rep.print(-1);
    EXPECT_EQ(rec.printed.size(), 2);
    rep.preview();
    ASSERT_EQ(rec.previewed.size(), 1);

    // The preview window itself, without showing it.
    QList<QStringList> data;
    for (int i = 0; i < 12; ++i) data.append({QStringLiteral("x"), QStringLiteral("1")});
    rep.setDataset(QStringLiteral("frxDBDataset1"), rows({"name", "je"}, data));
    // 12 rows of kList make 3 pages: 5, 6 and 1.
    ReportPreview pv(rep, rep.prepare());
    EXPECT_EQ(pv.pageCount(), 3);
    pv.setZoom(100);
    // setZoom(100) reads back from zoom() as 4.0, so the two use different scales.
    EXPECT_DOUBLE_EQ(pv.zoom(), 4.0);
    // A page past the end goes to the last page, index 2 of three.
    pv.showPage(7);
    EXPECT_EQ(pv.currentPage(), 2);
}

// A statement's total counts its entries: count over a field leaves out the
// rows where it is empty (the balance rows between them).
TEST_F(ReportTest, CountOverAFieldCountsItsEntries)
{
    Report rep;
    rep.setTemplate(parse(R"(<report><page paper="sheet" width="100" height="100" margins="10,10,10,10"/>
      <band kind="masterData" dataset="m" height="5"><text x="0" y="0" w="80" h="5">[m.djh]</text></band>
      <band kind="reportSummary" height="5"><text x="0" y="0" w="80" h="5">合计（[count(m.djh)]笔） [count(m)]行</text></band>
    </report>)"));
    rep.setDataset(QStringLiteral("m"), rows({"djh", "je"}, {{"", "100"}, {"XS1", "5"}, {"SK1", "-5"}, {"", "100"}}));
    // prepare is run a second time only to show the text when the check fails.
    EXPECT_TRUE(rep.prepare().text().contains(QStringLiteral("合计（2笔） 4行"))) << rep.prepare().text().toStdString();
}

// The preview's print goes where its dialog said: printed to a file, pages
// 2 to 3, two collated copies; the file's text reads as printed, as an
// exported PDF does.
TEST_F(ReportTest, PreviewPrintsWhereItsDialogSaid)
{
    if (!pdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    Report rep;
    rep.setTemplate(parse(kList));
    QList<QStringList> data;
    for (int i = 0; i < 12; ++i) data.append({QStringLiteral("大角"), QStringLiteral("1")});
    rep.setDataset(QStringLiteral("frxDBDataset1"), rows({"name", "je"}, data));
    ReportPreview pv(rep, rep.prepare());
    ASSERT_EQ(pv.pageCount(), 3);
    const QString pdf = dir() + QStringLiteral("printed.pdf");
    // dialogs.expect runs this handler when a QPrintDialog opens. It sets the printer as a user
    // would and accepts it with done(). pending() at 0 confirms the dialog was shown.
    dialogs.expect("QPrintDialog", [&](QDialog *d) {
        QPrinter *printer = static_cast<QPrintDialog *>(d)->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        printer->setPrintRange(QPrinter::PageRange);
        printer->setFromTo(2, 3);
        printer->setCopyCount(2);
        printer->setCollateCopies(true);
        d->done(QDialog::Accepted); // as the dialog left the printer
    });
    // The print button is found by its label, including its mnemonic marker.
    for (QPushButton *b : pv.findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("打印(&P)")) b->click();
    EXPECT_EQ(dialogs.pending(), 0);
    // The extracted text separates pages with form feeds. Pieces that are only whitespace are
    // dropped before counting.
    QStringList pages = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    pages.removeIf([](const QString &p) { return p.trimmed().isEmpty(); });
    ASSERT_EQ(pages.size(), 4);
    const char *const want[] = {"第2页 共3页", "第3页 共3页", "第2页 共3页", "第3页 共3页"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(pages[i].contains(QString::fromUtf8(want[i]))) << i << pages[i].toStdString();
        EXPECT_TRUE(pages[i].contains(QStringLiteral("大角"))) << i << pages[i].toStdString();
    }
}

// The print dialog's "..." beside 输出文件 asks through the program's own
// file dialog, as 导出PDF does: the file chosen fills the field, the output
// becomes the PDF file, and the pages are written there.
TEST_F(ReportTest, ThePrintDialogsFileChooserIsTheProgramsOwn)
{
    Report rep;
    rep.setTemplate(parse(kList));
    rep.setDataset(QStringLiteral("frxDBDataset1"), rows({"name", "je"}, {{QStringLiteral("大角"), QStringLiteral("1")}}));
    ReportPreview pv(rep, rep.prepare());
    const QString pdf = dir() + QStringLiteral("chosen.pdf");
    dialogs.expect("QPrintDialog", [&](QDialog *d) {
        auto *browse = d->findChild<QAbstractButton *>(QStringLiteral("fileBrowser"));
        auto *file = d->findChild<QLineEdit *>(QStringLiteral("filename"));
        auto *printers = d->findChild<QComboBox *>(QStringLiteral("printers"));
        ASSERT_TRUE(browse && file && printers);
        dialogs.expectFile(pdf);
        browse->click();
        EXPECT_EQ(file->text(), pdf);
        EXPECT_EQ(printers->currentIndex(), printers->count() - 1);
        d->accept();
    });
    for (QPushButton *b : pv.findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("打印(&P)")) b->click();
    EXPECT_EQ(dialogs.pending(), 0);
    // A non-empty file shows the pages were written to the chosen path.
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
}

// The print dialog's 输出文件 starts where every file question starts: in
// the folder chosen last while it is there, else in the program folder,
// named after the report; its "..." asks there.
TEST_F(ReportTest, ThePrintDialogsOutputFileStartsWhereFileQuestionsStart)
{
    Report rep;
    rep.setTemplate(parse(kList));
    rep.setDataset(QStringLiteral("frxDBDataset1"), rows({"name", "je"}, {{QStringLiteral("大角"), QStringLiteral("1")}}));
    PreparedReport pages = rep.prepare();
    // The prepared report's title supplies the suggested file name.
    pages.title = QStringLiteral("当前库存");
    ReportPreview pv(rep, pages);
    const QString chosen = dir() + QStringLiteral("pdfs/");
    ASSERT_TRUE(QDir().mkpath(chosen));
    // Prints once, answering the "..." beside 输出文件 with `answer`; the field as the dialog showed it.
    const auto print = [&](const QString &answer) {
        QString shown;
        dialogs.expect("QPrintDialog", [&](QDialog *d) {
            auto *file = d->findChild<QLineEdit *>(QStringLiteral("filename"));
            auto *browse = d->findChild<QAbstractButton *>(QStringLiteral("fileBrowser"));
            ASSERT_TRUE(file && browse);
            shown = file->text();
            dialogs.expectFile(answer);
            browse->click();
            // An empty answer stands for a cancelled chooser, and rejecting the dialog prints
            // nothing.
            if (answer.isEmpty()) d->reject();
            else d->accept();
        });
        for (QPushButton *b : pv.findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("打印(&P)")) b->click();
        EXPECT_EQ(dialogs.pending(), 0);
        return shown;
    };
    print(chosen + QStringLiteral("chosen.pdf"));
    EXPECT_TRUE(QFileInfo(chosen + QStringLiteral("chosen.pdf")).size() > 0);
    const QString there = chosen + QStringLiteral("当前库存.pdf");
    EXPECT_EQ(print(QString()), there);
    // fileDirs().last() is where the file question started, so "..." opens where the field points.
    EXPECT_EQ(dialogs.fileDirs().last(), there);
    ASSERT_TRUE(QDir(chosen).removeRecursively());
    // After the chosen folder is removed, the suggestion falls back to the program's folder.
    const QString program = QDir(exeDir()).filePath(QStringLiteral("当前库存.pdf"));
    EXPECT_EQ(print(QString()), program);
    EXPECT_EQ(dialogs.fileDirs().last(), program);
}

// The exported PDF must yield its CJK text, currency sign and mixed Latin text through text
// extraction. An export into a missing folder throws ReportError.
TEST_F(ReportTest, PdfCarriesTheChineseText)
{
    if (!pdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    Report rep;
    rep.setTemplate(parse(kList));
    rep.setVariable(QStringLiteral("title"), QStringLiteral("医疗器械销售单 ￥ O'Brien"));
    rep.setDataset(QStringLiteral("frxDBDataset1"), rows({"name", "je"}, {{"一次性使用无菌注射器 5ml CJ2406300001", "12.5"}}));
    const QString pdf = dir() + QStringLiteral("out.pdf");
    rep.exportPdf(pdf);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("医疗器械销售单 ￥ O'Brien"))) << text.toStdString();
    // Digits next to letters stay readable (the Latin face draws them).
    EXPECT_TRUE(text.contains(QStringLiteral("一次性使用无菌注射器 5ml"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("CJ2406300001")));
    EXPECT_TRUE(text.contains(QStringLiteral("合计 12.50")));
    // The folder does not exist, so writing the PDF fails and must surface as ReportError.
    EXPECT_THROW(rep.exportPdf(dir() + QStringLiteral("no/such/dir/x.pdf")), ReportError);
}

// The text of a PDF reads as printed where the font draws a character like
// another one below it: every ideograph drawn like its radical form (大 and
// ⼤, 角 and ⻆), and the radical itself where only the radical was printed.
TEST_F(ReportTest, PdfTextReadsAsPrintedWhereTheFontSharesAGlyph)
{
    if (!pdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
    const QRawFont raw = QRawFont::fromFont(reportFont(kReportDefaultFont, 9, false, false, false));
    QHash<quint32, int> seen; // glyph: how many characters it draws
    QString twinned;          // one ideograph of each glyph drawn for a character below it
    // Scans from 0x2E80 up to 0x9FFF and counts how many characters the default font maps to each
    // glyph, skipping glyph 0. A character from 0x4E00, the unified ideographs, that is the second
    // one on its glyph shares that glyph with a lower code point.
    for (char32_t c = 0x2E80; c < 0xA000; ++c) {
        const QList<quint32> g = raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
        if (g.isEmpty() || g.first() == 0) continue;
        if (++seen[g.first()] == 2 && c >= 0x4E00) twinned += QString::fromUcs4(&c, 1);
    }
    // More than 100 such ideographs confirms this font does share glyphs, so the test really
    // covers the case.
    ASSERT_GT(twinned.size(), 100);
    const char *xml = R"(<report>
      <page paper="sheet" width="210" height="297" margins="10,10,10,10"/>
      <band kind="reportTitle" height="250">
        <text x="0" y="0" w="190" h="8">[words]</text>
        <text x="0" y="10" w="190" h="230" valign="top">[twinned]</text>
      </band>
    </report>)";
    Report rep;
    rep.setTemplate(parse(xml));
    rep.setVariable(QStringLiteral("words"), QStringLiteral("大写金额 壹角 日期 2026-06-15"));
    rep.setVariable(QStringLiteral("twinned"), twinned);
    rep.exportPdf(dir() + QStringLiteral("twins.pdf"));
    const QString text = pdfText(dir() + QStringLiteral("twins.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("大写金额 壹角 日期 2026-06-15"))) << text.toStdString();
    QString read = text;
    // Whitespace is removed because extraction may break the long cell into several lines.
    read.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(read.contains(twinned)) << read.toStdString();

    // Prints a radical beside an ideograph. Extraction must give back the radical itself, not the
    // ideograph drawn by the same glyph.
    rep.setVariable(QStringLiteral("words"), QStringLiteral("⼈部"));
    rep.setVariable(QStringLiteral("twinned"), QString());
    rep.exportPdf(dir() + QStringLiteral("radical.pdf"));
    EXPECT_TRUE(pdfText(dir() + QStringLiteral("radical.pdf")).contains(QStringLiteral("⼈部")));
}
