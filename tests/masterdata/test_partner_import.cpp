// The Excel import of customers and suppliers: the wizard's two pages, the
// mapping, the list with its ticks and statuses, opening vouchers, levels,
// types and regions, the summary, bad workbooks and an import that fails
// half-way.
#include "base/clock.h"
#include "base/paths.h"
#include "base/workbook/workbook.h"
#include "base/workbook/workbook_writer.h"
#include "books/login_state.h"
#include "masterdata/import_wizard.h"
#include "masterdata/partner_import.h"
#include "masterdata/tf_khgl.h"
#include "masterdata/tf_ghsgl_import.h"
#include "masterdata/tf_khgl_import.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/form_registry.h"
#include "tests/support/test_support.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>

namespace {
// A workbook of text cells; an empty text is an empty cell.
void writeSheet(const QString &path, const QStringList &captions, const QList<QStringList> &rows)
{
    // Each caption becomes one header cell; the data rows follow it.
    Workbook::ExportGrid g;
    for (const QString &c : captions) {
        Workbook::ExportColumn col;
        col.caption = c;
        g.columns << col;
    }
    g.rowCount = rows.size();
    // value(c) yields an empty text for a row shorter than the captions, so short rows give empty
    // cells too.
    g.value = [rows](int r, int c) { return rows[r].value(c).isEmpty() ? QVariant() : QVariant(rows[r][c]); };
    Workbook::exportGrid(path, g);
}

// Every test shares the eight-row customer sheet written in SetUp.
class ImportTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        // Voucher numbers and supplier dates in the assertions all derive from this fixed clock.
        setFixedNow(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
        path = dir() + "customers.xlsx";
        // Row 2 has no name; 甲 comes twice; 丁 is unticked below.
        writeSheet(path, {"客户名称", "期初应收", "客户类型", "所属地区", "联系人", "其它"},
                   {{"甲", "0", "一级", "新区", "老甲", "x"},
                    {"", "5", "", "", "无名", ""},
                    {"乙", "", "不存在的级别", "", "", ""},
                    {"丙", "0.00", "", "新区", "", ""},
                    {"甲", "-50", "", "", "", ""},
                    {"丁", "-50", "", "", "", ""},
                    {"戊", "abc", "", "", "", ""},
                    {"己", "-50", "二级", "", "", ""}});
    }
    QString statuses()
    {
        // Only this run's rows are read, so rows left by other operators or workstations never
        // show up.
        return rowsText(openSelect("select id_exceldata,id_image,id_status from jxc_importdata where a_name=? order by id",
                                   {importRunTag()}));
    }
    QString path;
};
} // namespace

