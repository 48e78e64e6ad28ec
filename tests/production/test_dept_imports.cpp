// The workbook imports of requisition and production receipt lines: each
// wizard's verdicts on one sheet of the cases (a product found by code, by
// name among namesakes, stocked elsewhere only, disabled, never stocked;
// quantities empty, 0 and "abc"; a price empty or not a number; a quote in
// a code), the copy under a number another operator holds; then both from
// their forms' menu entries: a sheet with only its headings, the template,
// the import and the form's lines and total after it; the shipped templates.
#include "base/clock.h"
#include "base/workbook/workbook.h"
#include "base/paths.h"
#include "base/workbook/workbook_writer.h"
#include "books/doc_import.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "masterdata/import_wizard.h"
#include "masterdata/workbook_sheet.h"
#include "production/dept_imports.h"
#include "production/tf_bmly.h"
#include "production/tf_bmly_import.h"
#include "production/tf_scrk.h"
#include "production/tf_scrk_import.h"
#include "shell/tf_main_form.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/main_window.h"
#include "ui/data_grid.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {
const QString P1 = QStringLiteral("10010001"); // 轮椅, stocked at 5
const QString P2 = QStringLiteral("10010002"); // 体温计, stocked at 3
// P2 and P3 share the name 体温计, so a row matched by name has to pick one of them. The requisition
// expectations show the earlier-entered P2 chosen, at its cost 3.
const QString P3 = QStringLiteral("10010003"); // 体温计 again, entered later, stocked at 4
const QString P4 = QStringLiteral("10010004"); // 听诊器, stocked in the second warehouse only
const QString P5 = QStringLiteral("10010005"); // 旧拐杖, disabled, stocked at 7

using Sheet = std::vector<QStringList>;

// 商品编号, 商品名称, 数量, 备注.
const Sheet kRequisitionSheet = {
    {"10010001", "", "2", "急用"},   {"999", "体温计", "1", ""}, {"10010004", "", "1", ""}, {"10010005", "", "1", ""},
    {"", "", "", "无商品无数量"}, {"10010002", "", "0", ""},     {"10010002", "", "abc", ""}, {"1001'0001", "", "1", ""},
};
// 商品编号, 商品名称, 单价, 数量, 备注.
const Sheet kProductionSheet = {
    {"10010005", "", "2.5", "5", "返工"}, {"", "听诊器", "", "2", ""}, {"10010001", "", "x", "1", ""},
    {"1001'0001", "", "1", "1", ""},     {"10010002", "", "1", "", ""},
};

// Writes a one-sheet workbook whose header row is the given headings and whose body is rows. An
// empty rows gives a sheet with headings only, which is how SetUp builds headings.xlsx.
void writeSheet(const QString &path, const QStringList &headings, const Sheet &rows)
{
    Workbook::ExportGrid g;
    for (const QString &h : headings) {
        Workbook::ExportColumn c;
        c.caption = h;
        g.columns << c;
    }
    g.rowCount = int(rows.size());
    // QStringList::value returns an empty string past the row's end, so a short row yields empty
    // cells rather than reading out of range. The lambda holds rows by reference, so it has to be
    // used while writeSheet is still running.
    g.value = [&rows](int r, int c) { return QVariant(rows[r].value(c)); };
    Workbook::exportGrid(path, g);
}

// Both lists fix the column order for the written sheets. The last test also compares them with
// the shipped templates and with each spec's templateHeadings, so changing one list without the
// other breaks those checks.
const QStringList kRequisitionHeadings{"商品编号", "商品名称", "数量", "备注"};
const QStringList kProductionHeadings{"商品编号", "商品名称", "单价", "数量", "备注"};

class DeptImportTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A fixed clock makes generated numbers carry 240630, as in LY24063010001 and
        // SC24063010001 below; TearDown clears it again.
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
        // Known parameter values, so that staged prices and amounts do not depend on the database
        // defaults. The production test changes two of them through the cached csZjews and csJews.
        execSql("update jxc_xtcs set cs_xsws=2, cs_jews=2, cs_zjews=0, cs_shdj=1, cs_fzdw=0, cs_bcqdy=0, cs_kc=0, cs_hcj=0, "
                "cs_tmzdsc=0, cs_cs009=0");
        // A second warehouse lets P4 have stock only outside 100001, the warehouse the staging
        // targets name.
        execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default) values ('100002','二号仓库',0)");
        // One entry per product: jy 1 is set only for P5, ck is the only warehouse given a stock
        // row, and cost becomes kc_cbj. The requisition stages that cost as the line price: P1 at
        // 5, P2 at 3, P5 at 7.
        const struct { QString g; const char *name; int jy; const char *ck; double cost; } goods[] = {
            {P1, "轮椅", 0, "100001", 5}, {P2, "体温计", 0, "100001", 3}, {P3, "体温计", 0, "100001", 4},
            {P4, "听诊器", 0, "100002", 6}, {P5, "旧拐杖", 1, "100001", 7}};
        for (const auto &g : goods) {
            execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,g_kc,g_pjjj,g_jj,g_sj,g_zhxs,g_jy,gc_sn,g_sptm) "
                    "values (?,?,'X','台','标准',10,1,1,9,1,?,'1000','')",
                    {g.g, QString::fromUtf8(g.name), g.jy});
            // Each product gets 10 in stock in its one warehouse at its cost, and no product has a
            // row in both warehouses.
            execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl) values (?,?,10,10,?,0)",
                    {g.g, QString::fromLatin1(g.ck), g.cost});
        }
        requisitionPath = dir() + "ly.xlsx";
        productionPath = dir() + "sc.xlsx";
        headingsPath = dir() + "headings.xlsx";
        writeSheet(requisitionPath, kRequisitionHeadings, kRequisitionSheet);
        writeSheet(productionPath, kProductionHeadings, kProductionSheet);
        // The headings-only workbook drives the wizard's no-data refusal in the form test.
        writeSheet(headingsPath, kRequisitionHeadings, {});
    }
    void TearDown() override
    {
        // The main window goes first. Then the global form pointers are deleted and nulled, so the
        // next test does not find a form left over from this one.
        main.reset();
        delete F_Bmly;
        F_Bmly = nullptr;
        delete F_Scrk;
        F_Scrk = nullptr;
        setFixedNow(QDateTime());
        ShellTest::TearDown();
    }
    void signInRules()
    {
        ::signIn("100001", "admin", "100001");
        loadSysParams();
    }
    void signIn()
    {
        main = std::make_unique<TF_MainForm>();
        signInToMain(*main, dialogs);
    }
    // Reads the first sheet of the workbook at path and stages every data row into the scratch
    // table under the spec's rules for target t. It returns the row and failure counts; staged()
    // reads the rows back.
    docimport::Counts stage(const LineImportSpec &s, const QString &path, const LineImportTarget &t)
    {
        const auto sheet = readFirstSheet(path);
        EXPECT_TRUE(sheet.has_value());
        return docimport::stageWith(*sheet, stageRulesOf(s, t), s.extra(t));
    }
    // Turns a result into text, fields joined by '|' and rows by newlines, which is the shape of
    // every expectation string here.
    QString rows(const QString &sql, const Params &p = {}) { return rowsText(openSelect(sql, p)); }
    // Reads admin's scratch rows in staging order: product, a status of 0 for importable or 2 for
    // refused, the verdict message, price, quantity, amount, and the sheet's 备注 carried in t_ph.
    QString staged()
    {
        return rows("select g_sn,ghs_sn,ts_note,ts_dj,ts_sl,ts_zje,t_ph from jxc_tempspxf2 where a_name='admin' order by id");
    }
    std::unique_ptr<TF_MainForm> main;
    QString requisitionPath, productionPath, headingsPath;
};
} // namespace

