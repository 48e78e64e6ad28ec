// The product import wizard on workbooks written by the test: mapping by the
// vocabulary's captions, automatic codes, the row failures, the summary, the
// run's own list, and a failure half-way that leaves the products as they were.
#include "base/clock.h"
#include "books/login_state.h"
#include "masterdata/forms.h"
#include "masterdata/product_entry.h"
#include "masterdata/product_import.h"
#include "masterdata/shell_open.h"
#include "masterdata/tf_spxxgl_import.h"
#include "ui/data_grid.h"
#include "ui/dataset.h"
#include "ui/form_registry.h"
#include "tests/masterdata/import_support.h"
#include "tests/base/zip_maker.h"
#include "tests/support/test_support.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {
const QStringList kHeaders{"商品编号", "商品名称", "单位", "产品规格", "预设进价", "预设售价", "商品类别", "有效期(月)", "备用列"};

class ProductImportTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        registerMasterdataForms();
        setFixedNow(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
        execSql("insert into jxc_goodsclass (gc_name,gc_pid,gc_cid,gc_sn,gc_key) values ('敷料',1,3,'1001',3)");
    }
    void TearDown() override
    {
        setFixedNow(QDateTime());
        AdminDbTest::TearDown();
    }
    // Runs the wizard up to the list: class `gcSn` (the first leaf when
    // empty), the file, then `mapping` and `list` on their pages.
    void toList(TF_Spxxgl_Import *w, const QString &path, const QString &gcSn, bool autoNumber,
                const std::function<void(TF_Spxxgl_Import *)> &mapping = {})
    {
        ASSERT_EQ(w->page(), 1);
        ui::click(w, "btnStart");
        ASSERT_EQ(w->page(), 2);
        EXPECT_EQ(w->chosenClass().gcSn, "1000"); // the first class without sub-classes
        if (!gcSn.isNull()) ASSERT_TRUE(w->chooseClass(gcSn));
        ui::click(w, "btnNext2");
        ASSERT_EQ(w->page(), 3);
        EXPECT_FALSE(w->btnNext3->isEnabled());
        dialogs.expectFile(path);
        ui::click(w, "btnOpen");
        if (mapping) mapping(w);
        ui::check(w, "chkAuto", autoNumber);
        w->grab();
        ui::click(w, "btnNext3");
        ASSERT_EQ(w->page(), 4);
        w->grab();
    }
    QString goods(const QString &cols, const QString &where)
    {
        return queryScalar(QStringLiteral("select group_concat(x,'/') from (select %1 as x from jxc_goods where %2 order by id)")
                               .arg(cols, where));
    }
    QString statuses()
    {
        return queryScalar("select group_concat(x,'/') from (select id_image||coalesce(id_status,'') as x from jxc_importdata "
                           "where a_name=? order by id)",
                           {importRunTag()});
    }
};
} // namespace