TEST_F(ImportTest, CustomerWizardFromTheList)
{
    QString opened;
    // Records the template path instead of opening a document.
    documentOpener() = [&opened](const QString &p) { opened = p; };
    dialogs.expect("F_Khgl", [this](QDialog *list) {
        dialogs.expect("F_Khgl_Import", [this](QDialog *w) {
            w->grab();
            // Next stays off until a workbook has been read.
            EXPECT_FALSE(ui::find<QPushButton>(w, "btnNext3")->isEnabled());
            // Stands in for a click on the template link; the recorded path is checked after the
            // list closes.
            emit ui::find<QLabel>(w, "lblTemplate")->linkActivated("#");
            // Answers the next file dialog with the sheet from SetUp.
            dialogs.expectFile(path);
            ui::click(w, "btnOpen");
            // The count covers every column of the sheet, 其它 included.
            EXPECT_EQ(ui::find<QGroupBox>(w, "groupMap")->title(), "请选择要导入的字段（共6个字段）");
            // Five captions match known fields and are ticked; 其它 matches none, so it is left
            // unticked and unmapped.
            EXPECT_EQ(rowsText(openSelect("select i_excelfield,i_fieldid,i_sele from jxc_importchk order by id")),
                      "客户名称|kh_name|True\n期初应收|kh_lwje|True\n客户类型|kt_name|True\n所属地区|z_name|True\n"
                      "联系人|kh_lxr|True\n其它||False");
            ui::click(w, "btnNext3");
            // Seven records, because the row without a name is dropped from the eight.
            EXPECT_EQ(ui::find<QGroupBox>(w, "groupList")->title(), "选择要导入的 客户资料（共7条记录）");
            // 全选 off unticks every row and disables 导入; on again ticks them.
            ui::click(w, "chkAll");
            EXPECT_FALSE(ui::find<QPushButton>(w, "btnImport")->isEnabled());
            EXPECT_EQ(queryScalar("select count(*) from jxc_importdata where id_sele=1"), "0");
            ui::click(w, "chkAll");
            EXPECT_TRUE(ui::find<QPushButton>(w, "btnImport")->isEnabled());
            auto *grid = ui::find<DataGrid>(w, "gridList");
            // Index 4 counts from 0 over the rows kept: 甲, 乙, 丙, 甲, 丁.
            ASSERT_EQ(grid->cellText(4, "id_exceldata"), "丁");
            grid->setCellValue(4, "id_sele", false);
            // The fields no column fed are named, never filled silently.
            boxes.expect("导入完毕\r\n\r\n共7条记录\r\n\r\n成功导入4条\r\n\r\n失败2条\r\n\r\n取消导入1条"
                         "\r\n\r\n其中1条使用了默认值，详见“导入状态”"
                         "\r\n\r\n表格中没有以下字段：联系电话、联系地址、备注、注册证号、经营许可证号");
            // 4 successes (甲, 乙, 丙, 己) + 2 failures (the second 甲, 戊) + 1 cancelled (丁) = 7; 乙 is
            // the row that fell back to the default type.
            ui::click(w, "btnImport");
            // Export of the list with its statuses.
            dialogs.expectFile(dir() + "result");
            // The export is given a name without an extension; the file checked later is
            // result.xlsx.
            ui::click(w, "btnExport");
            ui::click(w, "btnCancel2");
        });
        ui::click(list, "btn_Import");
        // The seeded customer plus the four imported ones.
        EXPECT_EQ(static_cast<TF_Khgl *>(list)->grid->rowCount(), 5); // reloaded
        ui::key(list, Qt::Key_Escape);
    });
    openForm("TF_Khgl");
    // The link opened the customer template from the shipped template folder.
    EXPECT_TRUE(opened.endsWith("模板文件/客户模板.xlsx")) << opened.toStdString();

    // A level the book has not is replaced by the default one, and said so.
    // The row left out says so.
    EXPECT_EQ(statuses(), "甲|2|导入成功\n乙|5|客户类型“不存在的级别”不存在，将使用默认类型零售客户!\n丙|2|导入成功\n甲|3|导入失败,客户已经存在!\n丁|4|取消导入\n"
                          "戊|3|导入失败,期初金额必须是数字!\n己|2|导入成功");
    // Codes count up from 100002 in sheet order; kh_jm is built from the name; 乙's unknown type
    // becomes 1000 零售客户.
    EXPECT_EQ(rowsText(openSelect("select kh_sn,kh_name,kh_jm,kt_sn,kt_name,z_name,kh_lxr,kh_lwje,ck_sn from jxc_khxx "
                                  "where kh_sn>'100001' order by kh_sn")),
              "100002|甲|J|1001|一级|新区|老甲|0|-1\n100003|乙|Y|1000|零售客户|||0|-1\n"
              "100004|丙|B|1000|零售客户|新区||0|-1\n100005|己|J|1002|二级|||-50|-1");
    // Vouchers only where the amount text is not exactly "0".
    EXPECT_EQ(rowsText(openSelect("select k_ghskh,k_yfje,k_note,k_djtxt from jxc_ysyfk_dj order by id")),
              "100004|0|导入时应收款|期初应收款\n100005|-50|导入时应收款|期初应收款");
    // Vouchers are numbered in order under the fixed clock's day.
    EXPECT_EQ(rowsText(openSelect("select k_ghskh,k_yfje,gl_djh from jxc_ysyfk order by id")),
              "100004|0|YS26031510001\n100005|-50|YS26031510002");
    // 甲 and 丙 both name 新区, yet it is created once.
    EXPECT_EQ(queryScalar("select count(*) from jxc_zone where z_name='新区'"), "1");
    // The exported list fits in one sheet.
    QStringList exported = Workbook::openWorkbook(dir() + "result.xlsx")->sheetNames();
    EXPECT_EQ(exported.size(), 1);
}

TEST_F(ImportTest, ANameTheDialogsStoredCleanedIsADuplicate)
{
    // The stored name uses a curly quote, and the sheet spells it once with a straight quote and
    // once in lower case.
    execSql("insert into jxc_khxx (kh_sn,kh_name,kt_sn) values ('100002','O‘Brien','1000')"); // as a dialog stores O'Brien
    const QString sheet = dir() + "quote.xlsx";
    writeSheet(sheet, {"客户名称"}, {{"O'Brien"}, {"o‘brien"}});
    PartnerImport imp(PartnerKind::Customer);
    imp.openWorkbook(sheet);
    imp.fillList(true);
    const ImportCounts c = imp.run();
    // Both rows count as duplicates of the stored customer, so the comparison treats the two
    // quotes alike and ignores case.
    EXPECT_EQ(c.failed, 2);
    // Still only the seeded customer and O‘Brien.
    EXPECT_EQ(queryScalar("select count(*) from jxc_khxx"), "2");
}

