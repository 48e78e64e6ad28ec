// The workbook imports of sale and order lines: one sheet staged by both
// wizards (a code found, an unknown code with a stocked name, a product
// without stock in the warehouse, prices empty, 0 and negative, quantities
// empty, 0 and "abc", a quote in the code) with their verdicts, counts and
// staged prices; the copies with tax, discount, cost, note and delivered
// quantity, twice; the sale's wizard from the sales form under a number
// another operator holds; the order's from the order form; the shipped
// template.
#include "tests/sales/sales_fixture.h"
#include "base/workbook/workbook.h"
#include "tests/base/zip_maker.h"
#include "base/workbook/workbook_writer.h"
#include "books/doc_import.h"
#include "books/doc_kinds.h"
#include "masterdata/import_wizard.h"
#include "masterdata/workbook_sheet.h"
#include "sales/orders.h"
#include "sales/sales_import.h"
#include "sales/sales_order_import.h"
#include "sales/tf_spdd.h"
#include "sales/tf_spdd_import.h"
#include "sales/tf_spxs.h"
#include "sales/tf_spxs_import.h"
#include "sales/tf_spxs_importdd.h"
#include "shell/tf_main_form.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/main_window.h"
#include "tests/support/scripted_prompter.h"
#include "ui/data_grid.h"
#include "ui/doc_form/entry_bar.h"
#include "ui/doc_form/partner_panel.h"
#include "ui/keyed_combo.h"

#include <QAction>
#include <QFile>
#include <QDateEdit>
#include <QToolButton>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {
// Inserted by addUnstockedProduct into jxc_goods only, with no jxc_kcsp row, so the sheet's third
// row stages with the verdict that the product has no stock in this warehouse, in both wizards.
const QString S4 = QStringLiteral("10010004"); // 听诊器, no stock row in the main warehouse
// The numbers staged lines are filed under. The form tests expect the sales form to open on XS1,
// since SalesImportFormTest fixes the clock at 2024-06-30.
const QString XS1 = QStringLiteral("XS24063010001");
const QString XD1 = QStringLiteral("XD24063010001");

// 商品编号, 商品名称, 单价, 打折率, 数量, 备注.
const QStringList kSheet[] = {
    {"10010001", "", "25", "0.9", "2", "急用"},
    {"999", "体温计", "8", "", "1", ""},
    {"10010004", "", "5", "", "1", ""},
    {"10010001", "", "", "", "1", ""},
    {"10010001", "", "0", "0", "1", ""},
    {"10010001", "", "-1", "", "1", ""},
    {"10010002", "", "8", "", "", ""},
    {"10010002", "", "8", "", "0", ""},
    {"10010002", "", "8", "", "abc", ""},
    {"1001'0001", "", "8", "", "1", ""},
};

// Writes kSheet through the workbook exporter, with the six headings as captions, so every import
// test reads the same ten rows. The value callback indexes kSheet by row and column, so each row
// must keep all six cells.
void writeSheet(const QString &path)
{
    Workbook::ExportGrid g;
    for (const char *h : {"商品编号", "商品名称", "单价", "打折率", "数量", "备注"}) {
        Workbook::ExportColumn c;
        c.caption = QString::fromUtf8(h);
        g.columns << c;
    }
    // The row count follows kSheet. Adding a row changes the expected counts and staged lists in
    // BothWizardsStageTheSheetWithTheirVerdicts, and the import message in the form test.
    g.rowCount = int(std::size(kSheet));
    g.value = [](int r, int c) { return QVariant(kSheet[r].at(c)); };
    Workbook::exportGrid(path, g);
}

// Adds the product S4 to the goods table but gives it no stock row in any warehouse.
void addUnstockedProduct()
{
    execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,g_kc,g_jj,g_sj,g_lsj,g_zhxs,g_jy,gc_sn,g_sptm) "
            "values (?,'听诊器','','台','标准',0,3,6,7,1,0,'1000','6904')",
            {S4});
}

