/*
 * Checks the running balances of receivables, cash accounts and invoices, and the audit of
 * collections and payments, against a book set up by the posting fixture. The ysyfk helper writes
 * raw customer ledger rows with a zero running balance, so every balance asserted comes from the
 * recalculation or audit under test. balances() reads those rows back in the order the
 * recalculation walks them: date text, then id. Each audit test compares snapshots around a
 * refused, repeated or failing call to show the book did not change.
 */
#include "tests/support/posting_fixture.h"
#include "engine/balances.h"
#include "engine/collections.h"
#include "books/data_module.h"

class MoneyTest : public PostingTest {
protected:
    // Inserts a customer ledger row with k_ljje at 0, so only a recalculation gives it a balance.
    // yfje is the amount owed and sfje the amount paid, and the new row's id is returned.
    qint64 ysyfk(const QString &partner, const QString &rq, double yfje, double sfje, const QString &djh = "X")
    {
        execSql("insert into jxc_ysyfk (k_ghskh,k_type,k_rq,k_yfje,k_sfje,k_qcje,k_ljje,gl_djh) values (?,'kh',?,?,?,0,0,?)",
                {partner, rq, yfje, sfje, djh});
        return db().lastInsertId();
    }
    QStringList balances()
    {
        QStringList out;
        // Ordering by the date text puts a timed row such as '2024-03-05 14:20' after every plain
        // '2024-03-05' row; rows of one date then follow by id.
        const ResultSet rs = openSelect("select gl_djh,k_ljje from jxc_ysyfk where k_type='kh' order by k_rq,id");
        for (int r = 0; r < rs.rowCount(); ++r) out << rs.text(r, 0) + "=" + rs.text(r, 1);
        return out;
    }
};

TEST_F(MoneyTest, RunningBalancesFromAnyDate)
{
    // With no rows, the balance before a date, the current balance and a recalculation all give
    // zero.
    EXPECT_EQ(getYsyfkLjjeBefore(CUS, "kh", "0", "2024-12-31"), "0");
    EXPECT_EQ(getYsyfkLjje(CUS, "kh"), "0");
    recalcYsyfk(CUS, "kh", "2000-01-01");
    EXPECT_EQ(num("select kh_lwje from jxc_khxx where kh_sn=?", {CUS}), 0);

    ysyfk(CUS, "2024-03-05", 100, 0, "A");
    ysyfk(CUS, "2024-03-05", 50.005, 0, "B");
    ysyfk(CUS, "2024-03-06", 0, 30, "C");
    ysyfk(CUS, "2024-03-05 14:20", 0, 20, "SK"); // timed: after the plain date of the same day
    ysyfk(CUS, "2024-03-05", 10, 0, "N");        // new row of the day: last among that day's rows
    recalcYsyfk(CUS, "kh", "2024-03-05");
    // Each balance is the previous one plus yfje minus sfje: 100, then +50.005, +10 for N, −20 for
    // SK and −30 for C.
    EXPECT_EQ(balances(), QStringList({"A=100", "B=150.005", "N=160.005", "SK=140.005", "C=110.005"}));
    EXPECT_EQ(num("select kh_lwje from jxc_khxx where kh_sn=?", {CUS}), 110.005);
    // The stored balance keeps three decimals, while getYsyfkLjje returns it at two: 110.005
    // becomes 110.01.
    EXPECT_EQ(getYsyfkLjje(CUS, "kh"), "110.01");
    // The balance at 23:59 on the fifth includes SK at 14:20 and leaves out C of the sixth.
    EXPECT_EQ(getYsyfkLjjeBefore(CUS, "kh", "0", "2024-03-05 23:59"), "140.005");
    const QStringList once = balances();
    recalcYsyfk(CUS, "kh", "2024-03-06");
    recalcYsyfk(CUS, "kh", "1999-01-01");
    // Recalculating from a later or an earlier date leaves every balance as the first run set it.
    EXPECT_EQ(balances(), once);

    // Cash rows not audited and invoice rows not checked add nothing.
    execSql("insert into jxc_xjyh (xj_kmmc,xj_rq,xj_je,xj_chk,xj_ljje) values ('微信','2024-01-01',50,'1',0),"
            "('微信','2024-01-02',70,'0',99),('微信','2024-01-03',-20,'1',0)");
    recalcXjyh("微信", "2024-01-01");
    // The unaudited row keeps the 99 it was stored with, and the last row continues from 50: 50 −
    // 20 = 30.
    EXPECT_EQ(text("select group_concat(xj_ljje,',') from (select xj_ljje from jxc_xjyh where xj_kmmc='微信' and gl_djh is null order by xj_rq)"),
              "50,99,30");
    EXPECT_EQ(getXjyhLjje("微信"), "30");
    execSql("insert into jxc_fpdjb (fp_type,fp_ghskh,fp_rq,fp_yfje,fp_kpje,fp_qcje,fp_check,fp_ljje) values "
            "('kh',?,'2024-01-01',100,40,0,1,0),('kh',?,'2024-01-02',100,0,0,0,7),('kh',?,'2024-01-03',10,0,0,1,0)",
            {CUS, CUS, CUS});
    recalcFpdjb(CUS, "kh", "2000-01-01");
    // Checked rows add fp_yfje minus fp_kpje: 100 − 40 = 60, then 60 + 10 = 70. The unchecked row
    // keeps its 7.
    EXPECT_EQ(text("select group_concat(fp_ljje,',') from (select fp_ljje from jxc_fpdjb order by fp_rq)"), "60,7,70");
    EXPECT_EQ(getFpdjbLjjeBefore(CUS, "kh", "0", "2024-01-02"), "60");
}

