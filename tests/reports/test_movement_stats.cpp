// The eight movement statistics windows from their main-window entries on a
// small book of June 2024: a receipt and a purchase return, a production
// receipt and return of the department 手术室, sales to two customers both
// named 甲医院 (one a customer code equal to the department's), a sale
// without handler, handlers 张三 and 张三丰, a sales return, a requisition
// and a department return, and a sale at 23:59:30 of the last day. Every
// row and footer below is counted by hand from these rows.
#include "books/login_state.h"
#include "base/workbook/workbook_writer.h"
#include "books/movement_stats.h"
#include "engine/post_docs.h"
#include "masterdata/class_tree.h"
#include "masterdata/partner_picker.h"
#include "reports/stats_form.h"
#include "ui/keyed_combo.h"
#include "tests/reports/reports_fixture.h"
#include "tests/support/report_support.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// H1 carries the same code, 100002, as the department 手术室 inserted in SetUp. The department's rows
// are written with that code too. The per-partner cases therefore check that choosing H1 lists
// only customer kinds and choosing DEPT only department kinds.
const QString H1 = QStringLiteral("100002"); // 甲医院 (also the department's code)
const QString H2 = QStringLiteral("100003"); // 甲医院 again
const QString DEPT = QStringLiteral("d100002"); // 手术室