// Each test gets a freshly written lines.xlsx in the fixture's directory, so a test that
// overwrites the file (such as the unreadable-cells one) cannot affect the others.
class SalesImportTest : public SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        addUnstockedProduct();
        path = dir() + "lines.xlsx";
        writeSheet(path);
    }
    // Reads the first sheet of the written workbook and stages it with the spec's rules for a
    // target of the given number, 2024-06-30, WH and KH2. It returns the counts of rows read and
    // rows failed. The staged rows land in jxc_tempspxf2, which staged() then reads.
    docimport::Counts stageWith(const LineImportSpec &s, const QString &no)
    {
        const auto sheet = readFirstSheet(path);
        EXPECT_TRUE(sheet.has_value());
        const LineImportTarget t{no, "2024-06-30", "管理员", WH, KH2};
        return docimport::stageWith(*sheet, stageRulesOf(s, t), s.extra(t));
    }
    // Returns the operator's staged rows in id order, each joined with '|'. In the expectations
    // ghs_sn is 0 for an importable row and 2 for a failed one, ts_note holds the verdict, and
    // t_ph holds the sheet's note, as the first row's 急用 shows.
    QStringList staged()
    {
        const ResultSet r = openSelect("select g_sn,ghs_sn,ts_note,ts_dj,ts_dzl,ts_tax,ts_zje,ts_cbj,ts_lsj,t_ph "
                                       "from jxc_tempspxf2 where a_name='admin' order by id");
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i) {
            QStringList row;
            for (int k = 0; k < r.colCount(); ++k) row << r.text(i, k);
            out << row.join('|');
        }
        return out;
    }
    QString path;
};

// Signs in a whole main window with the clock fixed at 2024-06-30 10:00, so document numbers are
// of that date. Stock exists for S1 to S3 only; S4 has none.
class SalesImportFormTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0, 0)));
        // The parameter row is written before the main form signs in. Tests that change a
        // parameter afterwards also call loadSysParams.
        execSql("update jxc_xtcs set cs_xsws=2, cs_jews=2, cs_zjews=0, cs_shdj=0, cs_cs008=0, cs_spck=0, cs_fzdw=0, cs_hs=1, "
                "cs_jhzk=1, cs_tax=0, cs_kc=0, cs_xsdj=0, cs_cs013=1, cs_cs007=0");
        addSalesGoods();
        addUnstockedProduct();
        salesStock(S1, 10, 10);
        salesStock(S2, 5, 4);
        salesStock(S3, 30, 60);
        path = dir() + "lines.xlsx";
        writeSheet(path);
        main = std::make_unique<TF_MainForm>();
        signInToMain(*main, dialogs);
    }
    // The main window goes first. Then the sales and order forms, held in globals, are deleted and
    // the globals set to null, so the next test opens fresh forms. Finally the fixed clock is
    // cleared.
    void TearDown() override
    {
        main.reset();
        delete F_Spxs;
        F_Spxs = nullptr;
        delete F_Spdd;
        F_Spdd = nullptr;
        setFixedNow(QDateTime());
        ShellTest::TearDown();
    }
    // Answers with the first value of the query, as text.
    QString text(const QString &sql, const Params &p = {}) { return queryScalar(sql, p); }
    std::unique_ptr<TF_MainForm> main;
    QString path;
};
} // namespace

// With cs_tax at 10, the first row stages as 25 × 0.9 × 2 = 45, then 45 × 1.1 = 49.5. The unknown
// code 999 resolves by its name to 10010002, cost 4.
TEST_F(SalesImportTest, BothWizardsStageTheSheetWithTheirVerdicts)
{
    params({{"cs_tax", "10"}});
    // Staging for the order below replaces these rows. The second staged() again holds exactly ten
    // rows, so a new stage clears the operator's earlier rows.
    const docimport::Counts sale = stageWith(simport::saleSpec(), XS1);
    EXPECT_EQ(sale.rows, 10);
    // The sale wizard fails six rows: no stock, negative price, the three bad quantities, and the
    // quoted code. An empty or zero price falls back to the level price 18 instead of failing.
    EXPECT_EQ(sale.failed, 6);
    // Sales: tax on every row; a price of 0 or none is the customer's
    // level price (18); costs of importable rows only.
    EXPECT_EQ(staged(), (QStringList{
                            "10010001|0|可顺利导入|25|0.9|10|49.5|10|21|急用",
                            "10010002|0|可顺利导入|8|1|10|8.8|4|9|",
                            "10010004|2|商品在该仓库没有库存|5|1|10|5.5|0|7|", // the product, not in this warehouse
                            "10010001|0|可顺利导入|18|1|10|19.8|10|21|",
                            "10010001|0|可顺利导入|18|1|10|19.8|10|21|",
                            "10010001|2|单价不能为负数|-1|1|10|-1.1|0|21|",
                            "10010002|2|数量不能为空|8|1|10|0|0|9|",
                            "10010002|2|数量不能为零或负数|8|1|10|0|0|9|",
                            "10010002|2|数量或单价不是数字|0|1|10|0|0|9|",
                            "|2|商品不存在|8|1|10|8.8|0|0|",
                        }));

    // The order wizard also fails the empty and zero prices, giving 8 failures. The first row
    // stays at 45, because no tax is applied.
    const docimport::Counts order = stageWith(simport::orderSpec(), XD1);
    EXPECT_EQ(order.rows, 10);
    EXPECT_EQ(order.failed, 8);
    // Orders: no tax; the price must be given and above 0.
    EXPECT_EQ(staged(), (QStringList{
                            "10010001|0|可顺利导入|25|0.9|0|45|10|21|急用",
                            "10010002|0|可顺利导入|8|1|0|8|4|9|",
                            "10010004|2|商品在该仓库没有库存|5|1|0|5|0|7|",
                            "10010001|2|单价不能为空|0|1|0|0|0|21|",
                            "10010001|2|单价不能为零或负数|0|1|0|0|0|21|",
                            "10010001|2|单价不能为零或负数|-1|1|0|-1|0|21|",
                            "10010002|2|数量不能为空|8|1|0|0|0|9|",
                            "10010002|2|数量不能为零或负数|8|1|0|0|0|9|",
                            "10010002|2|数量或单价不是数字|0|1|0|0|0|9|",
                            "|2|商品不存在|8|1|0|8|0|0|",
                        }));
}

