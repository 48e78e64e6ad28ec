// The sheet every import reads: the footer a list the program exported puts
// under its rows (or one typed there) is left out and named, and only that
// row, so a record named like a footer word is imported like any other; the
// imports that read columns by position refuse a sheet that is not laid out
// like their template, writing nothing, and those that map its headings
// refuse one that feeds no column to the record's name.
#include "base/workbook/workbook.h"
#include "books/login_state.h"
#include "masterdata/partner_import.h"
#include "masterdata/product_import.h"
#include "masterdata/small_imports.h"
#include "masterdata/workbook_sheet.h"

#include <QFile>
#include "tests/base/zip_maker.h"
#include "tests/masterdata/import_support.h"
#include "tests/support/test_support.h"

namespace {
class ImportSheetTest : public AdminDbTest {};
} // namespace

TEST_F(ImportSheetTest, OnlyTheFooterUnderTheRowsIsLeftOut)
{
    const struct {
        const char *what;
        QList<QStringList> rows;
        QStringList kept;
        QString skipped;
    } cases[] = {
        {"a list's footer", {{"甲", "3"}, {"乙", ""}, {"记录数", "2"}}, {"甲", "乙"}, "第4行（记录数 2）"},
        {"a caption before its figure", {{"甲", "3"}, {"", "记录数：1"}}, {"甲"}, "第3行（记录数：1）"},
        {"totals typed under the rows", {{"甲", "3"}, {"合计：", "1,234.00"}}, {"甲"}, "第3行（合计： 1,234.00）"},
        {"other footer words", {{"甲", ""}, {" 总计 ￥12.50 ", ""}}, {"甲"}, "第3行（总计 ￥12.50）"},
        // A record named like a footer word stays wherever it is not the last row.
        {"a record named 合计", {{"合计", "13800001111"}, {"小计", ""}, {"乙", ""}}, {"合计", "小计", "乙"}, ""},
        {"a record above the footer", {{"合计", "13800001111"}, {"记录数", "1"}}, {"合计"}, "第3行（记录数 1）"},
        {"texts that only begin like one", {{"合计数据", ""}, {"记录数据", "4"}}, {"合计数据", "记录数据"}, ""},
        {"a record whose other text reads like one", {{"丙", "小计"}}, {"丙"}, ""},
    };
    for (const auto &c : cases) {
        for (const char *file : {"rows.xlsx", "rows.xls"}) {
            SCOPED_TRACE(std::string(c.what) + " " + file);
            writeSheet(dir() + file, {"名称", "其它"}, c.rows);
            QStringList skipped;
            const std::optional<ResultSet> sheet = readFirstSheet(dir() + file, false, nullptr, &skipped);
            ASSERT_TRUE(sheet);
            QStringList names;
            for (int r = 0; r < sheet->rowCount(); ++r) names << sheet->text(r, 0);
            EXPECT_EQ(names, c.kept);
            EXPECT_EQ(skipped.join("、"), c.skipped);
        }
    }
}

// The customer list exported and imported back: a customer named "合计"
// (phone only) is imported, and the list's footer is named in the summary.
TEST_F(ImportSheetTest, ACustomerNamedLikeAFooterWordComesBack)
{
    const QString path = dir() + "customers.xlsx";
    writeSheet(path, {"客户名称", "联系电话"}, {{"合计", "13800001111"}, {"乙", ""}, {"记录数", "2"}});
    PartnerImport imp(PartnerKind::Customer);
    imp.openWorkbook(path);
    ASSERT_EQ(imp.fillList(true), 2);
    const ImportCounts counts = imp.run();
    EXPECT_EQ(counts.imported, 2);
    EXPECT_EQ(queryScalar("select kh_tele from jxc_khxx where kh_name='合计'"), "13800001111");
    EXPECT_TRUE(importSummary(counts).endsWith("\r\n\r\n未导入的表尾合计行：第4行（记录数 2）")) << importSummary(counts).toStdString();
}

// A row holding half of a surrogate pair is listed by its row number and
// what can be shown of it, never as "!".
TEST_F(ImportSheetTest, AnUnstorableRowIsNamedByItsRow)
{
    const QString path = dir() + "customers.xlsx";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(makeZip(workbookParts("<row r=\"1\"><c t=\"inlineStr\"><is><t>客户名称</t></is></c></row>"
                                  "<row r=\"2\"><c t=\"inlineStr\"><is><t>甲</t></is></c></row>"
                                  "<row r=\"3\"><c t=\"inlineStr\"><is><t>张&#xD800;三</t></is></c></row>")));
    f.close();
    PartnerImport imp(PartnerKind::Customer);
    imp.openWorkbook(path);
    ASSERT_EQ(imp.fillList(true), 2);
    EXPECT_EQ(queryScalar("select id_exceldata from jxc_importdata where a_name=? order by id desc limit 1", {importRunTag()}),
              QStringLiteral("第3行：张") + QChar(QChar::ReplacementCharacter) + QStringLiteral("三"));
    const ImportCounts counts = imp.run();
    EXPECT_EQ(counts.imported, 1);
    EXPECT_EQ(counts.failed, 1);
}