TEST_F(ProductImportTest, FullMappingAutomaticCodesRowFailuresAndSummary)
{
    const QString path = dir() + "goods.xlsx";
    writeSheet(path, kHeaders,
               {{"X1", "医用纱布", "包", "10cm", "1.5", "3", "", "24"},
                {"X2", "", "盒"},                                   // no name: skipped, counts nowhere
                {"X3", "棉签'长", "袋", "", "", "2"},
                {"X4", "口罩", "", "", "1"},                         // no unit
                {"X5", "手套", "副", "", "一元"},                    // a text price
                {"X6", "胶布", "卷", "", "2", "", "", "36个月"},       // a shelf life that is no number
                {"X7", "绷带", "卷", "", "1"}});
    dialogs.expect("F_Spxxgl_Import", [&](QDialog *d) {
        auto *w = static_cast<TF_Spxxgl_Import *>(d);
        toList(w, path, QString(), true, [](TF_Spxxgl_Import *w) {
            EXPECT_EQ(w->lblFields->text(), "请选择要导入的字段（共9个字段）");
            EXPECT_EQ(queryScalar("select group_concat(x,'|') from (select i_excelfield||'='||i_fieldid||'='||i_sele as x "
                                  "from jxc_importchk order by id)"),
                      "商品编号=g_sn=1|商品名称=g_name=1|单位=dw_name=1|产品规格=gg_name=1|预设进价=g_jj=1|"
                      "预设售价=g_sj=1|商品类别=gc_name=1|有效期(月)=g_bzq=1|备用列==0");
            EXPECT_TRUE(w->btnNext3->isEnabled());
        });
        EXPECT_EQ(w->lblList->text(), "选择要导入的 商品资料（共6条记录）");
        // A code drawn at the import is not shown before it is stored.
        EXPECT_EQ(dmSet("Q_ImportData").text("id_exceldata"), "[------]医用纱布");
        // One row left out; "全选" off disables the import, on again ticks all.
        ui::click(w, "chkAll");
        EXPECT_FALSE(w->btnImport->isEnabled());
        EXPECT_EQ(queryScalar("select count(*) from jxc_importdata where id_sele<>0"), "0");
        ui::click(w, "chkAll");
        EXPECT_TRUE(w->btnImport->isEnabled());
        EXPECT_EQ(queryScalar("select count(*) from jxc_importdata where id_sele<>0"), "6");
        ASSERT_TRUE(w->gridData->setCellValue(5, "id_sele", false)); // 绷带
        // Automatic codes stand for the sheet's, said before the import.
        EXPECT_EQ(statuses(), "1商品编号“X1”将由自动编号代替!/1商品编号“X3”将由自动编号代替!/1商品编号“X4”将由自动编号代替!/"
                              "1商品编号“X5”将由自动编号代替!/1商品编号“X6”将由自动编号代替!/1商品编号“X7”将由自动编号代替!");
        // The 状态 column says what became of each row, in words.
        const auto marks = [w] {
            QStringList m;
            for (int r = 0; r < w->gridData->rowCount(); ++r) m << w->gridData->cellText(r, "id_image");
            return m.join(u'/');
        };
        EXPECT_EQ(marks(), "待导入/待导入/待导入/待导入/待导入/待导入");
        boxes.expect("导入完毕\r\n\r\n共6条记录\r\n\r\n成功导入2条\r\n\r\n失败3条\r\n\r\n取消导入1条");
        ui::click(w, "btnImport");
        EXPECT_EQ(marks(), "导入成功/导入成功/导入失败/导入失败/导入失败/取消导入");
        w->grab();
        ui::key(w, Qt::Key_Escape);
    });
    openForm("TF_Spxxgl_Import");
    // The row left out was neither imported nor numbered, and says so.
    EXPECT_EQ(statuses(), "2导入成功/2导入成功/3导入失败,单位不能为空!/3导入失败,预设进价必须为数字!/"
                          "3导入失败,有效期(月)必须为数字!/4取消导入");
    EXPECT_EQ(queryScalar("select group_concat(id_exceldata,'/') from (select id_exceldata from jxc_importdata where a_name=? "
                          "order by id)",
                          {importRunTag()}),
              "[20000001]医用纱布/[20000002]棉签‘长/[------]口罩/[------]手套/[------]胶布/[------]绷带");
    // Codes of the class follow one another; the sheet's codes are ignored.
    EXPECT_EQ(goods("g_sn||'|'||g_name||'|'||dw_name||'|'||dw_name2||'|'||gc_sn||'|'||gc_cid||'|'||g_jj||'|'||g_pjjj||'|'||"
                    "g_sj||'|'||g_bzq||'|'||g_yjlx||'|'||g_zczhyxq||'|'||ghs_sn||'|'||g_jm",
                    "g_sn<>'00000000'"),
              "20000001|医用纱布|包|包|1000|2|1.5|1.5|3|24|无|2026-03-10|100001|YYSB/"
              "20000002|棉签‘长|袋|袋|1000|2|0|0|2|0|无|2026-03-10|100001|MQ'C");
    EXPECT_EQ(goods("gg_name", "g_sn='20000001'"), "10cm");
    // New units join the unit list.
    EXPECT_EQ(queryScalar("select count(*) from jxc_dw where dw_name in ('包','袋')"), "2");
}

