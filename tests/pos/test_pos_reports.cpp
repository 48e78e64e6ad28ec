// The till's reports from the main window's POS popup on a small book.
#include "books/login_state.h"
#include "books/rights.h"
#include "pos/tf_posxs_crk.h"
#include "pos/tf_posxs_hy.h"
#include "pos/tf_posxs_lsz.h"
#include "pos/tf_posxs_ph.h"
#include "ui/query_form/query_chart.h"
#include "pos/tf_posxs_tc.h"
#include "pos/tf_posxs_tj.h"
#include "tests/support/report_support.h"
#include "shell/tf_main_form.h"
#include "tests/support/main_window.h"
#include "tests/support/posting_fixture.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"

#include <QComboBox>
#include <QDir>
#include <QAction>
#include <QDateEdit>
#include <QFile>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>
#include <QLabel>
#include <QTabWidget>

namespace {

// The user number of the salesman 李四, inserted in the fixture below.
const QString LI = QStringLiteral("100003");

// Adds to the posting fixture a commissioned salesman and two till ledger rows, and deletes the
// POS report windows the main window leaves in global pointers.
class PosReportsTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // 李四: 10 % of the profit above 2 a unit.
        execSql("insert into jxc_user (u_sn,u_name,u_jm,u_xs,u_jy,u_tcfs,u_tc,u_zdlr) values (?,'李四','LS',1,0,1,10,2)", {LI});
        // A till sale of two at 12 less 10 % over a cost of 9 (1.80 a unit
        // at the discounted price: below his minimum), and the bill's
        // discount of 5 on the pseudo-product.
        till(P1, 2, 12, 0.9, 9, 3.6);
        // The pseudo-product 00000000 carries the bill's discount as one unit at -5, so its amount
        // and its profit are both -5.
        till(QStringLiteral("00000000"), 1, -5, 1, 0, -5);
    }
    void TearDown() override
    {
        // Each global form pointer is deleted and cleared, so no pointer to a deleted window
        // survives into the next test.
        delete F_Posxs_Tc;
        F_Posxs_Tc = nullptr;
        delete F_Posxs_Lsz;
        F_Posxs_Lsz = nullptr;
        delete F_Posxs_Tj;
        F_Posxs_Tj = nullptr;
        delete F_Posxs_Crk;
        F_Posxs_Crk = nullptr;
        delete F_Posxs_Hy;
        F_Posxs_Hy = nullptr;
        delete F_Posxs_Ph;
        F_Posxs_Ph = nullptr;
        PostingTest::TearDown();
    }
    void till(const QString &g, double sl, double dj, double dzl, double cbj, double lr)
    {
        // The row is marked '99' in gl_fdmc; gl_zje and gl_je both get sl × dj × dzl and gl_zcb
        // gets sl × cbj (21.6 and 18 for the first row).
        execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,u_name,ck_sn,ghs_sn,gl_sl,gl_dj,gl_dzl,gl_cbj,"
                "gl_zje,gl_je,gl_lr,gl_zcb,gl_fdmc) values ('xs','XS24060910001','2024-06-09 10:00:00',?,"
                "(select g_name from jxc_goods where g_sn=?),'李四','100001','100001',?,?,?,?,?,?,?,?,'99')",
                {g, g, sl, dj, dzl, cbj, sl * dj * dzl, sl * dj * dzl, lr, sl * cbj});
    }
    // Report templates from the program's own set.
    void copyTemplates(const QStringList &names)
    {
        QDir().mkpath(dir() + "report");
        for (const QString &n : names)
            ASSERT_TRUE(QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/") + n, dir() + "report/" + n)) << qPrintable(n);
    }
    // The till reports right is the character at index 21 of role 100001's xsgl string; this flips
    // it without touching the others.
    void setPosRight(bool on)
    {
        QString rights = text("select xsgl from jxc_role where r_sn='100001'");
        rights[21] = on ? QLatin1Char('1') : QLatin1Char('0');
        execSql("update jxc_role set xsgl=? where r_sn='100001'", {rights});
    }
};