// SetUp builds one book for every test, and TearDown drops the opened stats forms before the base
// fixture closes. The helpers drive a window the way a user would: window opens it from its
// main-window entry, choose and chooseClass set the partner and the class, kind applies a menu
// filter, and numbers reads back the listed document numbers.
class MovementStatsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first so that the goods P1 to P3, the warehouse W1 and the
        // partners SUP and CUS already exist before the classes and rows below refer to them.
        ReportsTest::SetUp();
        // Classes: 器械 (1001) with the leaf 血压类 (100101); P3 stays in 默认类别.
        execSql("insert into jxc_goodsclass (gc_name,gc_pid,gc_cid,gc_sn,gc_jm,gc_key) values "
                "('器械',1,3,'1001','QX',3),('血压类',3,4,'100101','XYL',4)");
        // P1 goes into the leaf 血压类 and P2 into its parent 器械, so a search on 器械 must take both
        // while 血压类 takes only P1.
        execSql("update jxc_goods set gc_sn='100101' where g_sn=?", {P1});
        execSql("update jxc_goods set gc_sn='1001' where g_sn=?", {P2});
        execSql("update jxc_goods set gc_sn='1000' where g_sn=?", {P3});
        // Two customers share the name and short code 甲医院/JYY but differ in contact, phone,
        // address and zone. The captions test reads 北京路1号/东区 and the statement test reads
        // 王五/0571-1234 to prove that the row of 100002 is joined, not the one of 100003.
        execSql("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_lxr,kh_tele,kh_address,kh_forbid,z_name) values "
                "('100002','甲医院','JYY','王五','0571-1234','北京路1号',0,'东区'),"
                "('100003','甲医院','JYY','赵六','0571-5678','南京路2号',0,'西区')");
        execSql("insert into jxc_dept (de_sn,de_name) values ('100002','手术室')");
        // 张三 is a prefix of 张三丰, so a handler search that matched by prefix or substring would
        // also return 张三丰's sale; OutboundHandlerAndKeys relies on this.
        execSql("insert into jxc_user (u_sn,u_name,u_jy) values ('100002','张三',0),('100003','张三丰',0)");
        // The receipt is posted, so its preview finds its document.
        addReceipt({"CJ24060210001", "2024-06-02 10:00:00", W1, {}, 100, 100}, {{P1, 10, 10, 10, 100}});
        // auditCj returns an empty string on success; ASSERT stops the test here instead of
        // letting every later count be off by the receipt.
        ASSERT_EQ(auditCj(QStringLiteral("CJ24060210001")), QString());
        // Returns carry negative quantities and amounts, for example -2 and -20 here. This is why
        // the return windows' footers come out negative.
        row("ct", "CT24060310001", "2024-06-03 10:00:00", P1, SUP, "普通供货商", -2, -20, 0, 0, "");
        row("sc", "SC24060410001", "2024-06-04 10:00:00", P2, "100002", "手术室", 5, 50, 0, 0, "");
        row("st", "ST24060510001", "2024-06-05 10:00:00", P2, "100002", "手术室", -1, -10, 0, 0, "");
        // The tax amount of 2 makes gl_je 38 in row(). Together with the 1 on XS24063010001 it
        // gives the statement's gl_taxje footer of 3.
        row("xs", "XS24061010001", "2024-06-10 10:00:00", P1, H1, "甲医院", 2, 40, 20, 20, "张三", 2);
        row("xs", "XS24061110001", "2024-06-11 10:00:00", P2, H2, "甲医院", 1, 30, 10, 20, "张三丰");
        // A null QString is written as SQL NULL by row(), giving a sale with no handler that must
        // still appear under 所有经办人.
        row("xs", "XS24061210001", "2024-06-12 10:00:00", P3, H1, "甲医院", 1, 50, 30, 20, QString());
        row("xt", "XT24061310001", "2024-06-13 10:00:00", P1, H1, "甲医院", -1, -20, -10, -10, "张三");
        row("ly", "LY24061410001", "2024-06-14 10:00:00", P1, "100002", "手术室", 1, 10, 10, 0, "张三");
        row("lt", "LT24061510001", "2024-06-15 10:00:00", P1, "100002", "手术室", -1, -10, -10, 0, "");
        // At 23:59:30 of 30 June this sale must still fall inside the June period, while the sale
        // at 00:00 on 1 July below appears in no expected list.
        row("xs", "XS24063010001", "2024-06-30 23:59:30", P2, H1, "甲医院", 1, 30, 10, 20, "张三", 1);
        row("xs", "XS24070110001", "2024-07-01 00:00:00", P2, H1, "甲医院", 1, 30, 10, 20, "张三");
    }
    // dropStatsForms runs before the base TearDown so that no form outlives the book it reads.
    void TearDown() override
    {
        dropStatsForms();
        ReportsTest::TearDown();
    }
    void row(const char *flag, const char *djh, const char *date, const QString &g, const QString &partner,
             const char *name, double sl, double zje, double zcb, double lr, const QString &handler, double taxje = 0)
    {
        execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,gl_zje,gl_je,"
                "gl_zcb,gl_cbj,gl_lr,gl_taxje,ghs_sn,ghs_name,ck_sn,ck_name,u_name) "
                "select ?,?,?,g_sn,g_name,g_jm,dw_name,?,?,?,?,?,?,?,?,?,?,?,'主仓库',? from jxc_goods where g_sn=?",
                {QLatin1String(flag), QLatin1String(djh), QLatin1String(date), sl != 0 ? zje / sl : 0, sl, zje,
                 zje - taxje, zcb, sl != 0 ? zcb / sl : 0, lr, taxje, partner, QString::fromUtf8(name), W1,
                 handler.isNull() ? QVariant() : QVariant(handler), g});
    }
    // Opens a window from its entry.
    void window(const char *entry, const char *name, const std::function<void(StatsForm *)> &steps)
    {
        // The group is the single digit at index 8 of the entry name. For "btn_Menu4_Btn5" that is
        // index 8 = '4', so the window is opened from group 4.
        const int group = QString::fromLatin1(entry).mid(8, 1).toInt();
        fromEntry(group, entry, name, [&](QDialog *d) { steps(static_cast<StatsForm *>(d)); });
    }
    // Chooses a partner in the picker by its code ("" empties the box).
    void choose(StatsForm *f, const QString &sn)
    {
        // An empty code clears the partner box and searches again with F2. This is how the ""
        // cases list every partner.
        if (sn.isEmpty()) {
            f->tGhsName->box->clear();
            ui::key(f, Qt::Key_F2);
            return;
        }
        // Customer-side windows open the customer picker, all others the supplier picker. The
        // dialog handler is registered before the click at the end, because the picker opens
        // modally inside that click. The expected rows are read without F2, so picking a partner
        // searches by itself.
        const QString picker = f->facts.side == PartnerKind::Customer ? QStringLiteral("RzPanelKh") : QStringLiteral("RzPanel_Ghs");
        dialogs.expect(picker, [sn](QDialog *d) {
            auto *p = static_cast<TF_PartnerPick *>(d);
            ASSERT_TRUE(p->rows.locate(QStringLiteral("sn"), sn)) << qPrintable(sn);
            ui::key(d, Qt::Key_F5);
        });
        ui::click(f, "btnGhsSele");
    }
    // Puts the class box on a class by name ("所有类别" the root).
    static void chooseClass(StatsForm *f, const QString &name)
    {
        // The class panel is opened for the tsplb box, the named node is selected (the test fails
        // if it is absent), and OK applies it. The rows read straight afterwards show that OK
        // searches.
        f->openClassPanel(*f->tsplb);
        ASSERT_TRUE(f->classPanel()->findChild<ClassTree *>()->selectName(name));
        ui::click(f, "btnClassOK");
    }
    // Rows come out newest first, joined by single spaces, so the number of spaces plus one is the
    // row count.
    static QString numbers(StatsForm *f) { return shown(f->cxGrid1, {"gl_djh"}).replace(u'\n', u' '); }
    static void kind(StatsForm *f, const char *item)
    {
        // Triggers the filter-menu action found by its object name; a wrong name would dereference
        // a null pointer.
        f->PopupMenu_Filter->findChild<QAction *>(QLatin1String(item))->trigger();
    }
};