// Figures no line can hold, discounts out of their range or no number and cells the
// workbook gives no value for fail their own row, in both wizards; the
// other rows stage as ever and only they are copied.
TEST_F(SalesImportTest, ImpossibleFiguresAndUnreadableCellsFailTheirRow)
{
    // 商品编号, 商品名称, 单价, 打折率, 数量, 备注. "=f" a formula written with an
    // empty <v></v>, "=!f" one without <v>, "~" a text holding half a surrogate pair
    // ("&" the same half as a character reference).
    struct Row { const char *cells[6]; const char *status; };
    // The suffix every out-of-range figure's status ends with. It is checked only for expected
    // statuses that contain the opening quote.
    const QString limit = "”不是有效的数值（绝对值须小于90万亿）";
    // Only the last row is importable: 2 units at discount 0.5. Every other row must fail on its
    // own, so exactly one line is copied per wizard.
    const Row rows[] = {
        {{"10010001", "", "25", "", "1e16", ""}, "数量“1e+16"},
        {{"10010001", "", "1e300", "", "1e300", ""}, "单价“1e+300"},
        {{"10010001", "", "99999999999999.99", "", "1", ""}, "单价“"}, // its cents no longer exact
        {{"10010001", "", "5e13", "", "2", ""}, "金额“1e+14"},
        {{"10010001", "", "25", "-0.5", "2", ""}, "折扣必须是0--1之间的数字"},
        {{"10010001", "", "25", "1.5", "2", ""}, "折扣必须是0--1之间的数字"},
        {{"10010001", "", "25", "2024-01-05", "2", ""}, "折扣必须是0--1之间的数字"}, // a date: never taken as 1 silently
        {{"10010001", "", "25", "", "=E1*2", ""}, "公式没有计算结果"},
        {{"10010001", "", "=!C1", "", "2", ""}, "公式没有计算结果"},
        {{"=A1", "", "25", "", "2", ""}, "公式没有计算结果"},
        {{"10010001", "", "25", "", "2", "=!F1&\"x\""}, "公式没有计算结果"},
        {{"10010001", "", "25", "", "2", "~"}, "含有不能保存的字符"},
        {{"10010001", "", "25", "", "2", "&"}, "含有不能保存的字符"},
        {{"10010001", "", "25", "0.5", "2", "好"}, "可顺利导入"},
    };
    // Builds the sheet XML by hand so that cells can be formulas with an empty value, formulas
    // with no value element, and broken characters, which the exporter cannot write. The first row
    // carries the six headings as inline strings.
    QByteArray xml = "<row r=\"1\">";
    const char *heads[] = {"商品编号", "商品名称", "单价", "打折率", "数量", "备注"};
    for (int c = 0; c < 6; ++c)
        xml += QByteArray("<c t=\"inlineStr\"><is><t>") + heads[c] + "</t></is></c>";
    xml += "</row>";
    for (const Row &r : rows) {
        xml += "<row>";
        for (const char *cell : r.cells) {
            const QByteArray v(cell);
            // In the "=!" case the formula text goes straight into XML, so & and " are escaped.
            // The "=" cases need no escaping because their formulas contain neither character.
            if (v.startsWith("=!"))
                xml += "<c><f>" + v.mid(2).replace("&", "&amp;").replace("\"", "&quot;") + "</f></c>";
            else if (v.startsWith("="))
                xml += "<c><f>" + v.mid(1) + "</f><v></v></c>";
            else if (v == "~")
                xml += "<c t=\"inlineStr\"><is><t>x_xD800_</t></is></c>";
            else if (v == "&") // as a character reference: the row fails, not the file
                xml += "<c t=\"inlineStr\"><is><t>x&#xD800;</t></is></c>";
            else
                xml += "<c t=\"inlineStr\"><is><t>" + v + "</t></is></c>";
        }
        xml += "</row>";
    }
    // Overwrites the sheet that SetUp wrote with this hand-built workbook, zipped with the other
    // workbook parts.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(makeZip(workbookParts(xml)));
    f.close();
    // Both specs stage under XS1. Only the copy below chooses XS1 or XD1, by the kind's prefix.
    for (const LineImportSpec &spec : {simport::saleSpec(), simport::orderSpec()}) {
        SCOPED_TRACE(spec.objectName);
        const docimport::Counts c = stageWith(spec, XS1);
        EXPECT_EQ(c.rows, int(std::size(rows)));
        EXPECT_EQ(c.failed, int(std::size(rows)) - 1);
        const ResultSet st = openSelect("select ghs_sn,ts_note,ts_dj,ts_sl,ts_dzl,t_ph from jxc_tempspxf2 where a_name='admin' order by id");
        ASSERT_EQ(st.rowCount(), int(std::size(rows)));
        for (int i = 0; i < st.rowCount(); ++i) {
            const QString want = QString::fromUtf8(rows[i].status);
            EXPECT_TRUE(st.text(i, 1).startsWith(want)) << i << " " << st.text(i, 1).toStdString();
            if (want.contains("“")) EXPECT_TRUE(st.text(i, 1).endsWith(limit)) << i;
            // Status code 2 marks every failed row and 0 the importable last one, matching
            // c.failed.
            EXPECT_EQ(st.text(i, 0), i + 1 < st.rowCount() ? "2" : "0") << i;
            // Nothing staged that a line cannot hold, no formula text as a note.
            EXPECT_LT(std::abs(st.num(i, 2) * st.num(i, 3)), 9e13) << i;
            EXPECT_GT(st.num(i, 4), 0) << i;
            EXPECT_FALSE(st.text(i, 5).startsWith("=")) << i;
        }
        // Only the importable row is copied. lineColumn names the kind's quantity and discount
        // columns, so the single line reads 2|0.5 in either kind's line table.
        const QString no = docimport::copyImportable(*spec.kind, QByteArray(spec.kind->prefix) == "XS" ? XS1 : XD1,
                                                     "2024-06-30", spec.copy);
        const DocKind &k = *spec.kind;
        EXPECT_EQ(text(QStringLiteral("select group_concat(%1||'|'||%2,';') from %3 where gl_djh=?")
                           .arg(lineColumn(k, "sl"), lineColumn(k, "dzl"), QString::fromLatin1(k.lines)),
                       {no}),
                  "2|0.5");
    }
}