TEST_F(DeptImportTest, RequisitionRowsFindStockedGoodsAtTheirCostAndCopyUnderAFreeNumber)
{
    signInRules();
    const LineImportSpec spec = deptimport::requisitionSpec();
    // Rows for P1, for the name 体温计 and for P5 pass. P4 (no stock in 100001), the empty row,
    // quantity 0, "abc" and the quoted code fail, giving 8 rows and 5 failures.
    const docimport::Counts c = stage(spec, requisitionPath, {"LY24063010001", "2024-06-30", "", "100001", "100002"});
    EXPECT_EQ(c.rows, 8);
    EXPECT_EQ(c.failed, 5);
    // By name the first namesake; stocked elsewhere only is named with no
    // stock here; a disabled product with stock is found; the price is
    // always the cost.
    EXPECT_EQ(staged(), P1 + "|0|可顺利导入|5|2|10|急用\n" + P2 + "|0|可顺利导入|3|1|3|\n" + P4 + "|2|商品在该仓库没有库存|0|1|0|\n" + P5 +
                            "|0|可顺利导入|7|1|7|\n" + "|2|数量不能为空|0|0|0|无商品无数量\n" + P2 + "|2|数量不能为零或负数|0|0|0|\n" +
                            P2 + "|2|数量或单价不是数字|0|0|0|\n" + "|2|商品不存在|0|1|0|");

    // Another operator holds the number: the lines go under the next one.
    execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,a_name,ly_flag) values ('LY24063010001',?,1,'other',1)", {P1});
    EXPECT_EQ(docimport::copyImportable(*spec.kind, "LY24063010001", "2024-06-30", spec.copy), "LY24063010002");
    // Only the three importable rows are copied. Each keeps its staged price as ly_dj and quantity
    // times price as ly_zje (P1: 2 × 5 = 10), with the sheet's note still in t_ph.
    EXPECT_EQ(rows("select g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,ly_flag,t_ph,ifnull(t_ph2,''),a_name from jxc_bmlysp "
                   "where gl_djh='LY24063010002' order by id"),
              P1 + "|2|2|1|5|10|1|急用||admin\n" + P2 + "|1|1|1|3|3|1|||admin\n" + P5 + "|1|1|1|7|7|1|||admin");
    // Copying empties the scratch table.
    EXPECT_EQ(rows("select count(*) from jxc_tempspxf2"), "0");
}

TEST_F(DeptImportTest, ProductionRowsTakeAnyProductAndAnEmptyPriceAsZero)
{
    signInRules();
    // Amounts to whole units: 2.5 x 5 is 13.
    csZjews = "1";
    csJews = "0";
    const LineImportSpec spec = deptimport::productionSpec();
    const docimport::Counts c = stage(spec, productionPath, {"SC24063010001", "2024-06-30", "", "100001", "100002"});
    // P5, though disabled, passes. 听诊器 by name passes as P4, stocked only in 100002, with its
    // empty price taken as 0. The "x" price, the quoted code and the empty quantity fail: 5 rows,
    // 3 failures.
    EXPECT_EQ(c.rows, 5);
    EXPECT_EQ(c.failed, 3);
    EXPECT_EQ(staged(), P5 + "|0|可顺利导入|2.5|5|13|返工\n" + P4 + "|0|可顺利导入|0|2|0|\n" + P1 + "|2|数量或单价不是数字|0|0|0|\n" +
                            "|2|商品不存在|1|1|1|\n" + P2 + "|2|数量不能为空|1|0|0|");
    // Nothing holds SC24063010001 here, so the copy keeps the given number.
    EXPECT_EQ(docimport::copyImportable(*spec.kind, "SC24063010001", "2024-06-30", spec.copy), "SC24063010001");
    // Only the two importable rows land, with the sheet's remark in sc_bz where the requisition
    // used t_ph.
    EXPECT_EQ(rows("select g_sn,sc_dj,sc_sl,sc_zje,sc_flag,sc_bz,ifnull(t_ph,''),a_name from jxc_scrksp order by id"),
              P5 + "|2.5|5|13|1|返工||admin\n" + P4 + "|0|2|0|1|||admin");
}