// The product list's own export fed to each import that reads by position:
// refused in the system's words, the preview included, and nothing written.
TEST_F(ImportSheetTest, PositionalImportsRefuseASheetThatIsNotTheirTemplate)
{
    execSql("insert into jxc_goods (g_sn,g_name,dw_name,hj_name,g_sj,g_zhxs) values ('1','纱布','包','A-01',3,1)");
    const QString path = dir() + "goods.xlsx";
    writeSheet(path, {"商品编号", "商品名称", "商品类别", "单位", "规格型号"}, {{"1", "纱布", "默认类别", "包", "2"}});
    const QString goodsBefore = rowsText(openSelect("select * from jxc_goods"));
    const QString unitsBefore = rowsText(openSelect("select * from jxc_dw order by id"));
    const struct {
        const char *what;
        std::function<QString(SmallImportCounts &)> read;
        const char *refusal;
    } cases[] = {
        {"auxiliary units", [&](SmallImportCounts &c) { return readAuxUnitSheet(path, c); },
         "导入文件第3列的标题是“商品类别”，模板中该列是“单位”，列的顺序或标题与模板不一致，不能进行导入操作！"},
        {"prices", [&](SmallImportCounts &c) { return importPriceSheet(path, "g_sj", c); },
         "导入文件第3列的标题是“商品类别”，模板中该列是“单价”，列的顺序或标题与模板不一致，不能进行导入操作！"},
        {"locations", [&](SmallImportCounts &c) { return importLocationSheet(path, c); },
         "导入文件第3列的标题是“商品类别”，模板中该列是“库位名称”，列的顺序或标题与模板不一致，不能进行导入操作！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SmallImportCounts counts;
        EXPECT_EQ(c.read(counts), QString::fromUtf8(c.refusal));
        EXPECT_EQ(counts.rows, 0);
        EXPECT_EQ(rowsText(openSelect("select * from jxc_goods")), goodsBefore);
        EXPECT_EQ(rowsText(openSelect("select * from jxc_dw order by id")), unitsBefore);
        EXPECT_EQ(queryScalar("select (select count(*) from jxc_tempspxf)+(select count(*) from jxc_tempspxf2)"), "0");
    }
    // A refused sheet after a good one leaves nothing staged to import.
    const QString aux = dir() + "aux.xlsx";
    writeSheet(aux, auxUnitHeadings(), {{"1", "纱布", "箱", "10", ""}});
    SmallImportCounts staged;
    ASSERT_EQ(readAuxUnitSheet(aux, staged), "");
    ASSERT_EQ(staged.rows, 1);
    EXPECT_NE(readAuxUnitSheet(path, staged), "");
    EXPECT_EQ(staged.rows, 0);
    EXPECT_EQ(queryScalar("select count(*) from jxc_tempspxf2"), "0");
    // Each template's own captions are taken.
    const QString kw = dir() + "kw.xlsx";
    writeSheet(kw, locationHeadings(), {{"1", "纱布", "B-02"}});
    SmallImportCounts counts;
    EXPECT_EQ(importLocationSheet(kw, counts), "");
    EXPECT_EQ(queryScalar("select hj_name from jxc_goods where g_sn='1'"), "B-02");
}

// Another list's export fed to each import that maps its headings: no
// column feeds the record's name, so the sheet's headings are said not to
// be the template's (not an empty template), and nothing is listed or
// written.
TEST_F(ImportSheetTest, HeadingMappedImportsRefuseAnotherListsExport)
{
    const QString goods = dir() + "goods.xlsx", customers = dir() + "customers.xlsx";
    writeSheet(goods, {"商品编号", "商品名称", "商品类别", "单位", "规格型号"}, {{"1", "纱布", "默认类别", "包", "2"}});
    writeSheet(customers, {"客户编号", "客户名称", "联系人", "联系电话"}, {{"100009", "甲", "张三", "13800001111"}});
    ProductImport products;
    PartnerImport customerImport(PartnerKind::Customer), supplierImport(PartnerKind::Supplier);
    const struct {
        SheetImport *import;
        QString sheet;
        const char *name;
    } cases[] = {
        {&products, customers, "商品名称"},
        {&customerImport, goods, "客户名称"},
        {&supplierImport, goods, "供货商名称"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.import->table().toStdString());
        const QString before = rowsText(openSelect(QStringLiteral("select * from %1").arg(c.import->table())));
        c.import->openWorkbook(c.sheet);
        try {
            c.import->fillList(true);
            ADD_FAILURE() << "no refusal";
        } catch (const ImportRefusal &r) {
            EXPECT_EQ(r.message(), QStringLiteral("导入文件中没有与“%1”对应的列，列的顺序或标题与模板不一致，不能进行导入操作！")
                                       .arg(QString::fromUtf8(c.name)));
        }
        EXPECT_EQ(queryScalar("select count(*) from jxc_importdata"), "0");
        EXPECT_EQ(rowsText(openSelect(QStringLiteral("select * from %1").arg(c.import->table()))), before);
    }
}