// With cs_tax at 10 the first line is: amount 25 × 2 × 0.9 = 45, tax 4.5, total 49.5, taxed price
// 25 × 1.1 = 27.5, total cost 10 × 2 = 20. ls_cksl stays 0 with cs_spck on.
TEST_F(SalesImportTest, CopiesCarryTaxDiscountCostAndNoteAndImportingTwiceDoublesTheLines)
{
    params({{"cs_tax", "10"}, {"cs_spck", "1"}});
    // Each round stages and copies again. The count of 4 × round shows a second import appends
    // four lines rather than replacing the first four.
    for (int round = 1; round <= 2; ++round) {
        stageWith(simport::saleSpec(), XS1);
        EXPECT_EQ(docimport::copyImportable(*docKind("XS"), XS1, "2024-06-30", simport::saleSpec().copy), XS1);
        EXPECT_EQ(text("select count(*) from jxc_lsxssp where gl_djh=?", {XS1}), QString::number(4 * round));
    }
    // Goods leaving separately: nothing delivered yet; the note in ls_bz.
    EXPECT_EQ(text("select ls_dj||'|'||ls_sl||'|'||ls_dzl||'|'||ls_tax||'|'||ls_taxdj||'|'||ls_je||'|'||ls_taxje||'|'||ls_zje||'|'||"
                   "ls_zhje||'|'||ls_cksl||'|'||ls_zsl||'|'||ls_cbj||'|'||ls_zcb||'|'||ls_lsj||'|'||g_zhxs||'|'||ls_bz||'|'||"
                   "ifnull(t_ph,'')||'|'||ifnull(t_zp,'') from jxc_lsxssp where gl_djh=? order by id limit 1",
                   {XS1}),
              "25|2|0.9|10|27.5|45|4.5|49.5|49.5|0|2|10|20|21|1|急用||");
    // The copy empties the staging table.
    EXPECT_EQ(text("select count(*) from jxc_tempspxf2"), "0");

    // The order copy keeps only its two importable rows. Unlike the sale under cs_spck, each order
    // line's ls_cksl equals its quantity.
    stageWith(simport::orderSpec(), XD1);
    EXPECT_EQ(docimport::copyImportable(*docKind("XD"), XD1, "2024-06-30", simport::orderSpec().copy), XD1);
    EXPECT_EQ(text("select group_concat(ls_dj||'|'||ls_sl||'|'||ls_tax||'|'||ls_taxdj||'|'||ls_zje||'|'||ls_cksl||'|'||ls_cbj||'|'||"
                   "ifnull(ls_bz,''),';') from (select * from jxc_xssp where gl_djh=? order by id)",
                   {XD1}),
              "25|2|0|25|45|2|10|急用;8|1|0|8|8|1|4|");
}