TEST_F(ImportTest, AFailureHalfWayWritesNothing)
{
    // The trigger aborts only the insert of 己, the last row imported, after the earlier rows have
    // been written.
    db().execScript("create trigger boom before insert on jxc_khxx when new.kh_name='己' "
                    "begin select raise(abort,'boom'); end");
    PartnerImport imp(PartnerKind::Customer);
    // Six columns are mapped and seven rows listed, exactly as in the wizard test.
    ASSERT_EQ(imp.openWorkbook(path), 6);
    ASSERT_EQ(imp.fillList(true), 7);
    // The SqlError reaches the caller instead of being reported row by row.
    EXPECT_THROW(imp.run(), SqlError);
    // Only the seeded customer remains, so the rows inserted before 己 were undone.
    EXPECT_EQ(queryScalar("select count(*) from jxc_khxx"), "1");
    EXPECT_EQ(queryScalar("select count(*) from jxc_ysyfk_dj"), "0");
    EXPECT_EQ(queryScalar("select count(*) from jxc_zone where z_name='新区'"), "0");
    // Every list row keeps the id_image value of 1 it had before the run.
    EXPECT_EQ(queryScalar("select count(*) from jxc_importdata where id_image<>1"), "0");
}

TEST_F(ImportTest, SupplierTypesRegionsDatesAndTickRule)
{
    const QString sp = dir() + "suppliers.xlsx";
    // Both 一号 and 二号 name 新类型 and 新区, which the book does not yet have.
    writeSheet(sp, {"供货商名称", "期初应付", "供货商类型", "所属地区", "法人", "统一社会信用代码"},
               {{"一号", "10", "新类型", "新区", "张", "91X"},
                {"二号", "0", "新类型", "新区", "李", "92X"},
                {"三号", "", "A级供货商", "", "", ""}});
    // Another operator's list and another workstation's of the same operator
    // (under its own run's tag, not the operator's name) stay untouched.
    execSql("insert into jxc_importdata (id_exceldata,id_sele,id_image,a_name) values ('别人',1,1,'other')");
    // Same operator name, but not this run's tag, so the run must leave this row alone.
    execSql("insert into jxc_importdata (id_exceldata,id_sele,id_image,a_name) values ('同名',1,1,?)", {adminName});
    dialogs.expect("F_Ghsgl_Import", [&](QDialog *w) {
        dialogs.expectFile(sp);
        ui::click(w, "btnOpen");
        // Unticking a mapping row clears its field and keeps it from being chosen.
        auto *grid = ui::find<DataGrid>(w, "gridMap");
        // Index 4 is the fifth caption, 法人.
        ASSERT_EQ(grid->cellText(4, "i_excelfield"), "法人");
        grid->setCellValue(4, "i_sele", false);
        // Unticking clears the mapped field in the dataset behind the grid.
        EXPECT_EQ(dmSet("Q_Importchk").textAt(grid->rowAt(4), "i_fieldid"), "");
        // While the row is unticked, choosing a field for it is refused.
        EXPECT_FALSE(grid->setCellValue(4, "i_fieldid", "ghs_fr"));
        // Going back to the mapping and forward again must not double the list: three rows are
        // still imported.
        ui::click(w, "btnNext3");
        ui::click(w, "btnPrev4");
        ui::click(w, "btnNext3");
        boxes.expect("成功导入3条");
        ui::click(w, "btnImport");
        ui::key(w, Qt::Key_Escape);
    });
    // The wizard is built directly; showModal runs the F_Ghsgl_Import handler registered above.
    TF_Ghsgl_Import wizard;
    wizard.showModal();
    // ghs_fr stays empty because 法人 was unticked; each date is the fixed clock's day or a whole
    // number of years after it.
    EXPECT_EQ(rowsText(openSelect("select ghs_sn,ghs_name,ghs_jm,gt_name,z_name,ghs_fr,ghs_yyzzh,ghs_lwje,ghs_yyrq,ghs_gsprq,"
                                  "ghs_wtrrq1,ghs_wtrrq2 from jxc_ghsxx where ghs_sn>'100001' order by ghs_sn")),
              "100002|一号|YH|新类型|新区||91X|10|2046-03-15|2031-03-15|2026-03-15|2031-03-15\n"
              "100003|二号|EH|新类型|新区||92X|0|2046-03-15|2031-03-15|2026-03-15|2031-03-15\n"
              "100004|三号|SH|A级供货商||||0|2046-03-15|2031-03-15|2026-03-15|2031-03-15");
    // 新类型 is created once for both rows.
    EXPECT_EQ(queryScalar("select count(*) from jxc_ghstype where gt_name='新类型'"), "1");
    // Only 一号 gets a payable voucher: 二号's "0" and 三号's empty amount give none.
    EXPECT_EQ(rowsText(openSelect("select k_ghskh,k_type,k_djlx,k_yfje,k_note from jxc_ysyfk")), "100002|ghs|YF|10|导入时应付款");
    // The other operator's row and the same-name row both remain after the run.
    EXPECT_EQ(queryScalar("select count(*) from jxc_importdata where a_name='other'"), "1");
    EXPECT_EQ(queryScalar("select count(*) from jxc_importdata where a_name=?", {adminName}), "1");
}