TEST_F(MoneyTest, CollectionWithWriteOffPostsOnce)
{
    ysyfk(CUS, "2024-06-01", 300, 0, "XS24060110001");
    recalcYsyfk(CUS, "kh", "2024-06-01");
    // A later cash row: its balance moves with the back-dated collection.
    execSql("insert into jxc_xjyh (xj_kmmc,xj_rq,xj_je,xj_chk,xj_ljje,gl_djh) values (?,'2024-06-20',10,'1',10,'LATER')", {CASH});
    addRegistration("SK24061010001", CUS, "2024-06-10 14:20", 100, 0.5, CASH, "XS24060110001");
    ASSERT_TRUE(checkSk("SK24061010001"));

    // The balance is 300 owed, less 100 collected and 0.5 written off.
    EXPECT_EQ(num("select kh_lwje from jxc_khxx where kh_sn=?", {CUS}), 199.5);
    EXPECT_EQ(text("select k_sfje||'|'||k_yfje||'|'||gl_djh2||'|'||a_name from jxc_ysyfk where gl_djh='SK24061010001'"),
              "100|0|XS24060110001|clerk");
    // The write-off becomes its own receivable row with a YS number and a negative amount owed,
    // linked back to the collection through gl_djh2.
    EXPECT_EQ(text("select gl_djh||'|'||k_yfje||'|'||k_fkfs||'|'||k_djtxt||'|'||k_note from jxc_ysyfk "
                   "where gl_djh2='SK24061010001'"),
              "YS24061010001|-0.5|应收款|增加应收款(抹零)|收款单抹零登记：SK24061010001");
    EXPECT_EQ(text("select gl_flag||'|'||gl_djh||'|'||g_sn||'|'||gl_je||'|'||gl_lr||'|'||gl_sl||'|'||ck_sn||'|'||ghs_name "
                   "from jxc_goodslist where gl_djh2='SK24061010001'"),
              "xs|YS24061010001|00000000|-0.5|-0.5|0|100001|普通客户");
    EXPECT_EQ(text("select xj_je||'|'||xj_dlx||'|'||a_name from jxc_xjyh where gl_djh='SK24061010001'"), "100|收款单|clerk");
    // The later cash row's balance is recalculated: 10 + 100.
    EXPECT_EQ(num("select xj_ljje from jxc_xjyh where gl_djh='LATER'"), 110);
    EXPECT_EQ(text("select k_check||'|'||k_checker||'|'||k_chkrq from jxc_ysyfk_dj"), "1|admin|2024-06-30");
    EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1"), "审核收款，客户：普通客户，金额：100");

    const QString posted = snapshot();
    // A second check returns false, and the snapshot shows nothing moved.
    EXPECT_FALSE(checkSk("SK24061010001"));
    EXPECT_EQ(snapshot(), posted);
}

TEST_F(MoneyTest, PaymentPaysOutAndRefusesAGoneSupplier)
{
    addRegistration("FK24061010001", SUP, "2024-06-10 09:00", 50, -2);
    ASSERT_TRUE(checkFk("FK24061010001"));
    // Paying out books a negative cash row.
    EXPECT_EQ(num("select xj_je from jxc_xjyh where gl_djh='FK24061010001'"), -50);
    // A negative write-off raises the balance by its size.
    EXPECT_EQ(num("select ghs_lwje from jxc_ghsxx where ghs_sn=?", {SUP}), -48);
    EXPECT_EQ(text("select gl_flag||'|'||gl_lr||'|'||gl_je from jxc_goodslist where gl_djh2='FK24061010001'"), "cj|0|2");
    EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1"), "审核付款，供货商：普通供货商，金额：50");

    // A supplier number with no record makes the check throw, and the book stays as it was.
    addRegistration("FK24061010002", "999999", "2024-06-10 09:00", 50, 0);
    const QString before = snapshot();
    EXPECT_THROW(checkFk("FK24061010002"), std::runtime_error);
    EXPECT_EQ(snapshot(), before);
}

// A collection that fails at its cash row, after the mark, the ledger rows and
// the write-off movement: nothing of it stays and it can be posted later.
TEST_F(MoneyTest, CollectionFailingHalfWayChangesNothing)
{
    ysyfk(CUS, "2024-06-01", 300, 0, "XS24060110001");
    recalcYsyfk(CUS, "kh", "2024-06-01");
    addRegistration("SK24061010001", CUS, "2024-06-10 14:20", 100, 0.5);
    // Aborting every insert into jxc_xjyh makes the check throw SqlError at that step.
    execSql("create trigger fail_xjyh before insert on jxc_xjyh begin select raise(abort,'injected'); end");
    const QString before = snapshot();
    EXPECT_THROW(checkSk("SK24061010001"), SqlError);
    EXPECT_EQ(snapshot(), before);
    execSql("drop trigger fail_xjyh");
    // With the trigger gone, the same registration posts and gives the 199.5 of an uninterrupted
    // collection.
    EXPECT_TRUE(checkSk("SK24061010001"));
    EXPECT_EQ(num("select kh_lwje from jxc_khxx where kh_sn=?", {CUS}), 199.5);
}