TEST_F(PosReportsTest, CommissionCountsTheDiscountOnceAndExportsEvenWhenEmpty)
{
    TF_MainForm main;
    signInToMain(main, dialogs);
    dialogs.expect("F_Posxs_Tc", [&](QDialog *d) {
        auto *f = static_cast<TF_Posxs_Tc *>(d);
        // With no salesman chosen, the window starts on every salesman.
        EXPECT_EQ(f->comUser1->currentText(), QStringLiteral("所有员工"));
        // Only the discount counts: -5 at 10 %.
        ASSERT_EQ(f->Q_Xstj5.recordCount(), 1);
        EXPECT_EQ(f->Q_Xstj5.text(QStringLiteral("hz_flag")), QStringLiteral("2001"));
        EXPECT_DOUBLE_EQ(f->Q_Xstj5.num(QStringLiteral("hz_rkzje")), -5);
        // The commission is 10 % of -5, that is -0.5.
        EXPECT_DOUBLE_EQ(f->Q_Xstj5.num(QStringLiteral("hz_ckzje")), -0.5);
        EXPECT_EQ(f->cxGrid4View->cellText(0, QStringLiteral("hz_glkczje")), QStringLiteral("10.0000"));
        // This kind of commission hides the quantity column.
        EXPECT_FALSE(f->cxGrid4View->column(QStringLiteral("hz_rksl"))->visible);
        // Another kind: nothing, and the empty grid still exports.
        ui::select(d, "comTcfs", QStringLiteral("商品按件数提成"));
        ui::key(d, Qt::Key_F2);
        EXPECT_EQ(f->Q_Xstj5.recordCount(), 0);
        const QString file = dir() + "tc.xlsx";
        // The file dialog is answered with this path, so the export writes tc.xlsx into the test
        // directory.
        dialogs.expectFile(file);
        ui::click(d, "btn_Export2");
        EXPECT_TRUE(QFile::exists(file));
        d->grab();
        ui::key(d, Qt::Key_Escape);
    });
    main.entryClick("act_Pos_Tc");
    // Nothing pending shows that the dialog opened and its lambda ran.
    EXPECT_EQ(dialogs.pending(), 0);

    // Without the till's reports right: refused.
    setPosRight(false);
    // The rights are reloaded after the change, so the next entry click sees the cleared right and
    // shows the refusal.
    rightsChanged();
    boxes.expect(QStringLiteral("您没有权限进行POS销售提成！"));
    main.entryClick("act_Pos_Tc");
}