// A shelf life is a whole number of months, stored as given; anything else
// refuses its row. Without automatic numbering the sheet's codes are kept
// and nothing is said about them.
TEST_F(ProductImportTest, AShelfLifeIsStoredAsGivenOrRefused)
{
    const struct {
        const char *bzq, *outcome;
    } cases[] = {
        {"24", "24"},
        {"1200", "1200"},
        {"9999", "9999"},
        {"6.0", "6"},
        {"", "0"},
        {"2025-01-01", "导入失败,有效期(月)必须为数字!"},
        {"6.25", "导入失败,有效期(月)必须为0到9999之间的整数!"},
        {"10000", "导入失败,有效期(月)必须为0到9999之间的整数!"},
        {"-3", "导入失败,有效期(月)必须为0到9999之间的整数!"},
        {"1e400", "导入失败,有效期(月)“1e400”不是有效的数值"},
        // Months are written as a whole number, never in exponent form.
        {"1e2", "导入失败,有效期(月)必须为0到9999之间的整数!"},
        {"2E1", "导入失败,有效期(月)必须为0到9999之间的整数!"},
    };
    QList<QStringList> rows;
    for (int i = 0; i < int(std::size(cases)); ++i)
        rows << QStringList{QStringLiteral("B%1").arg(i), QStringLiteral("品%1").arg(i), "个", "", "", "", "", cases[i].bzq};
    const QString path = dir() + "shelf.xlsx";
    writeSheet(path, kHeaders, rows);
    ProductImport imp;
    imp.cls = {"1001", "3", "敷料"};
    imp.openWorkbook(path);
    ASSERT_EQ(imp.fillList(true), int(std::size(cases)));
    EXPECT_EQ(statuses(), QStringList(std::size(cases), "1").join('/'));
    imp.run();
    const ResultSet st = openSelect("select id_status from jxc_importdata where a_name=? order by id", {importRunTag()});
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString want = QString::fromUtf8(cases[i].outcome);
        if (want.startsWith("导入失败"))
            EXPECT_TRUE(st.text(i, 0).startsWith(want)) << cases[i].bzq << ": " << st.text(i, 0).toStdString();
        else
            EXPECT_EQ(goods("g_sn||'|'||g_bzq", QStringLiteral("g_name='品%1'").arg(i)), QStringLiteral("B%1|").arg(i) + want)
                << cases[i].bzq;
    }
}

// While a run paints its progress, its sheet, mapping and list cannot be
// swapped or changed under it: the run imports the sheet it started on, whole.
TEST_F(ProductImportTest, ARunKeepsItsSheetWhileItGoes)
{
    const QString a = dir() + "a.xlsx", b = dir() + "b.xlsx";
    QList<QStringList> rows;
    for (int i = 0; i < 450; ++i) rows << QStringList{"", QStringLiteral("甲%1").arg(i), "个"};
    writeSheet(a, kHeaders, rows);
    writeSheet(b, kHeaders, {{"", "乙", "个"}});
    ProductImport imp;
    imp.cls = {"1001", "3", "敷料"};
    imp.openWorkbook(a);
    ASSERT_EQ(imp.fillList(true), 450);
    QStringList refused;
    imp.progress = [&](int done, int total) {
        EXPECT_TRUE(imp.running());
        EXPECT_EQ(total, 450);
        if (done != 200) return true;
        const std::pair<const char *, std::function<void()>> steps[] = {
            {"open", [&] { imp.openWorkbook(b); }},
            {"list", [&] { imp.fillList(true); }},
            {"tick", [&] { imp.tickAll(false); }},
            {"forget", [&] { imp.forgetSheet(); }},
            {"run", [&] { imp.run(); }},
        };
        for (const auto &[what, step] : steps) try {
                step();
            } catch (const ImportRefusal &r) {
                if (r.message() == kImportRunning) refused << what;
            }
        return true;
    };
    const ImportCounts c = imp.run();
    EXPECT_FALSE(imp.running());
    EXPECT_EQ(refused.join(','), "open,list,tick,forget,run");
    EXPECT_EQ(c.imported, 450);
    EXPECT_EQ(goods("count(*)", "g_name like '甲%'"), "450");
    EXPECT_EQ(goods("count(*)", "g_name='乙'"), "0");
    EXPECT_TRUE(imp.sheetImported());
}