// An imported sale line names no batch: it takes the batches first
// expiring first (the first holds 1 of its 2, the rest from the next), a
// line per batch, its texts exactly as the batch row holds them.
TEST_F(SalesImportTest, ImportedSaleLinesTakeTheProposedBatchAsStored)
{
    // A batch name with a slash, brackets, quotes and commas. The copy must store it unchanged,
    // not quoted or split.
    const QString odd = QStringLiteral("2405-01/(甲),\"q\"'，");
    // SOON expires first and holds 1, so the first sheet row's 2 units split: 1 from SOON and 1
    // from the odd batch, each on its own line.
    batch(S1, QStringLiteral("SOON"), QStringLiteral("2024-09"), 1);
    batch(S1, odd, QStringLiteral("2025-06"), 9);
    stageWith(simport::saleSpec(), XS1);
    docimport::CopySpec copy = simport::saleSpec().copy;
    // Without batchesFrom the copy proposes no batch. With it, batches come from WH by earliest
    // expiry.
    copy.batchesFrom = WH;
    ASSERT_EQ(docimport::copyImportable(*docKind("XS"), XS1, "2024-06-30", copy), XS1);
    EXPECT_EQ(text("select g_sn||'|'||ls_sl||'|'||t_ph||'|'||t_yxq||'|'||t_mjph||'|'||ls_bz from jxc_lsxssp where gl_djh=? "
                   "order by id limit 1",
                   {XS1}),
              S1 + "|1|SOON|2024-09|M1|急用");
    // The other share of the row, beside the later rows' lines of that batch.
    EXPECT_EQ(text("select g_sn||'|'||ls_sl||'|'||t_ph||'|'||t_yxq||'|'||t_mjph||'|'||ls_bz from jxc_lsxssp where gl_djh=? "
                   "and t_ph=? and ls_bz<>''",
                   {XS1, odd}),
              S1 + "|1|" + odd + "|2025-06|M1|急用");
}

// Inside the form, another operator's line is put on XS1 along with the admin's own line. The
// import must then move the admin's lines, the earlier one included, to the next number. The other
// operator's line is left alone.
TEST_F(SalesImportFormTest, TheSaleImportMovesTheOperatorsLinesOffANumberAnotherOperatorHolds)
{
    QStringList opened;
    const auto desktop = documentOpener();
    // Captures the path the template link would open, instead of opening it. The original opener
    // is put back at the end.
    documentOpener() = [&opened](const QString &p) { opened << p; };
    dialogs.expect("F_Spxs", [&](QDialog *d) {
        auto *f = static_cast<TF_Spxs *>(d);
        ASSERT_EQ(f->docNo(), XS1);
        execSql("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_sl) values (?,?,'other',1)", {XS1, S3});
        execSql("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_sl,ls_dj,ls_zje) values (?,?,'admin',1,100,100)", {XS1, S3});
        dialogs.expect("F_Spxs_Import", [&](QDialog *w) {
            auto *imp = static_cast<TF_Spxs_Import *>(w);
            EXPECT_EQ(w->windowTitle(), "销售单数据导入");
            // Activating the link opens the shipped template; the captured path is checked after
            // the form closes.
            imp->urlExcel->linkActivated("#");
            imp->btnOpenClick(path);
            ui::click(w, "btnNext3");
            EXPECT_EQ(imp->cxGrid4View->rowCount(), 10);
            ui::render(w);
            // The counts match the sale wizard's staging of the ten-row sheet: 4 importable, 6
            // failed.
            boxes.expect("导入完毕\r\n\r\n共10条记录\r\n\r\n成功导入4条\r\n\r\n失败6条");
            ui::key(w, Qt::Key_F5);
        });
        // The import action is found by its menu caption.
        QAction *fromExcel = nullptr;
        for (QAction *a : f->entry->btnImport->menu()->actions())
            if (a->text() == "从Excel导入商品销售单(&E)") fromExcel = a;
        ASSERT_TRUE(fromExcel && fromExcel->isEnabled());
        fromExcel->trigger();
        EXPECT_EQ(f->docNo(), "XS24063010002");
        EXPECT_EQ(f->qLsxssp.recordCount(), 5); // the four imported and the earlier one
        EXPECT_EQ(text("select count(*) from jxc_lsxssp where gl_djh=?", {XS1}), "1");
        ui::render(d);
        // Answering No to the save question lets reject close the form without saving.
        boxes.expect("当前单据还未保存，是否保存？", Msg::Answer::No);
        d->reject();
    });
    main->entryClick("btn_Menu2_Btn1");
    EXPECT_EQ(opened, QStringList{exeDir() + "模板文件/商品销售单模板.xlsx"});
    documentOpener() = desktop;
}

