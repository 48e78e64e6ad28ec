// The workbook import of receipt lines: a sheet with a code found, a name
// found, a disabled product, a quote in a name, an empty and a zero
// quantity, "abc" as price, an expiry without its day by cs_posrq and an
// empty batch number: the statuses and staged values; the copy under a
// number another operator holds, which moves the operator's earlier line
// too; the wizard from the receipt form showing the new number; a file
// that is no workbook.
#include "base/workbook/workbook_writer.h"
#include "base/workbook/workbook.h"
#include "books/doc_import.h"
#include "books/doc_kinds.h"
#include "ui/data_grid.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/form_registry.h"
#include "purchase/purchase_import.h"
#include "purchase/receipts.h"
#include "purchase/tf_cgjh.h"
#include "ui/kept_form.h"
#include "purchase/tf_cgjh_import.h"
#include "masterdata/import_wizard.h"
#include "masterdata/workbook_sheet.h"
#include "shell/tf_main_form.h"
#include "tests/purchase/receipt_fixture.h"
#include "tests/shell/shell_fixture.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {
// The sheet: 商品编号, 商品名称, 单位, 单价, 数量, 批号, 生产日期, 有效期, 灭菌批号.
const QStringList kSheet[] = {
    {P1, "", "台", "10", "2", "B1", "2024/01/05", "2025/06", "M1"},
    {"999", "体温计", "", "5", "3", "", "2024-01-01", "2026-01-01", "M2"},
    {P3, "", "", "1", "1", "", "", "", ""},
    {"", "血压'计", "", "1", "1", "", "", "", ""},
    {P1, "", "", "1", "", "", "", "", ""},
    {P1, "", "", "1", "0", "", "", "", ""},
    {P2, "", "", "abc", "1", "", "", "", ""},
};

// Writes kSheet as a workbook under the nine template headings, one row per kSheet entry (seven
// rows), so each test starts from the same sheet.
void writeSheet(const QString &path)
{
    Workbook::ExportGrid g;
    for (const char *h : {"商品编号", "商品名称", "单位", "单价", "数量", "批号", "生产日期", "有效期", "灭菌批号"}) {
        Workbook::ExportColumn c;
        c.caption = QString::fromUtf8(h);
        g.columns << c;
    }
    g.rowCount = int(std::size(kSheet));
    // Every cell is handed over as text, so the price "abc" and the empty quantity reach the
    // import as strings rather than numbers.
    g.value = [](int r, int c) { return QVariant(kSheet[r].at(c)); };
    Workbook::exportGrid(path, g);
}

class LineImportTest : public ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        // With P3's g_jy set to 1, the third sheet row (P3) is expected to stage as "商品不存在".
        execSql("update jxc_goods set g_jy=1 where g_sn=?", {P3});
        path = dir() + "lines.xlsx";
        writeSheet(path);
    }
    // Reads the first sheet back and stages it with the receipt columns. The extra values end up
    // as "李验收" in t_ysr of every staged row. Returns the row and failure counts.
    docimport::Counts stageSheet()
    {
        const auto sheet = readFirstSheet(path);
        EXPECT_TRUE(sheet.has_value());
        const LineImportSpec s = pimport::receiptSpec();
        return docimport::stage(*sheet, s.columns, s.extra({"", "2024-06-30", "李验收"}));
    }
    QString path;
};

// Runs under the shell fixture. TearDown destroys the main form before dropping the kept TF_Cgjh
// form, and only then runs the base teardown.
class LineImportFormTest : public ShellTest {
protected:
    void TearDown() override
    {
        main.reset();
        dropKeptForm<TF_Cgjh>();
        ShellTest::TearDown();
    }
    std::unique_ptr<TF_MainForm> main;
};
} // namespace

// Staging runs once per cs_posrq value. The second pass again finds exactly seven rows for admin,
// so staging replaces the operator's earlier rows instead of adding to them. Only the month-only
// expiry "2025/06" differs between passes: "2025-06" versus "2025-06-01".
TEST_F(LineImportTest, RowsAreStagedWithTheirStatusesAndDates)
{
    for (const bool toTheDay : {false, true}) {
        params({{"cs_posrq", toTheDay ? "1" : "0"}});
        const docimport::Counts c = stageSheet();
        EXPECT_EQ(c.rows, 7);
        EXPECT_EQ(c.failed, 5);
        const ResultSet r = openSelect("select g_sn,ts_dj,ts_sl,ts_zje,ghs_sn,ts_note,t_ph,t_scrq,t_yxq,t_mjph,t_ysr "
                                       "from jxc_tempspxf2 where a_name='admin' order by id");
        // Importable rows carry ghs_sn "0" and failed ones "2". The second row is found by name
        // after code 999 misses, and because its batch is empty its dates and sterilisation batch
        // are not staged.
        ASSERT_EQ(r.rowCount(), 7);
        const QStringList expected[] = {
            {P1, "10", "2", "20", "0", "可顺利导入", "B1", "2024-01-05", toTheDay ? "2025-06-01" : "2025-06", "M1", "李验收"},
            {P2, "5", "3", "15", "0", "可顺利导入", "", "", "", "", "李验收"}, // by name; no batch, no dates
            {"", "1", "1", "1", "2", "商品不存在", "", "", "", "", "李验收"},  // disabled
            {"", "1", "1", "1", "2", "商品不存在", "", "", "", "", "李验收"},  // a quote in the name
            {P1, "1", "0", "0", "2", "数量不能为空", "", "", "", "", "李验收"},
            {P1, "1", "0", "0", "2", "数量不能为零或负数", "", "", "", "", "李验收"},
            {P2, "0", "0", "0", "2", "数量或单价不是数字", "", "", "", "", "李验收"},
        };
        for (int i = 0; i < r.rowCount(); ++i) {
            QStringList got;
            for (int k = 0; k < r.colCount(); ++k) got << r.text(i, k);
            EXPECT_EQ(got, expected[i]) << "row " << i << (toTheDay ? " to the day" : "");
        }
    }
    // Successes are rows minus failures: 7 − 5 gives the "成功导入2条" part.
    EXPECT_EQ(docimport::reportText({7, 5}), "导入完毕\r\n\r\n共7条记录\r\n\r\n成功导入2条\r\n\r\n失败5条");
}