TEST_F(DeptImportTest, TheRequisitionFormImportsItsLines)
{
    signIn();
    QStringList opened;
    const auto desktop = documentOpener();
    // Records what the template link would open instead of launching it; the saved opener is put
    // back at the end.
    documentOpener() = [&opened](const QString &p) { opened << p; };
    dialogs.expect("F_Bmly", [&](QDialog *d) {
        auto *f = static_cast<TF_Bmly *>(d);
        // An ASSERT inside the handler only leaves the handler; the test body carries on.
        ASSERT_TRUE(f->btnImport->isEnabled());
        dialogs.expect("F_Bmly_Import", [&](QDialog *w) {
            auto *imp = static_cast<TF_Bmly_Import *>(w);
            EXPECT_EQ(w->windowTitle(), "部门领用单数据导入");
            // The first step explains the import in four numbered steps, the template's link in the first.
            EXPECT_TRUE(imp->urlExcel->text().startsWith("1、编辑处理您要导入的Excel文件。格式必须和"));
            QStringList guide;
            for (QLabel *l : imp->RzPanel3->findChildren<QLabel *>()) guide << l->text();
            EXPECT_TRUE(guide.contains("操作说明："));
            EXPECT_TRUE(guide.contains("4、导入操作完成。点击“完成”按钮，结束当前导入操作。"));
            // Activating the link passes the requisition template under exeDir to documentOpener,
            // which is checked after the menu entry returns.
            imp->urlExcel->linkActivated("#");
            // Headings only: nothing to import, the wizard stays.
            imp->btnOpenClick(headingsPath);
            ui::click(w, "btnNext3");
            EXPECT_EQ(imp->cxGrid4View->rowCount(), 0);
            boxes.expect("模板中没有数据，不能进行导入操作！");
            ui::key(w, Qt::Key_F5);
            ASSERT_TRUE(w->isVisible());
            // Goes back one step to choose the real sheet; the grid then holds all 8 rows, passing
            // and failing alike.
            ui::click(w, "btnPrev4");
            imp->btnOpenClick(requisitionPath);
            ui::click(w, "btnNext3");
            EXPECT_EQ(imp->cxGrid4View->rowCount(), 8);
            bool titled = false;
            for (QLabel *l : imp->RzPanel4->findChildren<QLabel *>()) titled |= l->text() == "选择要导入的商品";
            EXPECT_TRUE(titled);
            ui::render(w);
            // The figures in this box match the staging counts: 8 rows, 3 imported, 5 failed.
            boxes.expect("导入完毕\r\n\r\n共8条记录\r\n\r\n成功导入3条\r\n\r\n失败5条");
            ui::key(w, Qt::Key_F5);
        });
        ui::click(d, "btnImport");
        EXPECT_EQ(f->qBmlysp.recordCount(), 3);
        // 20 is the sum of the three copied amounts: P1 2 × 5, P2 1 × 3 and P5 1 × 7.
        EXPECT_EQ(f->tsfje->text().toDouble(), 20);
        ui::render(d);
        // Declining the save prompt on close leaves jxc_bmlysp empty, as checked after the menu
        // entry.
        boxes.expect("当前单据还未保存，是否保存？", Msg::Answer::No);
        d->reject();
    });
    main->entryClick("btn_Menu2_Btn5");
    EXPECT_EQ(opened, QStringList{exeDir() + "模板文件/部门领用单模板.xlsx"});
    EXPECT_EQ(rows("select count(*) from jxc_bmlysp"), "0");
    documentOpener() = desktop;
}