// Till bills written as the checkout stores them: cashiers "A" and "AB", a
// bill of a salesman since deleted, a return, a held bill and a bill in the
// last minute of the month.
class PosBillsTest : public PosReportsTest {
protected:
    void SetUp() override
    {
        PosReportsTest::SetUp();
        // "AB" begins with "A", so a filter that matched cashiers by prefix would let AB's bills
        // into A's lists.
        for (const char *a : {"A", "AB"})
            execSql("insert into jxc_admin (a_sn,a_name,r_sn,a_jyt,a_jy) values (?,?,'100002',0,0)",
                    {QLatin1String(a) == QLatin1String("A") ? QStringLiteral("100011") : QStringLiteral("100012"), QLatin1String(a)});
        bill("XS24061010001", "2024-06-10 10:00:00", "A", STAFF, "", 20, {{P1, 2, 10, ""}});
        // Salesman 100099 is not among the users, standing for a deleted salesman; the P2 line at
        // price 0 is marked as a gift.
        bill("XS24061010002", "2024-06-10 11:00:00", "AB", "100099", "", 10, {{P1, 1, 10, ""}, {P2, 1, 0, "(赠品)"}});
        // A return is written with a negative quantity and a negative amount paid.
        bill("XT24061110001", "2024-06-11 10:00:00", "A", STAFF, "", -10, {{P1, -1, 10, ""}});
        // The held bill has the note 'gd' and nothing paid.
        bill("XS24061210001", "2024-06-12 10:00:00", "A", STAFF, "gd", 0, {{P1, 5, 10, ""}});
        // 30 seconds before midnight on 30 June, so a period that ends on that day must still
        // include it.
        bill("XS24063010001", "2024-06-30 23:59:30", "A", STAFF, "", 5, {{P2, 1, 5, ""}});
    }
    // Some fields of every row: '|' between fields, '\n' between rows.
    static QString fields(const ResultSet &rs, const QStringList &names)
    {
        QStringList rows;
        for (int r = 0; r < rs.rowCount(); ++r) {
            QStringList cells;
            for (const QString &n : names) cells << rs.text(r, n);
            rows << cells.join(u'|');
        }
        return rows.join(u'\n');
    }
    struct BillLine {
        QString g;
        double sl, dj;
        const char *zp;
    };
    void bill(const char *djh, const char *when, const char *cashier, const QString &salesman, const char *note, double paid,
              const std::vector<BillLine> &lines)
    {
        double total = 0;
        // pos_yfje is the sum of quantity × price over the lines; for XS24061010002 that is 1 × 10
        // + 1 × 0 = 10.
        for (const BillLine &l : lines) total += l.sl * l.dj;
        execSql("insert into jxc_posxsd (gl_djh,pos_xsrq,ck_sn,a_name,u_sn,pos_note,pos_yfje,pos_sfje,pos_xj,hy_sn) "
                "values (?,?,'100001',?,?,?,?,?,?,'')",
                {QLatin1String(djh), QLatin1String(when), QString::fromUtf8(cashier), salesman, QLatin1String(note), total, paid, paid});
        for (const BillLine &l : lines)
            execSql("insert into jxc_posxssp (gl_djh,g_sn,pos_dj,pos_sl,pos_zje,t_zp,a_name,pos_dzl) values (?,?,?,?,?,?,?,1)",
                    {QLatin1String(djh), l.g, l.dj, l.sl, l.sl * l.dj, QString::fromUtf8(l.zp), QString::fromUtf8(cashier)});
    }
};