TEST_F(SalesImportFormTest, TheOrderImportFromTheOrderForm)
{
    // cs_cs008 is set and reloaded before the order form opens, so the form reads the new value.
    execSql("update jxc_xtcs set cs_cs008=1");
    loadSysParams();
    dialogs.expect("F_Spdd", [&](QDialog *d) {
        auto *f = static_cast<TF_Spdd *>(d);
        dialogs.expect("F_Spdd_Import", [&](QDialog *w) {
            auto *imp = static_cast<TF_Spdd_Import *>(w);
            EXPECT_EQ(w->windowTitle(), "销售订单数据导入");
            imp->btnOpenClick(path);
            ui::click(w, "btnNext3");
            // The order wizard imports only 2 of the ten rows, since it also refuses empty and
            // zero prices.
            boxes.expect("成功导入2条");
            ui::key(w, Qt::Key_F5);
        });
        QAction *fromExcel = nullptr;
        for (QAction *a : f->entry->btnImport->menu()->actions())
            if (a->text() == "从Excel导入商品销售单(&E)") fromExcel = a;
        ASSERT_TRUE(fromExcel && fromExcel->isEnabled());
        fromExcel->trigger();
        EXPECT_EQ(text("select count(*) from jxc_xssp where gl_djh=?", {f->docNo()}), "2");
        ui::render(d);
        boxes.expect("当前单据还未保存，是否保存？", Msg::Answer::No);
        d->reject();
    });
    main->entryClick("btn_Menu2_Btn3");
}

TEST_F(SalesImportTest, TheShippedTemplateHasTheSixHeadings)
{
    // Reads the template from the dist folder beside the test data. Its headings must match the
    // six that writeSheet uses.
    const auto sheet = readFirstSheet(QStringLiteral(HV_TEST_DATA "/../../dist/模板文件/商品销售单模板.xlsx"), true);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->columns, (QStringList{"商品编号", "商品名称", "单价", "打折率", "数量", "备注"}));
}

// ---------------------------------------------------------------- orders into a sale

namespace {
// The second warehouse. XD2 is the order addOrders marks voided, dated 2024-06-11.
const QString WH2 = QStringLiteral("100002");
const QString XD2 = QStringLiteral("XD24061110001");

// Inserts an admin line on order no: sl units at price dj, unit cost 3, batch "B-" plus the
// product code. It returns the new row's id. For 10 of S1 at 20 the amounts are 200 and the total
// cost 30.
qint64 orderLine(const QString &no, const QString &gSn, double sl, double dj)
{
    execSql("insert into jxc_xssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zsl,g_zhxs,dw_name,ls_dzl,ls_tax,ls_taxdj,ls_je,ls_taxje,"
            "ls_zje,ls_zhje,ls_cksl,ls_cbj,ls_zcb,ls_cbj2,ls_lsj,ls_bz,t_ph,t_yxq,t_scrq,t_mjph) "
            "values (?,?,'admin',?,?,?,1,'台',1,0,?,?,0,?,?,0,3,?,3,0,'',?,'2026-01','2023-01-01','M')",
            {no, gSn, dj, sl, sl, dj, dj * sl, dj * sl, dj * sl, 3 * sl, QStringLiteral("B-") + gSn});
    return db().lastInsertId();
}

// Writes an unaudited header for customer 100002 in WH2 at 09:00 of the date, then audits it. An
// empty answer from checkDj means the audit went through.
void auditOrder(const QString &no, const QString &date)
{
    execSql("insert into jxc_xsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,a_name,ls_status,ls_qk,ls_note,ls_kmmc,ls_jsfs) "
            "values (?,'100002',?,?,0,0,'100001','admin',0,0,'订单备注','现金',1)",
            {no, WH2, date + " 09:00"});
    EXPECT_EQ(sorder::checkDj(db().lastInsertId(), no), "");
}

// A second warehouse with S1 at cost 12 and S2 at 5; XD1 there for the
// customer 100002: 10 of S1 (4 delivered), 3 of S2; XD2 voided, 5 of S2
// open. Returns the id of XD1's S1 line.
qint64 addOrders()
{
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default) values ('100002','二号仓库',0)");
    // Stocks 20 each of S1 at cost 12 and S2 at cost 5 in WH2. The sale lines take these costs in
    // place of the order lines' 3.
    for (const auto &[g, cost] : {std::pair{S1, 12.0}, std::pair{S2, 5.0}})
        execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj,kc_zsl,kc_xssl,kc_zcb) values (?,?,20,?,20,0,?)",
                {g, WH2, cost, 20 * cost});
    const qint64 s1Line = orderLine(XD1, S1, 10, 20);
    orderLine(XD1, S2, 3, 8);
    auditOrder(XD1, "2024-06-10");
    // Delivery is recorded after the audit, leaving 6 of S1's 10 open on XD1.
    execSql("update jxc_xssp set ls_cksl=4 where id=?", {s1Line});
    orderLine(XD2, S2, 5, 8);
    auditOrder(XD2, "2024-06-11");
    execSql("update jxc_xsd set ls_qk=1 where gl_djh=?", {XD2});
    return s1Line;
}

