// Today's reminders: the four pages' queries, their counts and restrictions,
// the customer picker, export and print.
#include "base/clock.h"
#include "shell/reminders.h"
#include "shell/tf_sjtx.h"
#include "ui/data_grid.h"
#include "ui/keyed_combo.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/report_support.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {
// Each test signs in as the administrator with a fixed clock, so the day windows the reminder
// queries compute from "now" give the same rows on every run.
class RemindersTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        adminName = "admin";
        adminSn = "100001";
        roleSn = "100001";
        rightsChanged();
        setFixedNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    }
    // Inserts a goods row with stock in g_kc, the minimum in g_zdkc and the disabled flag in g_jy;
    // the other descriptive columns are left empty and the unit is fixed.
    void addGoods(const QString &sn, const QString &name, double stock, double minimum, int disabled = 0)
    {
        execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,color_name,g_kc,g_zdkc,g_jy) values (?,?,'','个','','',?,?,?)",
                {sn, name, stock, minimum, disabled});
    }
    // Inserts one batch into jxc_tkc, in warehouse 100001 unless another is given; only batch
    // number, expiry date and quantity vary.
    void addBatch(const QString &sn, const QString &ph, const QString &yxq, double qty, const QString &ck = "100001")
    {
        execSql("insert into jxc_tkc (g_sn,ck_sn,t_sl,t_ph,t_yxq,t_scrq,t_mjph,t_jhrq) values (?,?,?,?,?,'','','')",
                {sn, ck, qty, ph, yxq});
    }
    QStringList column(Dataset &ds, const QString &field)
    {
        QStringList out;
        for (int r = 0; r < ds.rowCount(); ++r) out << ds.textAt(r, field);
        return out;
    }
    // Runs a reminder query with its bound parameters and returns one field per row in result
    // order, so each comparison below checks both which rows are chosen and their order.
    QStringList rows(const ReminderQuery &q, const QString &field)
    {
        const ResultSet rs = openSelect(q.sql, q.params);
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r) out << rs.text(r, field);
        return out;
    }
};
} // namespace

TEST_F(RemindersTest, StockBelowMinimum)
{
    addGoods("P1", "负库存", -2, 0);
    addGoods("P2", "等于最低", 5, 5);
    addGoods("P3", "低于最低", 1, 10);
    addGoods("P4", "停用", 0, 10, 1);
    // The row keyed 00000000 gets a negative stock here, yet it is in neither expected list below.
    execSql("update jxc_goods set g_kc=-5, g_zdkc=0, g_jy=0 where g_sn='00000000'");
    // With all warehouses ("-1") and no key, P1 (below a zero minimum) and P3 (1 under 10) are
    // listed; P2, exactly at its minimum, and the disabled P4 are not.
    EXPECT_EQ(rows(stockAlarmQuery("-1", ""), "g_sn"), (QStringList{"P1", "P3"}));
    // The key built from the padded text matches only P3's name.
    EXPECT_EQ(rows(stockAlarmQuery("-1", reminderKey(" 低于 ")), "g_sn"), QStringList{"P3"});
    // one warehouse: its own stock rows
    execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl) values ('P2','100001',1,1),('P3','100001',20,20)");
    // For one warehouse the stock comes from jxc_kcsp: P2 holds 1 against a minimum of 5, P3 holds
    // 20 against 10, and goods with no row there are not listed.
    EXPECT_EQ(rows(stockAlarmQuery("100001", ""), "g_sn"), QStringList{"P2"});
}

TEST_F(RemindersTest, ExpiryListsFullDatesUpToTheDayAndBareMonthsUpToItsMonth)
{
    addGoods("P1", "注射器", 100, 0);
    struct Case {
        const char *ph, *yxq;
        double qty;
        bool listed;
    } cases[] = {
        {"A", "2026-03-20", 5, true},  {"B", "2026-04-30", 5, true},  {"C", "2026-05", 5, true},
        {"D", "2026-05-05", 5, true},  // before the horizon (9 May) in its month: warned now
        {"E", "2026-05-15", 5, false}, {"F", "2026-06", 5, false},    {"G", "2026-02-01", 5, true},
        {"H", "2026-04-01", 0, false}, {"", "2026-04-01", 5, false},  {"J", "0000-00", 5, false},
        {"K", "", 5, false},           {"L", "2026-05-09 00:00", 5, true},
    };
    QStringList expected;
    // Expected rows follow insertion order. With 60 days the horizon is the 9th of May: full dates
    // up to that day are listed (D, and L even with a time), bare months up to that month (C but
    // not F). The already expired G is listed. A zero quantity, an empty batch number, a zero
    // month or an empty date are not.
    for (const Case &c : cases) {
        addBatch("P1", c.ph, c.yxq, c.qty);
        if (c.listed) expected << QString::fromUtf8(c.ph);
    }
    EXPECT_EQ(rows(expiryQuery("-1", "", 60, QDate(2026, 3, 10)), "t_ph"), expected);
    // one day when the field is empty
    EXPECT_EQ(reminderDays(""), 1);
    // A one-day window leaves only the already expired batch G.
    EXPECT_EQ(rows(expiryQuery("-1", "", reminderDays(""), QDate(2026, 3, 10)), "t_ph"), QStringList{"G"});
    // Every batch was added to warehouse 100001, so warehouse 100002 finds none.
    EXPECT_TRUE(rows(expiryQuery("100002", "", 60, QDate(2026, 3, 10)), "t_ph").isEmpty());
}