// Rows per window and partner: all, a trading partner, a department.
TEST_F(MovementStatsTest, EachWindowListsItsKindsPerPartner)
{
    // Each case gives the expected numbers and footers after choosing the partner. Worked example
    // for F_Fhdzd with all partners: quantities 1-1+1-1+1+1+2 = 4 and amounts 30-10+10-20+50+30+40
    // = 130. For F_Shdzd: 10-2+5-1 = 12 and 100-20+50-10 = 120.
    const struct {
        const char *entry, *name;
        QString partner;
        const char *rows;
        double sl, zje;
    } cases[] = {
        {"btn_Menu1_Btn3", "F_Rktj", "", "SC24060410001 CJ24060210001", 15, 150},
        {"btn_Menu1_Btn3", "F_Rktj", SUP, "CJ24060210001", 10, 100},
        {"btn_Menu1_Btn3", "F_Rktj", DEPT, "SC24060410001", 5, 50},
        {"btn_Menu1_Btn6", "F_Rkthtj", "", "ST24060510001 CT24060310001", -3, -30},
        {"btn_Menu1_Btn6", "F_Rkthtj", DEPT, "ST24060510001", -1, -10},
        // The sale without handler is listed under 所有经办人; the one at 23:59:30 of the 30th too.
        {"btn_Menu2_Btn6", "F_Cktj", "", "XS24063010001 LY24061410001 XS24061210001 XS24061110001 XS24061010001", 6, 160},
        {"btn_Menu2_Btn6", "F_Cktj", H1, "XS24063010001 XS24061210001 XS24061010001", 4, 120},
        {"btn_Menu2_Btn6", "F_Cktj", DEPT, "LY24061410001", 1, 10},
        {"btn_Menu2_Btn7", "F_Cktktj", "", "LT24061510001 XT24061310001", -2, -30},
        {"btn_Menu2_Btn7", "F_Cktktj", H1, "XT24061310001", -1, -20},
        {"btn_Menu4_Btn4", "F_Fhdzd", "",
         "XS24063010001 LT24061510001 LY24061410001 XT24061310001 XS24061210001 XS24061110001 XS24061010001", 4, 130},
        {"btn_Menu4_Btn4", "F_Fhdzd", H1, "XS24063010001 XT24061310001 XS24061210001 XS24061010001", 3, 100},
        {"btn_Menu4_Btn4", "F_Fhdzd", DEPT, "LT24061510001 LY24061410001", 0, 0},
        {"btn_Menu4_Btn3", "F_Shdzd", "", "ST24060510001 SC24060410001 CT24060310001 CJ24060210001", 12, 120},
        {"btn_Menu4_Btn3", "F_Shdzd", DEPT, "ST24060510001 SC24060410001", 4, 40},
        {"btn_Menu4_Btn5", "F_Fhcb", "", "XS24063010001 LY24061410001 XS24061210001 XS24061110001 XS24061010001", 6, 160},
        {"btn_Menu4_Btn5", "F_Fhcb", DEPT, "LY24061410001", 1, 10},
        {"btn_Menu4_Btn6", "F_Xsmltj", "", "XS24063010001 XT24061310001 XS24061210001 XS24061110001 XS24061010001", 4, 130},
        {"btn_Menu4_Btn6", "F_Xsmltj", H2, "XS24061110001", 1, 30},
    };
    // Every case opens its window anew, so a partner chosen in one case cannot leak into the next.
    // SCOPED_TRACE names the window and partner in any failure.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.partner.toStdString());
        window(c.entry, c.name, [&](StatsForm *f) {
            EXPECT_EQ(f->period.from->date(), QDate(2024, 6, 1));
            choose(f, c.partner);
            EXPECT_EQ(numbers(f), QLatin1String(c.rows));
            EXPECT_DOUBLE_EQ(f->cxGrid1->footerValue(QStringLiteral("gl_sl")), c.sl);
            EXPECT_DOUBLE_EQ(f->cxGrid1->footerValue(QStringLiteral("gl_zje")), c.zje);
        });
    }
}