class OrderImportTest : public SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        s1Line = addOrders();
    }
    // Returns the sale's lines in id order as product, quantity, delivered quantity, unit cost,
    // total cost, order number, order line link, batch and reviewer.
    QStringList saleLines(const QString &no)
    {
        const ResultSet r = openSelect("select g_sn,ls_sl,ls_cksl,ls_cbj,ls_zcb,gl_djh2,id3,t_ph,t_ysr from jxc_lsxssp "
                                       "where gl_djh=? order by id",
                                       {no});
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i) {
            QStringList row;
            for (int k = 0; k < r.colCount(); ++k) row << r.text(i, k);
            out << row.join('|');
        }
        return out;
    }
    // Counts the orders, or the order lines when detail is set, listed for June with the given
    // finished flag. The SQL builders fill the parameters as they build the query.
    int listed(bool detail, bool finished)
    {
        orderimport::Filter f;
        f.from = "2024-06-01";
        f.to = "2024-06-30";
        f.finished = finished;
        Params ps;
        return openSelect(detail ? simport::detailSql(f, ps) : simport::ordersSql(f, ps), ps).rowCount();
    }
    // The target sale: number XS1 on 2024-06-30. The reviewer's name ends up in each imported
    // line's t_ysr.
    const simport::SaleTarget target{XS1, "2024-06-30", "李复核"};
    qint64 s1Line = 0;
};
} // namespace

TEST_F(OrderImportTest, OpenQuantitiesAndTheOrdersWarehouseCostOrTheOriginalQuantity)
{
    // The voided order is offered neither as an order nor by its lines.
    EXPECT_EQ(listed(false, false), 1);
    // Without finished, XD1 and its two lines are listed. With it, one more order and one more
    // line are.
    EXPECT_EQ(listed(true, false), 2);
    EXPECT_EQ(listed(false, true), 2);
    EXPECT_EQ(listed(true, true), 3);

    const QString id2 = text("select id2 from jxc_xssp where id=?", {s1Line});
    // Only open quantities are taken: S1 10 − 4 = 6 at WH2's cost 12, total 72; S2 3 at cost 5,
    // total 15. Each line carries the order number, the order line's id2 and its batch.
    EXPECT_EQ(simport::importWholeOrder(target, XD1, false), XS1);
    EXPECT_EQ(saleLines(XS1), (QStringList{"10010001|6|6|12|72|" + XD1 + "|" + id2 + "|B-10010001|李复核",
                                           "10010002|3|3|5|15|" + XD1 + "|" + text("select id2 from jxc_xssp where gl_djh=? "
                                                                                  "and g_sn=?", {XD1, S2}) +
                                               "|B-10010002|李复核"}));
    const orderimport::Header h = simport::orderHeader(XD1);
    EXPECT_EQ(h.partnerSn + "|" + h.ckSn + "|" + h.note + "|" + h.account + "|" + QString::number(h.settle),
              "100002|100002|订单备注|现金|1");

    // The original quantities replace the lines.
    simport::importWholeOrder(target, XD1, true);
    EXPECT_EQ(text("select group_concat(ls_sl) from jxc_lsxssp where gl_djh=?", {XS1}), "10,3");
}