TEST_F(DeptImportTest, TheProductionReceiptImportsUnderAFreeNumberAndSavesItsTotal)
{
    signIn();
    // A line of another operator holds SC24063010001, so the form's number has to move past it.
    execSql("insert into jxc_scrksp (gl_djh,g_sn,sc_sl,sc_dj,sc_zje,sc_flag,a_name) values ('SC24063010001',?,1,1,1,1,'other')",
            {P1});
    dialogs.expect("F_Scrk", [&](QDialog *d) {
        auto *f = static_cast<TF_Scrk *>(d);
        ASSERT_TRUE(f->btnInOut->isEnabled());
        // Left with 取消: its scratch rows go with it.
        dialogs.expect("F_Scrk_Import", [&](QDialog *w) {
            static_cast<TF_Scrk_Import *>(w)->btnOpenClick(productionPath);
            // Choosing the file stages all 5 rows at once; leaving with 取消 has to delete them, as
            // checked right after the click.
            EXPECT_EQ(rows("select count(*) from jxc_tempspxf2"), "5");
            ui::click(w, "btnExit3");
        });
        ui::click(d, "btnInOut");
        EXPECT_EQ(rows("select count(*) from jxc_tempspxf2"), "0");
        EXPECT_EQ(f->docNo(), "SC24063010002"); // SC24063010001 is held by the other operator's line
        dialogs.expect("F_Scrk_Import", [&](QDialog *w) {
            auto *imp = static_cast<TF_Scrk_Import *>(w);
            EXPECT_EQ(w->windowTitle(), "采购单据导入");
            imp->btnOpenClick(productionPath);
            ui::click(w, "btnNext3");
            EXPECT_EQ(imp->cxGrid4View->rowCount(), 5);
            // The rows' numbers beside the grid.
            QHeaderView *numbers = imp->cxGrid4View->view()->verticalHeader();
            EXPECT_TRUE(numbers->isVisible());
            EXPECT_EQ(numbers->width(), 30);
            ui::render(w);
            // 2 of the 5 rows import here, as in the staging test.
            boxes.expect("成功导入2条");
            ui::key(w, Qt::Key_F5);
        });
        ui::click(d, "btnInOut");
        EXPECT_EQ(f->docNo(), "SC24063010002");
        EXPECT_EQ(f->qBmlysp.recordCount(), 2);
        // With the fixture's parameters amounts keep their decimals, so P5 is 2.5 × 5 = 12.5
        // rather than the 13 of the whole-unit test, and P4's zero price adds 0.
        EXPECT_EQ(f->tsfje->text().toDouble(), 12.5);
        // Both the cached parameter and the stored row are set, so the save asks about an
        // unaudited receipt and stores it with sc_status 0.
        csShdj = "0";
        execSql("update jxc_xtcs set cs_shdj=0");
        boxes.expect("处于“未审核”状态的入库单", Msg::Answer::Yes);
        ui::key(f, Qt::Key_F5);
        ui::render(d);
        d->reject();
    });
    main->entryClick("btn_Menu1_Btn5");
    // Saved pending (status 0) under the free number, with both totals equal to the form's 12.5.
    EXPECT_EQ(rows("select sc_status,sc_flag,sc_yfje,sc_sfje from jxc_scrkd where gl_djh='SC24063010002'"), "0|1|12.5|12.5");
    EXPECT_EQ(rows("select g_sn,sc_bz from jxc_scrksp where gl_djh='SC24063010002' order by id"), P5 + "|返工\n" + P4 + "|");
}

TEST_F(DeptImportTest, TheShippedTemplatesHaveTheColumnsTheImportsRead)
{
    const struct { const char *file; QStringList headings; } templates[] = {
        {"部门领用单模板.xlsx", kRequisitionHeadings}, {"生产入库单模板.xlsx", kProductionHeadings}};
    for (const auto &t : templates) {
        // Reads the templates shipped in the dist folder, the 模板文件 folder the form's link opens
        // under exeDir.
        const auto sheet = readFirstSheet(QStringLiteral(HV_TEST_DATA "/../../dist/模板文件/") + QString::fromUtf8(t.file), true);
        ASSERT_TRUE(sheet.has_value()) << t.file;
        EXPECT_EQ(sheet->columns, t.headings) << t.file;
    }
    // The wizards' own heading lists must match too, so a sheet filled in from the template is
    // read column for column.
    EXPECT_EQ(deptimport::requisitionSpec().templateHeadings, kRequisitionHeadings);
    EXPECT_EQ(deptimport::productionSpec().templateHeadings, kProductionHeadings);
}