TEST_F(MovementStatsTest, CaptionsFootersAndLabels)
{
    window("btn_Menu1_Btn3", "F_Rktj", [&](StatsForm *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("入库统计表"));
        EXPECT_EQ(ui::text(f, "tsplb"), QStringLiteral("所有类别"));
        // Layout A: the count beside 记录数：.
        EXPECT_EQ(f->cxGrid1->footerText(QStringLiteral("gl_djh")), QStringLiteral("记录数：2"));
    });
    window("btn_Menu2_Btn6", "F_Cktj", [&](StatsForm *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("出库统计表"));
        // Layout B: 记录数： alone, the count under the date.
        EXPECT_EQ(f->cxGrid1->footerText(QStringLiteral("gl_djh")), QStringLiteral("记录数："));
        // The five rows of F_Cktj are XS24063010001, LY24061410001 and the sales of the 10th, 11th
        // and 12th.
        EXPECT_EQ(f->cxGrid1->footerText(QStringLiteral("gl_kdrq")), QStringLiteral("5"));
        // The last line is the oldest row, the sale to H1 of P1. Its address and zone come from
        // customer 100002, and its class name from P1's leaf class.
        EXPECT_EQ(shown(f->cxGrid1, {"gl_djh", "kh_address", "z_name", "gc_name"}).split(u'\n').last(),
                  QStringLiteral("XS24061010001 北京路1号 东区 血压类"));
    });
    window("btn_Menu4_Btn4", "F_Fhdzd", [&](StatsForm *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("发货对帐单"));
        EXPECT_EQ(ui::text(f, "tsplb"), QString()); // the statements' class box is empty at the root
        // Only two rows carry tax, 2 on XS24061010001 and 1 on XS24063010001, so 2 + 1 = 3.
        EXPECT_DOUBLE_EQ(f->cxGrid1->footerValue(QStringLiteral("gl_taxje")), 3);
    });
}

// The handler of 出库统计 matches exactly; 所有经办人 sets no condition.
TEST_F(MovementStatsTest, OutboundHandlerAndKeys)
{
    window("btn_Menu2_Btn6", "F_Cktj", [&](StatsForm *f) {
        EXPECT_EQ(f->comUser->currentText(), QStringLiteral("所有经办人"));
        f->comUser->setCurrentIndex(f->comUser->findText(QStringLiteral("张三")));
        // Four spaces still mean five rows: choosing 张三 in the box alone leaves the earlier result
        // until F2.
        EXPECT_EQ(numbers(f).count(u' '), 4); // a change does not search by itself
        ui::key(f, Qt::Key_F2);
        // XT24061310001 is also 张三's, but 出库统计 does not list sales returns. 张三丰's sale is missing,
        // which shows exact matching.
        EXPECT_EQ(numbers(f), QStringLiteral("XS24063010001 LY24061410001 XS24061010001"));
        f->comUser->setCurrentIndex(f->comUser->findText(QStringLiteral("张三丰")));
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(numbers(f), QStringLiteral("XS24061110001"));
        // With the last item of the handler box chosen, the result at the end holds both 张三's and
        // 张三丰's rows, so no handler condition is applied.
        f->comUser->setCurrentIndex(f->comUser->count() - 1);
        // A sale's number is searched, a requisition's is not; dropped characters never reach the box.
        ui::setText(f, "tKey", QStringLiteral("XS2406121"));
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(numbers(f), QStringLiteral("XS24061210001"));
        ui::setText(f, "tKey", QStringLiteral("LY2406"));
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(numbers(f), QString());
        ui::setText(f, "tKey", QString());
        // Typed one by one, the quote, percent, comma and equals signs are all refused by the key
        // box.
        QTest::keyClicks(f->tKey, QStringLiteral("'%,="));
        EXPECT_EQ(f->tKey->text(), QString());
        // insert puts text in directly. 体温 finds the two sales of P2, so the key is also matched
        // against goods fields, not only document numbers.
        f->tKey->insert(QStringLiteral("体温"));
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(numbers(f), QStringLiteral("XS24063010001 XS24061110001"));
    });
}

// Class root, parent and leaf; the box shows the class the search uses.
TEST_F(MovementStatsTest, ClassesTakeTheirSubClasses)
{
    const struct {
        const char *entry, *name, *cls, *rows;
    } cases[] = {
        {"btn_Menu1_Btn3", "F_Rktj", "器械", "SC24060410001 CJ24060210001"},
        {"btn_Menu1_Btn3", "F_Rktj", "血压类", "CJ24060210001"},
        {"btn_Menu1_Btn3", "F_Rktj", "所有类别", "SC24060410001 CJ24060210001"},
        {"btn_Menu4_Btn5", "F_Fhcb", "器械", "XS24063010001 LY24061410001 XS24061110001 XS24061010001"},
        {"btn_Menu4_Btn6", "F_Xsmltj", "血压类", "XT24061310001 XS24061010001"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.cls);
        window(c.entry, c.name, [&](StatsForm *f) {
            chooseClass(f, QString::fromUtf8(c.cls));
            EXPECT_EQ(numbers(f), QLatin1String(c.rows));
            const QString shown = f->tsplb->box->text();
            // At the root the chosen code is empty and the box shows the window's rootText, which
            // may be empty. Otherwise it shows the chosen class name.
            EXPECT_EQ(shown, f->tsplb->chosen.sn.isEmpty() ? f->tsplb->rootText : QString::fromUtf8(c.cls));
            // "退出" after clicking another class leaves the box and the search as they were.
            f->openClassPanel(*f->tsplb);
            f->classPanel()->findChild<ClassTree *>()->selectName(QStringLiteral("默认类别"));
            ui::click(f, "btnClassExit");
            ui::key(f, Qt::Key_F2);
            EXPECT_EQ(numbers(f), QLatin1String(c.rows));
            EXPECT_EQ(f->tsplb->box->text(), shown);
        });
    }
}