TEST_F(OrderImportTest, ChosenLinesAreAddedAndOnlyTheyTakeTheOrdersCost)
{
    // The admin's earlier line, at cost 1, moves with the import to the new number because another
    // operator holds XS1. It keeps cost 1; only the added line takes WH2's cost 12.
    const qint64 earlier = line(XS1, S1, 20, 1); // cost 1, entered before
    line(XS1, S2, 8, 1, "other");                // another operator holds the number
    const QString no = simport::importOrderLines(target, {s1Line}, false);
    EXPECT_EQ(no, "XS24063010002");
    EXPECT_EQ(text("select ls_cbj from jxc_lsxssp where id=?", {earlier}), "1");
    EXPECT_EQ(text("select gl_djh from jxc_lsxssp where id=?", {earlier}), no);
    EXPECT_EQ(text("select ls_sl||'|'||ls_cbj from jxc_lsxssp where gl_djh=? and id<>?", {no, earlier}), "6|12");
    // Twice: added twice.
    simport::importOrderLines({no, "2024-06-30", "李复核"}, {s1Line}, false);
    EXPECT_EQ(text("select count(*) from jxc_lsxssp where gl_djh=?", {no}), "3");
}

TEST_F(OrderImportTest, PostingTheSaleRaisesTheOrdersDeliveredQuantity)
{
    params({{"cs_cs008", "1"}});
    simport::importWholeOrder(target, XD1, false);
    // The total 144 is 6 × 20 + 3 × 8 from the open quantities. The header is put in WH2, where
    // the order's stock lies.
    sale::SaleHeader h = saleHeader(XS1, KH2, 144, 0);
    h.ckSn = WH2;
    qint64 id = 0;
    const QString no = sale::saveSale(h, &id);
    ScriptedPrompter yes;
    yes.answerAllYes(true);
    // saveSale returns the number and fills the header id. The audit answers yes to every question
    // and returns an empty string on success, after which XD1's delivered quantities reach 10 and
    // 3 and no open order remains.
    ASSERT_EQ(sale::checkDj(id, no, yes), QString());
    EXPECT_EQ(text("select group_concat(ls_cksl) from (select ls_cksl from jxc_xssp where gl_djh=? order by id)", {XD1}), "10,3");
    EXPECT_EQ(listed(false, false), 0);
}

TEST_F(SalesImportFormTest, AWholeOrderFillsTheSalesForm)
{
    execSql("update jxc_xtcs set cs_cs008=1");
    loadSysParams();
    addOrders();
    dialogs.expect("F_Spxs", [&](QDialog *d) {
        auto *f = static_cast<TF_Spxs *>(d);
        // The order import button is shown only with cs_cs008 on, which is set and reloaded above.
        ASSERT_TRUE(f->btnCgdImport->isVisible() && f->btnCgdImport->isEnabled());
        dialogs.expect("F_Spxs_ImportDD", [&](QDialog *w) {
            auto *imp = static_cast<TF_Spxs_ImportDD *>(w);
            EXPECT_EQ(imp->cxGrid1View->rowCount(), 1);
            EXPECT_EQ(imp->cxGrid11View->rowCount(), 2);
            EXPECT_EQ(imp->ghsname->text(), XD1 + " 乙医院");
            // The last date action widens the range to start at 2010-01-01, and still only XD1 is
            // listed. rMxb switches to the line grid with its two lines; rDjb switches back, and
            // the whole order is imported.
            imp->btnDate->menu()->actions().constLast()->trigger(); // 所有时间, here from 2010
            EXPECT_EQ(imp->tdate1->date(), QDate(2010, 1, 1));
            EXPECT_EQ(imp->cxGrid1View->rowCount(), 1);
            ui::click(w, "rMxb");
            EXPECT_EQ(imp->cxGrid21View->rowCount(), 2);
            ui::click(w, "rDjb");
            ui::render(w);
            ui::click(w, "btn_OK3");
        });
        ui::click(d, "btnCgdImport");
        // The form takes the order's lines and its header: order number, customer, WH2's name and
        // the order's note.
        EXPECT_EQ(f->qLsxssp.recordCount(), 2);
        EXPECT_EQ(f->tsn2->text(), XD1);
        EXPECT_EQ(f->tkh->text(), "乙医院");
        EXPECT_EQ(f->comCk->currentText(), "二号仓库");
        EXPECT_EQ(f->tnote->text(), "订单备注");
        ui::render(d);
        boxes.expect("当前单据还未保存，是否保存？", Msg::Answer::No);
        d->reject();
    });
    main->entryClick("btn_Menu2_BtnC");
}