TEST_F(ImportTest, BadWorkbooksAndEmptyListsChangeNothing)
{
    // Bytes that no workbook reader accepts, under an .xlsx name.
    const QString junk = dir() + "junk.xlsx";
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    f.close();
    const QString empty = dir() + "empty.xlsx";
    writeSheet(empty, {"客户名称", "联系人"}, {{"", "只有联系人"}});
    const QString goods = dir() + "goods.xlsx"; // another list's export
    writeSheet(goods, {"商品编号", "商品名称", "单位"}, {{"1", "纱布", "包"}});
    dialogs.expect("F_Khgl_Import", [&](QDialog *w) {
        dialogs.expectFile(junk);
        // An unreadable file shows the not-Excel message and leaves Next disabled.
        boxes.expect(kNotExcelMessage);
        ui::click(w, "btnOpen");
        EXPECT_FALSE(ui::find<QPushButton>(w, "btnNext3")->isEnabled());
        dialogs.expectFile(dir() + "missing.xlsx");
        boxes.expect(kNotExcelMessage);
        ui::click(w, "btnOpen");
        // A cancelled file dialog shows no message and changes nothing.
        dialogs.expectFile(QString()); // cancelled
        ui::click(w, "btnOpen");
        // A readable workbook without the required name column passes opening but stops at Next.
        dialogs.expectFile(goods);
        ui::click(w, "btnOpen");
        boxes.expect("导入文件中没有与“客户名称”对应的列，列的顺序或标题与模板不一致，不能进行导入操作！");
        ui::click(w, "btnNext3");
        // The refusal keeps the wizard on the mapping page.
        EXPECT_EQ(static_cast<ImportWizard *>(w)->pages->currentWidget(), static_cast<ImportWizard *>(w)->pageMap);
        dialogs.expectFile(empty);
        ui::click(w, "btnOpen");
        // Its only row has no name, so the list is empty and importing shows kImportEmptyList.
        ui::click(w, "btnNext3");
        boxes.expect(kImportEmptyList);
        ui::click(w, "btnImport");
        ui::key(w, Qt::Key_Escape);
    });
    TF_Khgl_Import wizard;
    wizard.showModal();
    // Only the seeded customer, so no attempt wrote anything.
    EXPECT_EQ(queryScalar("select count(*) from jxc_khxx"), "1");
}

// The templates shipped with the program hold the vocabulary's captions.
TEST_F(ImportTest, TemplatesCarryTheVocabulary)
{
    for (const char *table : {"jxc_khxx", "jxc_ghsxx"}) {
        // Picks the customer or supplier template by table name.
        const QString file = QStringLiteral(HV_TEST_DATA "/../../dist/模板文件/") +
                             (QLatin1String(table) == QLatin1String("jxc_khxx") ? "客户模板.xlsx" : "供货商模板.xlsx");
        // A template holds just its header row.
        const Workbook::SheetData sheet = Workbook::openWorkbook(file)->readSheet(0);
        ASSERT_EQ(sheet.rows.size(), 1);
        QStringList captions;
        for (const QVariant &v : sheet.rows[0]) captions << v.toString();
        // The header captions must equal the table's field names in jxc_import order.
        EXPECT_EQ(captions.join(','),
                  queryScalar("select group_concat(i_fieldname) from (select i_fieldname from jxc_import where i_tablename=? "
                              "order by id)",
                              {QLatin1String(table)}));
    }
}

// The sheet is read once, when the workbook is opened: the list and going
// back to it work on those rows (a sheet with a stray cell far below is not
// read again at every step), even when the file changed meanwhile.
TEST_F(ImportTest, TheSheetReadWhenOpenedServesEveryLaterStep)
{
    // Six columns are read when the workbook is opened.
    PartnerImport imp(PartnerKind::Customer);
    ASSERT_EQ(imp.openWorkbook(path), 6);
    // With the file deleted, any later read of it would fail or find nothing.
    ASSERT_TRUE(QFile::remove(path));
    // Both calls still list the seven rows read at opening.
    EXPECT_EQ(imp.fillList(true), 7);
    EXPECT_EQ(imp.fillList(false), 7);
}