// The kind menu filters the loaded rows: grid, footers, export and print alike.
TEST_F(MovementStatsTest, KindFilterNarrowsGridFootersExportAndPrint)
{
    copyTemplates({"fhdzd.fr3"});
    RecordingReportOutput out;
    window("btn_Menu4_Btn4", "F_Fhdzd", [&](StatsForm *f) {
        // The loaded record count is taken before filtering so that it can be compared after
        // filtering, proving the filter ran on loaded rows without a new query.
        const int reads = f->Q_Rktj.recordCount();
        kind(f, "btnGkth");
        // btnGkth leaves only the sales return, and the amount footer follows the filter to -20.
        EXPECT_EQ(numbers(f), QStringLiteral("XT24061310001"));
        EXPECT_DOUBLE_EQ(f->cxGrid1->footerValue(QStringLiteral("gl_zje")), -20);
        EXPECT_EQ(f->Q_Rktj.recordCount(), reads); // no new query
        const QString xls = dir() + "fh.xls";
        // The save-file answer is registered before the export click that asks for it.
        dialogs.expectFile(xls);
        ui::click(f, "btn_Export");
        ASSERT_TRUE(QFile::exists(xls));
        // The export holds the one filtered row, matching the grid.
        EXPECT_EQ(f->cxGrid1->exportGrid().rowCount, 1);
        ui::click(f, "btn_Prin");
        ASSERT_EQ(out.previewed.size(), 1);
        EXPECT_TRUE(out.previewed[0].text().contains(QStringLiteral("XT24061310001")));
        // The printout holds the filtered return but not the unfiltered sale, so print reads the
        // filtered rows as well.
        EXPECT_FALSE(out.previewed[0].text().contains(QStringLiteral("XS24061010001")));
        kind(f, "btnYhd");
        EXPECT_EQ(numbers(f), QStringLiteral("LY24061410001"));
        kind(f, "btnAllDJ");
        // btnAllDJ lifts the filter and all seven June rows of the statement come back.
        EXPECT_EQ(f->cxGrid1->rowCount(), 7);
        kind(f, "btnBmth");
        // A filter chosen before a search is cleared by the search, so seven rows show again.
        ui::key(f, Qt::Key_F2); // the next search drops the filter
        EXPECT_EQ(f->cxGrid1->rowCount(), 7);
    });
}

// The statement names the customer and its contacts, or all customers.
TEST_F(MovementStatsTest, ShipmentStatementPrintsThePartner)
{
    copyTemplates({"fhdzd.fr3"});
    RecordingReportOutput out;
    window("btn_Menu4_Btn4", "F_Fhdzd", [&](StatsForm *f) {
        // Three prints in order: no partner, then H1, then the department. out.variables is
        // indexed in this order below.
        ui::click(f, "btn_Prin");
        choose(f, H1);
        ui::click(f, "btn_Prin");
        choose(f, DEPT);
        ui::click(f, "btn_Prin");
    });
    ASSERT_EQ(out.variables.size(), 3);
    // With no partner, khName falls back to 所有客户.
    EXPECT_TRUE(out.variables[0].contains("khName=所有客户"));
    EXPECT_TRUE(out.variables[1].contains("khName=甲医院"));
    EXPECT_TRUE(out.variables[1].contains("khLxr=王五"));
    EXPECT_TRUE(out.variables[1].contains("khTele=0571-1234"));
    EXPECT_TRUE(out.variables[1].contains("khAddress=北京路1号"));
    EXPECT_TRUE(out.variables[1].contains("title=甲医院"));
    EXPECT_TRUE(out.variables[2].contains("khName=手术室"));
    // The department has no contact, so khLxr is printed empty.
    EXPECT_TRUE(out.variables[2].contains("khLxr="));
    // The PDF check runs only where the pdftotext tool is available; the variable checks above run
    // everywhere.
    if (pdfToTextAvailable()) {
        const QString pdf = dir() + "fhdzd.pdf";
        writeReportPdf(out.previewed[1], pdf);
        const QString t = pdfText(pdf);
        for (const QString &s : {QStringLiteral("甲医院"), QStringLiteral("王五"), QStringLiteral("0571-1234"), QStringLiteral("北京路1号")})
            EXPECT_TRUE(t.contains(s)) << qPrintable(s);
    }
}