TEST_F(PosBillsTest, JournalListsEveryBillAndMatchesTheCashierExactly)
{
    TF_MainForm main;
    signInToMain(main, dialogs);
    copyTemplates({"posxsd.fr3", "poslsz.fr3"});
    RecordingReportOutput out;
    dialogs.expect("F_Posxs_Lsz", [&](QDialog *d) {
        auto *f = static_cast<TF_Posxs_Lsz *>(d);
        // Every bill, newest first: the held one, the return negative, the
        // one of the deleted salesman, the one at 23:59:30.
        EXPECT_EQ(f->Q_Poslsz.recordCount(), 5);
        EXPECT_EQ(f->Q_Poslsz.text(QStringLiteral("gl_djh")), QStringLiteral("XS24063010001"));
        // The footer adds what was paid on all five bills: 20 + 10 - 10 + 0 + 5 = 25.
        EXPECT_DOUBLE_EQ(f->cxGrid1View->footerValue(QStringLiteral("pos_sfje")), 25);
        ui::select(d, "comAdmin", QStringLiteral("A"));
        ui::key(d, Qt::Key_F2);
        // A's four bills include the held bill and the return.
        EXPECT_EQ(f->Q_Poslsz.recordCount(), 4); // not AB's
        ui::click(d, "btn_ChaKan");
        ASSERT_EQ(out.previewed.size(), 1);
        // Printing goes through the same recorded preview, so the count grows to two.
        ui::click(d, "btn_Prin");
        EXPECT_EQ(out.previewed.size(), 2);
        // The lines: a gift found by its mark.
        f->tabs()->setCurrentIndex(1);
        // The six lines are 1 + 2 + 1 + 1 + 1 over the five bills, the held bill's line included.
        EXPECT_EQ(f->Q_Poslsz2.recordCount(), 6);
        ui::setText(d, "tkey", QStringLiteral("赠品"));
        ui::key(d, Qt::Key_F2);
        ASSERT_EQ(f->Q_Poslsz2.recordCount(), 1);
        // The gift shows its mark appended to the product name.
        EXPECT_EQ(f->Q_Poslsz2.text(QStringLiteral("g_name")), QStringLiteral("体温计(赠品)"));
        d->grab();
        ui::key(d, Qt::Key_Escape);
    });
    main.entryClick("act_Pos_Lsz");
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(PosBillsTest, ProductStatisticsLeaveHeldBillsOutAndOpenTheDetail)
{
    TF_MainForm main;
    signInToMain(main, dialogs);
    dialogs.expect("F_Posxs_Tj", [&](QDialog *d) {
        auto *f = static_cast<TF_Posxs_Tj *>(d);
        // P1: 2 + 1 - 1 (the held 5 are no sale); P2: the gift and one at 5.
        EXPECT_EQ(rowsText(f->Q_Postj.result()), P1 + "|血压计|2|20\n" + P2 + "|体温计|2|5");
        dialogs.expect("F_Posxs_Tjmx", [](QDialog *m) {
            auto *mx = static_cast<TF_Posxs_Tjmx *>(m);
            EXPECT_EQ(mx->lName->text(), QStringLiteral("血压计"));
            // P1's three lines outside the held bill are on XS24061010001, XS24061010002 and the
            // return; A's are the first and the return.
            EXPECT_EQ(mx->Q_Postjmx.recordCount(), 3);
            ui::select(m, "comAdmin", QStringLiteral("A"));
            EXPECT_EQ(mx->Q_Postjmx.recordCount(), 2); // exactly A: not AB's
            m->grab();
            ui::key(m, Qt::Key_Escape);
        });
        ui::click(d, "btn_Ckmx");
        d->grab();
        ui::key(d, Qt::Key_Escape);
    });
    main.entryClick("act_Pos_Tj");
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(PosBillsTest, CashRecordsListedByCashierAndAddedFromTheBackOffice)
{
    // A cash-in of 100 by A in the morning and a cash-out of 30 by AB in the evening.
    execSql("insert into jxc_crk (gl_djh,crk_rq,crk_je,crk_flag,crk_note,a_name) values "
            "('RK24061010001','2024-06-10 09:00:00',100,'r','','A'),('CK24061010001','2024-06-10 18:00:00',30,'c','','AB')");
    TF_MainForm main;
    signInToMain(main, dialogs);
    dialogs.expect("F_Posxs_Crk", [&](QDialog *d) {
        auto *f = static_cast<TF_Posxs_Crk *>(d);
        // Newest first; the amount goes into the in or out column according to crk_flag.
        EXPECT_EQ(rowsText(f->Q_Poscrk.result()), "2|CK24061010001|2024-06-10 18:00:00|0|30|POS 出款|AB|\n"
                                                   "1|RK24061010001|2024-06-10 09:00:00|100|0|POS 入款|A|");
        ui::select(d, "comAdmin", QStringLiteral("A"));
        ui::key(d, Qt::Key_F2);
        EXPECT_EQ(f->Q_Poscrk.recordCount(), 1); // not AB's
        // 0 and below are refused; then 50 for A.
        dialogs.expect("F_Posxs_Crk_Add", [&](QDialog *a) {
            // The new number is built from the window's date, 2024-06-30 in this fixture.
            EXPECT_TRUE(ui::text(a, "gldjh").startsWith(QStringLiteral("RK240630")));
            boxes.expect(QStringLiteral("金额不能为0，请重新输入！"));
            // F5 with the amount still empty is refused as zero.
            ui::key(a, Qt::Key_F5);
            ui::setText(a, "tje", QStringLiteral("-5"));
            boxes.expect(QStringLiteral("金额必须大于0，请重新输入！"));
            ui::key(a, Qt::Key_F5);
            ui::setText(a, "tje", QStringLiteral("50"));
            ui::select(a, "comAdmin", QStringLiteral("A"));
            // Answering No keeps the dialog open with nothing saved; the Yes that follows saves
            // and closes it.
            boxes.expect(QStringLiteral("您确认生成入款单吗"), Msg::Answer::No);
            ui::key(a, Qt::Key_F5);
            EXPECT_TRUE(a->isVisible());
            boxes.expect(QStringLiteral("您确认生成入款单吗"), Msg::Answer::Yes);
            ui::key(a, Qt::Key_F5);
        });
        ui::click(d, "btn_Rk");
        // The list is filtered to A, so A's earlier record and the new one make two.
        EXPECT_EQ(f->Q_Poscrk.recordCount(), 2);
        EXPECT_EQ(f->Q_Poscrk.text(QStringLiteral("a_name")), QStringLiteral("A"));
        EXPECT_DOUBLE_EQ(f->Q_Poscrk.num(QStringLiteral("rkje")), 50);
        // Stamped with the time: the next handover of A counts it.
        EXPECT_EQ(f->Q_Poscrk.text(QStringLiteral("crk_rq")).size(), 19);
        d->grab();
        ui::key(d, Qt::Key_Escape);
    });
    main.entryClick("act_Pos_Crk");
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(PosBillsTest, MemberConsumptionOfExistingMembersWithoutHeldBills)
{
    execSql("insert into jxc_hyfl (hl_sn,hl_name) values ('900001','金卡')");
    execSql("insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_jm,hy_mobile,hl_sn) values ('100002','800001','王会员','WHY','13900000001','900001')");
    // The three bills given to the member include the held one, which must not show.
    execSql("update jxc_posxsd set hy_sn='100002' where gl_djh in ('XS24061010001','XT24061110001','XS24061210001')");
    // The sale's posted row, and one of amount 0.
    execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,gl_sl,gl_dj,gl_zje,gl_lr,ck_sn) values "
            "('xs','XS24061010001','2024-06-10 10:00:00',?,'血压计',2,10,20,5,'100001'),"
            "('xs','XS24061010001','2024-06-10 10:00:00',?,'体温计(赠品)',1,0,0,-3,'100001')",
            {P1, P2});
    TF_MainForm main;
    signInToMain(main, dialogs);
    dialogs.expect("F_Posxs_Hy", [&](QDialog *d) {
        auto *f = static_cast<TF_Posxs_Hy *>(d);
        // The sale and the return; the held bill is no sale.
        EXPECT_EQ(fields(f->Q_Hyxftj.result(), {"gl_djh", "dlx", "hl_name"}),
                  "XT24061110001|销售退货单|金卡\nXS24061010001|商品销售单|金卡");
        EXPECT_EQ(f->lMsg->text(), QStringLiteral("XT24061110001  销售退货单"));
        // Sales only, kept over a reopening.
        f->setKind(QStringLiteral("XS"));
        EXPECT_EQ(f->Q_Hyxftj.recordCount(), 1);
        f->tabs()->setCurrentIndex(1);
        EXPECT_EQ(fields(f->Q_Hyxftj2.result(), {"g_sn", "lrl"}), P1 + "|25\n" + P2 + "|0");
        d->grab();
        ui::key(d, Qt::Key_Escape);
    });
    main.entryClick("act_Pos_Hy");
    dialogs.expect("F_Posxs_Hy", [&](QDialog *d) {
        EXPECT_EQ(static_cast<TF_Posxs_Hy *>(d)->Q_Hyxftj.recordCount(), 1);
        ui::key(d, Qt::Key_Escape);
    });
    main.entryClick("act_Pos_Hy");
    EXPECT_EQ(dialogs.pending(), 0);
}

// The till's ledger rows (marked "99"): P1 sold five times by A and once
// returned, P2 once by AB; a wholesale sale of P1 that never counts.
class PosRankingTest : public PosBillsTest {
protected:
    void SetUp() override
    {
        PosBillsTest::SetUp();
        // Removes the two commission rows the base fixture wrote, so only the rows below count.
        execSql("delete from jxc_goodslist"); // the commission's till rows
        // Every product is put in class 1000.
        execSql("update jxc_goods set gc_sn='1000'");
        // Five sales of P1 and one return net to 4 units, 40 in amount and 16 in profit.
        for (int i = 0; i < 5; ++i) row("xs", "A", P1, 1, 10, 4, QStringLiteral("99"));
        row("xt", "A", P1, -1, -10, -4, QStringLiteral("99"));
        row("xs", "AB", P2, 2, 10, 1, QStringLiteral("99"));
        // The wholesale row has no '99' mark, so its 100 units must not reach any ranking.
        row("xs", "admin", P1, 100, 1000, 400, QString());
    }
    void row(const char *flag, const char *cashier, const QString &g, double sl, double zje, double lr, const QString &fdmc)
    {
        execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,a_name,ck_sn,gl_sl,gl_zje,gl_lr,gl_fdmc) values "
                "(?,'XS24061510001','2024-06-15 10:00:00',?,(select g_name from jxc_goods where g_sn=?),?,'100001',?,?,?,?)",
                {QLatin1String(flag), g, g, QLatin1String(cashier), sl, zje, lr, fdmc});
    }
};