TEST_F(ProductImportTest, RowClassesOwnCodesAndPartialMapping)
{
    execSql("insert into jxc_goods (g_sn,g_name,g_sptm,dw_name) values ('A2','旧品','690','个')");
    const QString path = dir() + "goods.xlsx";
    writeSheet(path, {"编号", "商品名称", "单位", "商品类别", "商品条码"},
               {{"A1", "镊子", "把", "敷料", "691"},
                {"A2", "剪刀", "把", "敷料"},        // the code exists
                {"A3", "钳子", "把", "器械"},        // no such class
                {"A4", "夹子", "把", ""},            // no class
                {"A5", "托盘", "个", "默认类别", "690"}, // barcode taken
                {"", "纱布", "包", "敷料", "692"}});  // no code: the class's next code
    dialogs.expect("F_Spxxgl_Import", [&](QDialog *d) {
        auto *w = static_cast<TF_Spxxgl_Import *>(d);
        toList(w, path, "", false, [](TF_Spxxgl_Import *w) {
            // "编号" is no caption: mapped by hand; the barcode stays unmapped at first.
            Dataset &chk = dmSet("Q_Importchk");
            ASSERT_TRUE(w->gridChk->setCellValue(0, "i_fieldid", "g_sn") == false); // not ticked yet
            ASSERT_TRUE(w->gridChk->setCellValue(0, "i_sele", true));
            ASSERT_TRUE(w->gridChk->setCellValue(0, "i_fieldid", "g_sn"));
            ASSERT_TRUE(w->gridChk->setCellValue(4, "i_sele", false));
            EXPECT_EQ(chk.textAt(chk.order()[4], "i_fieldid"), "");
            ASSERT_TRUE(w->gridChk->setCellValue(4, "i_sele", true));
            ASSERT_TRUE(w->gridChk->setCellValue(4, "i_fieldid", "g_sptm"));
        });
        EXPECT_EQ(w->chosenClass().gcSn, "");
        EXPECT_EQ(dmSet("Q_ImportData").text("id_exceldata"), "[A1]镊子");
        ui::check(w, "chkBarcode", true);
        boxes.expect("导入完毕\r\n\r\n共6条记录\r\n\r\n成功导入2条\r\n\r\n失败4条\r\n\r\n取消导入0条");
        ui::click(w, "btnImport");
        ui::key(w, Qt::Key_Escape);
    });
    openForm("TF_Spxxgl_Import");
    EXPECT_EQ(statuses(), "2导入成功/3导入失败,商品编号已经存在!/3导入失败,商品类别不存在!/3导入失败,商品类别不能为空!/"
                          "3导入失败,商品条码已经存在!/2导入成功");
    EXPECT_EQ(goods("g_sn||'|'||gc_sn||'|'||g_sptm||'|'||gg_name", "g_name in ('镊子','纱布')"), "A1|1001|691|/30000001|1001|692|");
    // A code drawn for an empty cell is listed once stored; the sheet's own codes as given.
    EXPECT_EQ(queryScalar("select group_concat(id_exceldata,'/') from (select id_exceldata from jxc_importdata where a_name=? "
                          "order by id)",
                          {importRunTag()}),
              "[A1]镊子/[A2]剪刀/[A3]钳子/[A4]夹子/[A5]托盘/[30000001]纱布");
}

// A sheet written by a script holds a price formula without its result: the
// row fails with its own status instead of a price of 0; the name check
// ("商品名称不允许重复") still finds names given earlier in the same run. A
// sheet with a stray cell past the reader's budget says so.
TEST_F(ProductImportTest, FormulaWithoutResultFailsItsRowAndNamesStayUnique)
{
    execSql("insert into jxc_goods (g_sn,g_name,dw_name) values ('A9','旧品','个')");
    const QString path = dir() + "script.xlsx";
    const auto text = [](const char *ref, const char *t) {
        return QByteArray("<c r=\"") + ref + "\" t=\"inlineStr\"><is><t>" + t + "</t></is></c>";
    };
    const QByteArray sheet = "<row r=\"1\">" + text("A1", "商品名称") + text("B1", "单位") + text("C1", "预设进价") + "</row>" +
                             "<row r=\"2\">" + text("A2", "纱布") + text("B2", "包") + "<c r=\"C2\"><f>D2*1.1</f></c></row>" +
                             "<row r=\"3\">" + text("A3", "棉签") + text("B3", "包") + "<c r=\"C3\"><f>2*3</f><v>6</v></c></row>" +
                             "<row r=\"4\">" + text("A4", "旧品") + text("B4", "个") + "</row>" +
                             "<row r=\"5\">" + text("A5", "棉签") + text("B5", "包") + "</row>";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(makeZip(workbookParts(sheet)));
    }
    dialogs.expect("F_Spxxgl_Import", [&](QDialog *d) {
        auto *w = static_cast<TF_Spxxgl_Import *>(d);
        toList(w, path, "1001", true);
        ui::check(w, "chkName", true);
        boxes.expect("导入完毕\r\n\r\n共4条记录\r\n\r\n成功导入1条\r\n\r\n失败3条\r\n\r\n取消导入0条");
        ui::click(w, "btnImport");
        ui::key(w, Qt::Key_Escape);
    });
    openForm("TF_Spxxgl_Import");
    EXPECT_EQ(statuses(), "3导入失败,公式没有计算结果!/2导入成功/3导入失败,商品名称已经存在!/3导入失败,商品名称已经存在!");
    EXPECT_EQ(goods("g_name||'|'||g_jj", "gc_sn='1001'"), "棉签|6");

    // One stray value far from the data: the reader's budget, said as such.
    const QByteArray stray = "<row r=\"1\">" + text("A1", "商品名称") + "</row><row r=\"1048576\">" + text("XFD1048576", "x") +
                             "</row>";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(makeZip(workbookParts(stray)));
    f.close();
    ProductImport imp;
    try {
        imp.openWorkbook(path);
        ADD_FAILURE() << "read";
    } catch (const ImportRefusal &r) {
        EXPECT_EQ(r.message(), "Excel工作表太大，不能读取！");
    }
}