// 发货成本: two customers of one name stay two summary rows; costs as posted;
// the key narrows only the document rows; the summary's cost needs both rights.
TEST_F(MovementStatsTest, ShipmentCostSummary)
{
    window("btn_Menu4_Btn5", "F_Fhcb", [&](StatsForm *f) {
        // The key keeps the two P2 sales. Their posted costs 10 and 10 give the zje footer of 20,
        // while their sales amounts would be 60.
        ui::setText(f, "tKey", QStringLiteral("体温"));
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(numbers(f), QStringLiteral("XS24063010001 XS24061110001"));
        EXPECT_DOUBLE_EQ(f->cxGrid1->footerValue(QStringLiteral("zje")), 20);
        ui::click(f, "rHzb");
        EXPECT_TRUE(f->cxGrid2->isVisible());
        EXPECT_FALSE(f->cxGrid1->isVisible());
        // The summary ignores the key and holds every sale and requisition. Example: P1 under code
        // 100002 is split by name into 手术室 (the requisition, cost 10) and 甲医院 (XS24061010001, 2
        // pieces, cost 20). P2 stays apart per code 100002 and 100003 though both are 甲医院.
        EXPECT_EQ(shown(f->cxGrid2, {"g_sn", "ghs_sn", "ghs_name", "zsl", "zje"}),
                  P1 + " 100002 手术室 1 10\n" + P1 + " 100002 甲医院 2 20\n" + P2 + " 100002 甲医院 1 10\n" + P2 +
                      " 100003 甲医院 1 10\n" + P3 + " 100002 甲医院 1 30");
        EXPECT_EQ(f->cxGrid2->footerText(QStringLiteral("ghs_name")), QStringLiteral("记录数：5"));
        // The kind menu and 查看单据 do nothing here; 复制单据号 copies the document row's number.
        kind(f, "btnQkd");
        // In the summary view the kind menu leaves the document grid unfiltered.
        EXPECT_TRUE(f->cxGrid1->filter().isEmpty());
        f->btnCopyClick();
        // The copied number is the current row of the key-narrowed document grid, its newest row.
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("XS24063010001"));
    });
}

// The margin rate in the select: a row's and a summary row's (summed profit over summed amount).
TEST_F(MovementStatsTest, MarginRates)
{
    // The fixture rows are removed so that only the five rows below feed the rates.
    execSql("delete from jxc_goodslist");
    row("xs", "XS24060110001", "2024-06-01 09:00:00", P1, H1, "甲医院", 1, 100, 80, 20, "张三");
    row("xt", "XT24060210001", "2024-06-02 09:00:00", P1, H1, "甲医院", -1, -100, -80, -20, "张三");
    row("xs", "XS24060310001", "2024-06-03 09:00:00", P2, H1, "甲医院", 1, 100, 50, 50, "张三");
    row("xs", "XS24060410001", "2024-06-04 09:00:00", P2, H1, "甲医院", 3, 300, 270, 30, "张三");
    row("xs", "XS24060510001", "2024-06-05 09:00:00", P3, H1, "甲医院", 1, 0, 10, -10, "张三");
    MovementQuery q;
    q.from = QStringLiteral("2024-06-01");
    q.until = QStringLiteral("2024-07-01");
    q.tradeKinds = {QStringLiteral("xs"), QStringLiteral("xt")};
    BoundSql b = movementRowsSql(q);
    ResultSet rs = openSelect(b.sql, b.params);
    QStringList rates;
    for (int r = 0; r < rs.rowCount(); ++r) rates << rs.text(r, "gl_djh") + "=" + QString::number(rs.num(r, "lrl"), 'f', 2);
    // The rate is profit over amount in percent, and 0 when the amount is 0. Example:
    // XS24060410001 30/300 = 10, XT24060210001 -20/-100 = 20, XS24060510001 amount 0 gives 0.00.
    EXPECT_EQ(rates.join(' '), QStringLiteral("XS24060510001=0.00 XS24060410001=10.00 XS24060310001=50.00 "
                                              "XT24060210001=20.00 XS24060110001=20.00"));
    b = salesMarginSummarySql(q);
    rs = openSelect(b.sql, b.params);
    rates.clear();
    for (int r = 0; r < rs.rowCount(); ++r)
        rates << rs.text(r, "g_sn") + "=" + rs.text(r, "zje") + "/" + rs.text(r, "zlr") + "/" +
                     QString::number(rs.num(r, "lrl"), 'f', 2);
    // Sums per product: P2 (50+30)/(100+300) = 20. P1's sale and return cancel to 0/0, and P3's
    // amount of 0 gives 0 despite -10 profit.
    EXPECT_EQ(rates.join(' '), P3 + "=0/-10/0.00 " + P2 + "=400/80/20.00 " + P1 + "=0/0/0.00");
    window("btn_Menu4_Btn6", "F_Xsmltj", [&](StatsForm *f) {
        // View row of record 1 is XS24060410001, rate 10.00. The rate column has no footer sum.
        EXPECT_EQ(f->cxGrid1->cellText(f->cxGrid1->viewRowOf(1), QStringLiteral("lrl")), QStringLiteral("10.00"));
        EXPECT_EQ(f->cxGrid1->footerText(QStringLiteral("lrl")), QString());
        ui::click(f, "rHzb");
        // The second summary line is P2 at 20, the same as the SQL above.
        EXPECT_EQ(shown(f->cxGrid2, {"g_sn", "lrl"}).split(u'\n').at(1), P2 + " 20");
    });
}