TEST_F(RemindersTest, ReceivablesTakeEachCustomersLatestRow)
{
    execSql("insert into jxc_khxx (kh_sn,kh_name,kh_forbid,ck_sn,kt_sn) values ('K1','甲医院',0,'-1','1000'),"
            "('K2','乙诊所',0,'-1','1000'),('K3','停用客户',1,'-1','1000')");
    // Writes one customer ledger row whose running balance is k_ljje; the staff member defaults to
    // 100001.
    auto ledger = [](const char *kh, const char *rq, double balance, const char *staff = "100001") {
        execSql("insert into jxc_ysyfk (gl_djh,k_rq,k_type,k_ghskh,k_ljje,u_sn,k_yfje,k_sfje) values ('XS1',?,'kh',?,?,?,0,0)",
                {QString(rq), QString(kh), balance, QString(staff)});
    };
    ledger("K1", "2026-03-01 10:00", 500);
    ledger("K1", "2026-03-05 10:00", 300);
    ledger("K1", "2026-03-05 10:00", 200); // the same day: the higher id is the latest
    ledger("K2", "2026-03-07 10:00", 800);
    ledger("K2", "2026-03-08 10:00", 0);   // paid up: not listed although it owed before
    ledger("K3", "2026-03-08 10:00", 100); // disabled customer
    execSql("insert into jxc_khxx (kh_sn,kh_name,kh_forbid,ck_sn,kt_sn) values ('K4','丙药店',0,'-1','1000')");
    ledger("K4", "2026-03-09 10:00", 70, ""); // a row naming no staff member still owes
    // K1's latest of two rows with the same time is the later insert, 200. K2's latest balance is
    // 0 and the disabled K3 is skipped.
    EXPECT_EQ(rows(receivablesQuery(""), "k_ljje"), (QStringList{"200", "70"}));
    // Restricted to K2, nothing is listed because its latest balance is zero.
    EXPECT_EQ(rows(receivablesQuery("K2"), "k_ljje"), QStringList{});
}

TEST_F(RemindersTest, RestrictedOperatorsSeeWholeEntriesOfTheirWarehouses)
{
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_asn) values ('100002','分仓','1000021,'),('100003','三仓','100009, 100002,')");
    addOperator("100002", "op", "100002", "");
    adminSn = "100002";
    roleSn = "100002";
    // Switching both parameters on makes the warehouse lists apply to this operator.
    csCgyh = "1";
    csShtc = "1";
    QStringList names;
    for (const auto &w : reminderWarehouses()) names << w.first;
    // The operator's number must be a whole entry of ck_asn: the entry 1000021 does not match,
    // while the entry after the space in 三仓's list does.
    EXPECT_EQ(names, QStringList{"三仓"});
    execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid,ck_sn,ghs_yyzzh,ghs_yyrq) values "
            "('G1','甲','',0,'100002','Y1','2026-03-01'),('G2','乙','',0,'100003','Y2','2026-03-01'),"
            "('G3','丙','',0,'-1','Y3','2026-03-01')");
    // G1 belongs to a warehouse the operator is not listed on; G3's "-1" stands for every
    // warehouse, so it stays visible.
    EXPECT_EQ(rows(supplierLicenceQuery("", 30, QDate(2026, 3, 10)), "ghs_sn"), (QStringList{"G2", "G3"}));
    EXPECT_EQ(rows(supplierLicenceQuery(reminderKey("丙"), 30, QDate(2026, 3, 10)), "ghs_sn"), QStringList{"G3"});
}

TEST_F(RemindersTest, SupplierLicencesExpiringWithinTheDays)
{
    execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid,ghs_xkzh,ghs_xkrq,ghs_gsp,ghs_gsprq) values "
            "('G1','近期','',0,'X1','2026-04-09','',''),('G2','远期','',0,'X2','2026-04-10','',''),"
            "('G3','未填号','',0,'','2026-03-01','',''),('G4','停用','',1,'X4','2026-03-01','',''),"
            "('G5','GSP','',0,'','','S5','2026-03-15')");
    // Thirty days from the fixed day end exactly on G1's date, while G2 falls one day past. G3 has
    // no licence number and G4 is disabled. G5 qualifies through its GSP date.
    EXPECT_EQ(rows(supplierLicenceQuery("", 30, QDate(2026, 3, 10)), "ghs_sn"), (QStringList{"G1", "G5"}));
}