TEST_F(ProductImportTest, EachRunKeepsItsOwnListAndAFailureHalfWayImportsNothing)
{
    // Another workstation's mapping and list rows stay where they are.
    execSql("insert into jxc_importchk (i_fieldid,i_excelfield,i_sele,a_name) values ('g_name','名称',1,'其他')");
    execSql("insert into jxc_importdata (id_exceldata,id_sele,id_image,a_name) values ('[1]他人的',1,1,'其他')");
    const QString path = dir() + "goods.xlsx";
    writeSheet(path, {"商品名称", "单位"}, {{"甲", "个"}, {"乙", "台"}, {"坏", "个"}, {"丁", "个"}});
    db().execScript("create trigger refuse before insert on jxc_goods when new.g_name='坏' "
                    "begin select raise(abort,'磁盘已满'); end;");
    const QString before = goods("count(*)", "1=1");
    dialogs.expect("F_Spxxgl_Import", [&](QDialog *d) {
        auto *w = static_cast<TF_Spxxgl_Import *>(d);
        toList(w, path, "1001", true);
        EXPECT_EQ(w->gridData->rowCount(), 4);
        boxes.expect("导入失败，没有导入任何商品：");
        ui::click(w, "btnImport");
        EXPECT_EQ(statuses(), "1/1/1/1"); // every row undone, the list as before
        ui::key(w, Qt::Key_Escape);
    });
    openForm("TF_Spxxgl_Import");
    EXPECT_EQ(goods("count(*)", "1=1"), before);
    EXPECT_EQ(queryScalar("select count(*) from jxc_dw where dw_name='台'"), "0");
    EXPECT_EQ(queryScalar("select count(*) from jxc_importchk where a_name='其他'"), "1");
    EXPECT_EQ(queryScalar("select count(*) from jxc_importdata where a_name='其他'"), "1");
}

TEST_F(ProductImportTest, AClassDeletedAfterItWasChosenImportsNothing)
{
    const QString path = dir() + "goods.xlsx";
    writeSheet(path, {"商品名称", "单位"}, {{"甲", "个"}});
    const QString before = goods("count(*)", "1=1");
    dialogs.expect("F_Spxxgl_Import", [&](QDialog *d) {
        auto *w = static_cast<TF_Spxxgl_Import *>(d);
        toList(w, path, "1001", true);
        execSql("delete from jxc_goodsclass where gc_sn='1001'"); // at another workstation
        boxes.expect(kClassGone);
        ui::click(w, "btnImport");
        ui::key(w, Qt::Key_Escape);
    });
    openForm("TF_Spxxgl_Import");
    EXPECT_EQ(goods("count(*)", "1=1"), before);
}

TEST_F(ProductImportTest, AFileThatIsNoWorkbookAndTheTemplate)
{
    QFile f(dir() + "text.xlsx");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("name,unit\n");
    f.close();
    QStringList opened;
    setShellOpener([&](const QString &p) { opened << p; });
    dialogs.expect("F_Spxxgl_Import", [&](QDialog *d) {
        auto *w = static_cast<TF_Spxxgl_Import *>(d);
        ui::click(w, "btnTemplate");
        ui::click(w, "btnStart");
        ui::click(w, "btnNext2");
        dialogs.expectFile(dir() + "text.xlsx");
        boxes.expect(kNotExcelMessage);
        ui::click(w, "btnOpen");
        EXPECT_EQ(w->page(), 3);
        EXPECT_FALSE(w->btnNext3->isEnabled());
        w->grab();
        ui::key(w, Qt::Key_Escape);
    });
    openForm("TF_Spxxgl_Import");
    setShellOpener(nullptr);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith("模板文件/商品信息模板.xlsx"));
    // The template's headers are the vocabulary: a workbook the wizard maps whole.
    EXPECT_EQ(ProductImport().openWorkbook(opened[0]), 28);
    EXPECT_EQ(queryScalar("select count(*) from jxc_importchk where i_sele=0"), "0");
    EXPECT_EQ(queryScalar("select count(*) from jxc_importchk"), "28");
}