// Rights per window: the price columns of both views, 打印, and the export's columns.
TEST_F(MovementStatsTest, PriceRightsPerWindow)
{
    const struct {
        const char *entry, *name;
        bool jj, sj;
        QStringList shownCols, hiddenCols;
        bool print;
    } cases[] = {
        {"btn_Menu1_Btn3", "F_Rktj", false, true, {"gl_sl"}, {"gl_dj", "gl_zje"}, false},
        {"btn_Menu2_Btn6", "F_Cktj", true, false, {"gl_sl"}, {"gl_dj", "gl_zje"}, false},
        {"btn_Menu4_Btn4", "F_Fhdzd", true, true, {"gl_dj", "gl_zje", "gl_taxje"}, {"gl_dzl"}, true},
        {"btn_Menu4_Btn3", "F_Shdzd", false, true, {"gl_sl"}, {"gl_dj", "gl_zje", "gl_taxje", "gl_dzl"}, false},
        {"btn_Menu4_Btn5", "F_Fhcb", false, true, {"gl_dj", "gl_zje"}, {"gl_cbj", "zje"}, false},
        {"btn_Menu4_Btn6", "F_Xsmltj", false, true, {"gl_dj", "gl_zje", "lrl"}, {"gl_cbj", "glcbj", "xslr"}, false},
        {"btn_Menu4_Btn6", "F_Xsmltj", true, false, {"gl_cbj", "glcbj", "lrl"}, {"gl_dj", "gl_zje", "xslr"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.jj ? " jj" : "") + (c.sj ? " sj" : ""));
        // The lambda captures c by reference; it stays valid because window runs within the same
        // loop iteration. The flags are set after sign-in and before the window opens.
        afterSignIn = [&c] {
            showJj = c.jj;
            showSj = c.sj;
            csJhzk = QStringLiteral("0");
            csHs = QStringLiteral("1");
        };
        window(c.entry, c.name, [&](StatsForm *f) {
            for (const QString &col : c.shownCols) EXPECT_TRUE(f->cxGrid1->column(col)->visible) << qPrintable(col);
            for (const QString &col : c.hiddenCols) EXPECT_FALSE(f->cxGrid1->column(col)->visible) << qPrintable(col);
            // In this table print is enabled only for 发货对帐单, and only with both rights set.
            EXPECT_EQ(f->btn_Prin->isEnabled(), c.print);
            const QStringList exported = f->cxGrid1->visibleFields();
            // Export takes the visible fields, so any column hidden by rights never reaches the
            // file.
            for (const QString &col : c.hiddenCols) EXPECT_FALSE(exported.contains(col)) << qPrintable(col);
            if (f->cxGrid2) {
                // The summaries follow the same rights; 毛利率 always shows.
                const bool margin = f->facts.summary == StatsSummary::SalesMargin;
                const char *cost = margin ? "glzcb" : "zje";
                // For 销售毛利 the cost column follows jj alone; for the other summaries zje needs
                // both jj and sj.
                EXPECT_EQ(f->cxGrid2->column(QLatin1String(cost))->visible, margin ? c.jj : c.jj && c.sj);
                if (margin) {
                    EXPECT_EQ(f->cxGrid2->column(QStringLiteral("zje"))->visible, c.sj);
                    EXPECT_EQ(f->cxGrid2->column(QStringLiteral("zlr"))->visible, c.jj && c.sj);
                    EXPECT_TRUE(f->cxGrid2->column(QStringLiteral("lrl"))->visible);
                }
            }
        });
    }
}