TEST_F(PosRankingTest, RankingNetsReturnsLeavesWholesaleOutAndDrawsItsCharts)
{
    copyTemplates({"posxsph1.fr3"});
    RecordingReportOutput out;
    TF_MainForm main;
    signInToMain(main, dialogs);
    // P2 sold once more below its cost, and it has no class.
    row("xs", "AB", P2, 1, 5, -6, QStringLiteral("99"));
    execSql("update jxc_goods set gc_sn='' where g_sn=?", {P2});
    dialogs.expect("F_Posxs_Ph", [&](QDialog *d) {
        auto *f = static_cast<TF_Posxs_Ph *>(d);
        EXPECT_EQ(fields(f->ph[0].rows.result(), {"g_sn", "sl", "zje", "lr", "lrl"}),
                  P1 + "|4|40|16|40\n" + P2 + "|3|15|-5|-33.33");
        // The chart: a bar per row, then a pie with its legend.
        f->ph[0].view->setCurrentIndex(1);
        EXPECT_EQ(f->ph[0].chart->pointCount(), 2);
        EXPECT_EQ(f->ph[0].chart->axisTitle(), QStringLiteral("总销售额"));
        EXPECT_TRUE(f->ph[0].chart->legendRect().isEmpty());
        ui::click(d, "rPie1");
        EXPECT_FALSE(f->ph[0].chart->legendRect().isEmpty());
        // The total sales are 40 + 15 = 55, so P1's slice sweeps 360 × 40 / 55 degrees.
        EXPECT_NEAR(f->ph[0].chart->pieSweeps().value(0), 360.0 * 40 / 55, 1e-9);
        // A loss has no slice: the margin's pie is all P1's.
        f->ph[0].content->setCurrentIndex(2);
        // The values keep the loss of -5 while its slice gets 0 degrees.
        EXPECT_EQ(f->ph[0].chart->values(), (QVector<double>{16, -5}));
        EXPECT_EQ(f->ph[0].chart->pieSweeps(), (QVector<double>{360, 0}));
        d->grab();
        ui::click(d, "btn_Prin1");
        EXPECT_EQ(out.previewed.size(), 1);
        // The cashiers, best margin first; exactly A.
        f->tabs()->setCurrentIndex(1);
        // A's margin of 40 % ranks above AB's -33.33 %.
        EXPECT_EQ(fields(f->ph[1].rows.result(), {"a_name", "lrl"}), "A|40\nAB|-33.33");
        ui::select(d, "comAdmin", QStringLiteral("A"));
        ui::key(d, Qt::Key_F2);
        EXPECT_EQ(f->ph[1].rows.recordCount(), 1);
        // The classes.
        f->tabs()->setCurrentIndex(2);
        // The products without a class under "未分类".
        EXPECT_EQ(fields(f->ph[2].rows.result(), {"gc_sn", "gcname", "sl"}),
                  QStringLiteral("1000|%1|4\n|未分类|3").arg(queryScalar("select gc_name from jxc_goodsclass where gc_sn='1000'")));
        // 最近一月 ends yesterday on this window.
        for (QAction *a : f->ph[2].period.presets->menu()->actions())
            if (a->text() == QStringLiteral("最近一月(&X)")) a->trigger();
        // The window's date here is 2024-06-30, so the preset's end falls on 2024-06-29.
        EXPECT_EQ(f->ph[2].period.to->date(), QDate(2024, 6, 29));
        d->grab();
        ui::key(d, Qt::Key_Escape);
    });
    main.entryClick("act_Pos_Ph");
    EXPECT_EQ(dialogs.pending(), 0);
}

} // namespace