TEST_F(RemindersTest, TheWindowOpensOnTheStockPageAndRunsEachPage)
{
    addGoods("P1", "血压计", 1, 5);
    addBatch("P1", "B1", "2026-04-01", 1);
    execSql("insert into jxc_khxx (kh_sn,kh_name,kh_forbid,ck_sn,kt_sn) values ('K1','甲医院',0,'-1','1000')");
    execSql("insert into jxc_ysyfk (gl_djh,k_rq,k_type,k_ghskh,k_ljje,u_sn) values ('XS1','2026-03-01','kh','K1',50,'100001')");
    execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid,ghs_yyzzh,ghs_yyrq) values ('G1','甲','',0,'Y','2026-03-01')");
    RecordingReportOutput printed;
    QDir().mkpath(dir() + "report");
    // Printing reads the template from the report folder under the working directory, so it is
    // copied there first.
    QFile::copy(QStringLiteral(HV_TEST_DATA "/../../dist/report/sjtxkc.fr3"), dir() + "report/sjtxkc.fr3");
    // Both counts are filled when the window opens, before their pages are shown.
    inForm<TF_Sjtx>("F_Sjtx", [this, &printed](TF_Sjtx *f) {
        EXPECT_EQ(f->cxPage->currentWidget(), f->cxTab3);
        EXPECT_EQ(f->kctx->text(), "1 条");
        EXPECT_EQ(f->qktx->text(), "1 条"); // counted before its page is visited
        EXPECT_EQ(f->comCk->itemText(0), "所有仓库");
        EXPECT_EQ(f->tts->text(), "60");
        EXPECT_EQ(f->tts5->text(), "30");
        EXPECT_EQ(f->grid3->footerText("g_name"), "商品合计：1");
        // the search boxes drop what could break a statement as it is typed
        QTest::keyClicks(f->tkey, "P'1%");
        EXPECT_EQ(f->tkey->text(), "P1");
        ui::key(f, Qt::Key_F2);
        EXPECT_EQ(f->grid3->rowCount(), 1);
        f->grab();
        // print through our template, the warehouse and company as plain values
        companyName = "某'公司";
        ui::click(f, "btnPrin3");
        ASSERT_EQ(printed.previewed.size(), 1);
        EXPECT_TRUE(printed.variables[0].contains("comName=某'公司"));
        EXPECT_TRUE(printed.previewed[0].text().contains("血压计"));
        // export
        dialogs.expectFile(dir() + "kc.xlsx");
        ui::click(f, "btnExport3");
        EXPECT_TRUE(QFile::exists(dir() + "kc.xlsx"));

        f->cxPage->setCurrentWidget(f->cxTab4);
        EXPECT_EQ(f->grid4->rowCount(), 1);
        ui::setText(f, "tts", "");
        ui::key(f, Qt::Key_F2); // empty days: one day
        // With one day, batch B1, which expires weeks later, drops out.
        EXPECT_EQ(f->grid4->rowCount(), 0);

        f->cxPage->setCurrentWidget(f->cxTab1);
        EXPECT_EQ(f->grid1->rowCount(), 1);
        EXPECT_EQ(f->qktx->text(), "1 条");
        ui::click(f, "btnKh");
        EXPECT_TRUE(f->pnlKh->isVisible());
        ui::key(f, Qt::Key_Escape); // hides the picker only
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(f->pnlKh->isVisible());
        ui::click(f, "btnKh");
        // F5 in the picker takes the current customer into the name box and hides the picker.
        ui::key(f, Qt::Key_F5);
        EXPECT_FALSE(f->pnlKh->isVisible());
        EXPECT_FALSE(f->tKhName->text().isEmpty());

        f->cxPage->setCurrentWidget(f->cxTab5);
        execSql("delete from jxc_ghsxx");
        // Since the rows were deleted first, an empty grid shows that F2 ran the query again.
        ui::key(f, Qt::Key_F2); // F2 on this page runs the supplier query
        EXPECT_EQ(f->grid5->rowCount(), 0);
    });
}

TEST_F(RemindersTest, NoAlarmOpensOnTheStockPageWithNoneCounted)
{
    addOperator("100002", "op", "100002", "");
    // The role grants only stock right 11, not receivables right 3.
    addRole("100002", {{"kcgl", {11}}});
    adminName = "op";
    adminSn = "100002";
    roleSn = "100002";
    rightsChanged();
    inForm<TF_Sjtx>("F_Sjtx", [](TF_Sjtx *f) {
        EXPECT_EQ(f->cxPage->currentWidget(), f->cxTab3);
        EXPECT_EQ(f->kctx->text(), "0 条");
        // Without that right the receivables count stays blank instead of showing "0 条".
        EXPECT_EQ(f->qktx->text(), "");
        EXPECT_FALSE(f->cxPage->isTabVisible(f->cxPage->indexOf(f->cxTab1))); // without wlzk 3
        EXPECT_FALSE(f->qktx->isVisible()); // nor its count
        EXPECT_FALSE(f->lQktx->isVisible());
        f->grab();
    });
}