// Preview through the registry from the document rows, only for the window's
// prefixes; a missing template is named and nothing previews; the filters stay.
TEST_F(MovementStatsTest, PreviewKeepsTheFilters)
{
    RecordingReportOutput out;
    window("btn_Menu1_Btn3", "F_Rktj", [&](StatsForm *f) {
        // Partner, start date and class are set first, so that the checks after the previews can
        // show none of them was reset.
        choose(f, SUP);
        f->period.from->setDate(QDate(2024, 6, 2));
        chooseClass(f, QStringLiteral("血压类"));
        ASSERT_TRUE(f->Q_Rktj.locate(QStringLiteral("gl_djh"), QStringLiteral("CJ24060210001")));
        // The box naming the missing cgjh.fr3 is expected before the click, and nothing is
        // previewed.
        boxes.expect(QStringLiteral("cgjh.fr3"));
        ui::click(f, "btn_ChaKan");
        EXPECT_TRUE(out.previewed.isEmpty());
        copyTemplates({"cgjh.fr3"});
        ui::click(f, "btn_ChaKan");
        ASSERT_EQ(out.previewed.size(), 1);
        EXPECT_TRUE(out.previewed[0].text().contains(QStringLiteral("CJ24060210001")));
        EXPECT_EQ(f->period.from->date(), QDate(2024, 6, 2));
        EXPECT_EQ(f->tGhsName->chosen.sn, SUP);
        EXPECT_EQ(f->tsplb->chosen.sn, QStringLiteral("100101"));
        // The list printout without its template: named, nothing previews.
        boxes.expect(QStringLiteral("rktjb.fr3"));
        ui::click(f, "btn_Prin");
        EXPECT_EQ(out.previewed.size(), 1);
        // An empty grid: copy, export, preview and print do nothing.
        choose(f, DEPT);
        EXPECT_EQ(f->cxGrid1->rowCount(), 0);
        // Preset text lets the test see that the copy with no row leaves the clipboard untouched.
        QApplication::clipboard()->setText(QStringLiteral("x"));
        f->btnCopyClick();
        ui::click(f, "btn_Export");
        ui::click(f, "btn_ChaKan");
        ui::click(f, "btn_Prin");
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("x"));
        EXPECT_EQ(out.previewed.size(), 1);
    });
}

// Without purchase prices the receipt previews through its price-free template.
TEST_F(MovementStatsTest, PreviewWithoutPricesTakesThePriceFreeTemplate)
{
    copyTemplates({"cgjh2.fr3"});
    RecordingReportOutput out;
    afterSignIn = [] {
        showJj = false;
        // cgjhFr3 is set in the same hook that clears showJj, and the check inside the window
        // shows the value is kept.
        cgjhFr3 = QStringLiteral("cgjh2.fr3"); // as the sign-in picks it for such an operator
    };
    window("btn_Menu4_Btn3", "F_Shdzd", [&](StatsForm *f) {
        // Without showJj printing is off, yet a double click still previews the receipt through
        // cgjh2.fr3.
        EXPECT_FALSE(f->btn_Prin->isEnabled());
        EXPECT_EQ(cgjhFr3, QStringLiteral("cgjh2.fr3"));
        ASSERT_TRUE(f->Q_Rktj.locate(QStringLiteral("gl_djh"), QStringLiteral("CJ24060210001")));
        emit f->cxGrid1->rowDoubleClicked(f->Q_Rktj.currentRow());
        ASSERT_EQ(out.previewed.size(), 1);
        EXPECT_TRUE(out.previewed[0].text().contains(QStringLiteral("CJ24060210001")));
    });
}

// A warehouse-bound operator sees only his warehouses; the first is chosen.
TEST_F(MovementStatsTest, BoundOperatorSeesHisWarehouses)
{
    // One sale is moved to warehouse 100002 so that a bound operator's list can be told apart from
    // the full one.
    execSql("update jxc_goodslist set ck_sn='100002',ck_name='二号仓库' where gl_djh='XS24061110001'");
    // ck_asn lists 100009 for this warehouse, the same value given to adminSn below.
    execSql("update jxc_ckxx set ck_asn='100009,' where ck_sn='100002'");
    // The globals are set after signIn, so they hold for the forms opened next.
    signIn(QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"));
    csCgyh = QStringLiteral("1");
    roleSn = QStringLiteral("100002");
    adminSn = QStringLiteral("100009");
    // The dialog handler is registered before openForm because the form runs modally inside it.
    // grab renders the form once before Escape closes it.
    const auto open = [&](const char *form, const char *name, const std::function<void(StatsForm *)> &steps) {
        dialogs.expect(QLatin1String(name), [&](QDialog *d) {
            steps(static_cast<StatsForm *>(d));
            d->grab();
            ui::key(d, Qt::Key_Escape);
        });
        openForm(QLatin1String(form));
    };
    open("TF_Xsmltj", "F_Xsmltj", [&](StatsForm *f) {
        // Only one warehouse is offered and it is chosen, so both windows list just the moved
        // sale.
        EXPECT_EQ(f->comCk->count(), 1);
        EXPECT_EQ(f->comCk->currentText(), QStringLiteral("二号仓库"));
        EXPECT_EQ(numbers(f), QStringLiteral("XS24061110001"));
    });
    open("TF_Cktj", "F_Cktj", [&](StatsForm *f) { EXPECT_EQ(numbers(f), QStringLiteral("XS24061110001")); });
}

} // namespace