// NO1 already holds another operator's line, so the copy goes to the next number. Admin's own
// earlier line moves along with it: 1 earlier plus 2 importable gives 3 lines under the new
// number.
TEST_F(LineImportTest, TheCopyMovesToAFreeNumberWithTheOperatorsEarlierLines)
{
    line(NO1, P2, 5, 1, "other");
    line(NO1, P1, 8, 1); // the operator's own earlier line
    stageSheet();
    const QString no = docimport::copyImportable(*docKind("CJ"), NO1, "2024-06-30", pimport::receiptSpec().copy);
    EXPECT_EQ(no, "CJ24063010002");
    EXPECT_EQ(text("select count(*) from jxc_jhsp where gl_djh=? and a_name='admin'", {no}), "3");
    EXPECT_EQ(text("select count(*) from jxc_jhsp where gl_djh=?", {NO1}), "1"); // the other operator's stays
    // The B1 row keeps price 10 and quantity 2, with total 20, and takes the quantity into jh_rksl
    // and jh_zsl. Its expiry stays "2025-06" because the fixture leaves cs_posrq at 0.
    EXPECT_EQ(text("select jh_dj||'|'||jh_sl||'|'||jh_zje||'|'||jh_rksl||'|'||jh_zsl||'|'||jh_dzl||'|'||t_ph||'|'||t_yxq||'|'||"
                   "t_ysr||'|'||ifnull(jh_bz,'') from jxc_jhsp where gl_djh=? and t_ph='B1'",
                   {no}),
              "10|2|20|2|2|1|B1|2025-06|李验收|");
    // The copy empties the staging table.
    EXPECT_EQ(text("select count(*) from jxc_tempspxf2"), "0");
}

// Bytes that are not a workbook bring up kNotExcelMessage and leave the next step disabled.
// Rejecting the dialog makes openForm return an invalid value.
TEST_F(LineImportTest, AFileThatIsNoWorkbookIsSaidAndStagesNothing)
{
    QFile f(dir() + "note.xlsx");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no workbook");
    f.close();
    dialogs.expect("F_Cgjh_Import", [this](QDialog *d) {
        auto *w = static_cast<TF_Cgjh_Import *>(d);
        boxes.expect(kNotExcelMessage);
        w->btnOpenClick(dir() + "note.xlsx");
        EXPECT_FALSE(w->btnNext3->isEnabled());
        d->reject();
    });
    EXPECT_FALSE(openForm("TF_Cgjh_Import", nullptr, QString(NO1)).isValid());
    EXPECT_EQ(text("select count(*) from jxc_tempspxf2"), "0");
}

// Columns are read by position: a sheet whose headings are not the
// template's (two columns swapped, the receipt's layout given to the order,
// a column without a heading) is refused naming the first column that
// differs, and nothing is staged.
TEST_F(LineImportTest, ASheetWhoseHeadingsDifferFromTheTemplateIsRefused)
{
    // says holds the start of the expected refusal, or null when the layout must be accepted.
    struct Case { const char *form; QStringList headings; const char *says; };
    const QStringList receipt{"商品编号", "商品名称", "单位", "单价", "数量", "批号", "生产日期", "有效期", "灭菌批号"};
    QStringList swapped = receipt;
    // Swapping items 4 and 5 puts 批号 in column 5, where the template has 数量. Messages count
    // columns from 1.
    swapped.swapItemsAt(4, 5);
    // The TF_Cgd_Import template has 单价 as its third column. Surplus trailing columns are
    // accepted, and so is a heading padded with spaces.
    const Case cases[] = {
        {"TF_Cgjh_Import", swapped, "导入文件第5列的标题是“批号”，模板中该列是“数量”"},
        {"TF_Cgjh_Import", receipt.mid(0, 4), "导入文件第5列没有标题，模板中该列是“数量”"},
        // A heading merged into its neighbour's (a report's band) is no heading "F2".
        {"TF_Cgjh_Import", QStringList{"商品编号", ""} + receipt.mid(2), "导入文件第2列没有标题，模板中该列是“商品名称”"},
        {"TF_Cgd_Import", receipt, "导入文件第3列的标题是“单位”，模板中该列是“单价”"},
        {"TF_Cgjh_Import", receipt + QStringList{"说明"}, nullptr}, // further columns are no matter
        {"TF_Cgd_Import", {"商品编号", " 商品名称 ", "单价", "数量", "备注"}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.form);
        Workbook::ExportGrid g;
        for (const QString &h : c.headings) {
            Workbook::ExportColumn col;
            col.caption = h;
            g.columns << col;
        }
        g.rowCount = 1;
        // Each sheet has a single data row, P1 followed by "1"s, so an accepted layout stages
        // exactly one row.
        g.value = [](int, int col) { return QVariant(col == 0 ? QString(P1) : QStringLiteral("1")); };
        Workbook::exportGrid(path, g);
        const QString form = QString::fromLatin1(c.form);
        // The dialog is matched by the form name without its leading "T".
        dialogs.expect(form.mid(1), [&](QDialog *d) {
            auto *w = static_cast<DocLineImport *>(d);
            if (c.says)
                boxes.expect(QString::fromUtf8(c.says) + "，列的顺序或标题与模板不一致，不能进行导入操作！");
            w->btnOpenClick(path);
            EXPECT_EQ(w->btnNext3->isEnabled(), !c.says);
            EXPECT_EQ(text("select count(*) from jxc_tempspxf2"), c.says ? "0" : "1");
            d->reject();
        });
        openForm(form, nullptr, QString(NO1));
    }
}

// Drives the whole path: login, then the receipt form, then the import wizard. The receipt takes
// the number after NO1, and the import fills that same number.
TEST_F(LineImportFormTest, TheReceiptShowsTheNumberTheImportUsed)
{
    setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
    execSql("update jxc_xtcs set cs_cs007=0, cs_sprk=0");
    addReceiptGoodsAndSupplier();
    execSql("update jxc_goods set g_jy=1 where g_sn=?", {P3});
    const QString path = dir() + "lines.xlsx";
    writeSheet(path);
    QStringList opened;
    // The opener is swapped for one that records paths, so activating the template link opens
    // nothing. The original opener is restored at the end.
    const auto desktop = documentOpener();
    documentOpener() = [&opened](const QString &p) { opened << p; };
    main = std::make_unique<TF_MainForm>();
    dialogs.expect("F_Login", [](QDialog *d) {
        ui::select(d, "comAdmin", "admin");
        ui::click(d, "btnOK");
    });
    main->FormShow();
    // Inserted after login and before the receipt form opens, so the form has to skip NO1.
    execSql("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_sl) values (?,?,'other',1)", {NO1, P2});
    dialogs.expect("F_Cgjh", [&](QDialog *d) {
        auto *f = static_cast<TF_Cgjh *>(d);
        EXPECT_EQ(f->jsn->text(), "CJ24063010002"); // NO1 is held by the other operator's line
        dialogs.expect("F_Cgjh_Import", [&](QDialog *w) {
            auto *imp = static_cast<TF_Cgjh_Import *>(w);
            // Activating the link asks the opener for the template path, which is checked after
            // the form closes.
            imp->urlExcel->linkActivated("#");
            imp->btnOpenClick(path);
            ui::click(w, "btnNext3");
            EXPECT_EQ(imp->cxGrid4View->rowCount(), 7);
            boxes.expect("成功导入2条");
            // F5 imports the two importable rows. The receipt keeps its number and shows those 2
            // lines.
            ui::key(w, Qt::Key_F5);
        });
        QAction *fromExcel = nullptr;
        for (QAction *a : f->entry->btnImport->menu()->actions())
            if (a->text() == "从Excel导入采购进货单(&E)") fromExcel = a;
        ASSERT_TRUE(fromExcel && fromExcel->isEnabled());
        fromExcel->trigger();
        EXPECT_EQ(f->jsn->text(), "CJ24063010002");
        EXPECT_EQ(f->qJhsp.recordCount(), 2);
        ui::render(d);
        // Answering No to the unsaved-receipt question closes the form without saving.
        boxes.expect("当前单据还未保存，是否保存？", Msg::Answer::No);
        d->reject();
    });
    main->entryClick("btn_Menu1_Btn1");
    EXPECT_EQ(opened, QStringList{pimport::templatePath()});
    documentOpener() = desktop;
    setFixedNow(QDateTime());
}

TEST_F(LineImportTest, TheShippedTemplateHasTheReceiptLayout)
{
    // Reads the template shipped in the distribution folder, located relative to the test data
    // directory, and expects the same nine headings that writeSheet uses.
    const auto sheet = readFirstSheet(QStringLiteral(HV_TEST_DATA "/../../dist/模板文件/采购进货单模板.xlsx"), true);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->columns, (QStringList{"商品编号", "商品名称", "单位", "单价", "数量", "批号", "生产日期", "有效期", "灭菌批号"}));
}
