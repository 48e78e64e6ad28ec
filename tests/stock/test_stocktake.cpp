// The stocktake without a window: the count lines of the picker and editor,
// the save's refusals, the audit's rows, stock, batches, month row and one
// net voucher, the guard before a pending audit, and the bulk cancel of the
// documents after the last stocktake.
#include "tests/support/posting_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "base/prompter.h"
#include "base/refusal.h"
#include "base/sql_conn.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "engine/post_docs.h"
#include "engine/post_stock_docs.h"
#include "engine/audit.h"
#include "engine/un_check.h"
#include "stock/stocktake.h"

using namespace stocktake;

namespace {

class StocktakeTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        adminSn = "100001";
        roleSn = kAdminRole;
        adminName = "admin";
        csKc = "0";
        csShdj = "0";
        csZjews = "1";
        csJews = "2";
        // W1: P1 in batches B1 (10) and B2 (5) at 100, P2 20 at 5 (no batch number).
        addReceipt({"CJ24030110001", "2024-03-01 09:00", W1, {}, 1600, 1600},
                   {{P1, 10, 10, 100, 1000, -1, "B1", "2026-01-01"}, {P1, 5, 5, 100, 500, -1, "B2", "2026-06-01"},
                    {P2, 20, 20, 5, 100}});
        ASSERT_EQ(auditCj("CJ24030110001"), "");
        execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2024-06',?,0,0)", {W1});
    }
    void TearDown() override
    {
        EXPECT_EQ(ask.pending(), 0);
        resetLoginState();
        PostingTest::TearDown();
    }
    ScriptedPrompter ask;

    // A line counting `count` of the batch through the editor's cart and the picker's copy.
    void count(const QString &djh, const QString &g, const QString &ph, const QString &yxq, double n)
    {
        const BatchKey b{g, ph, yxq, "", ""};
        const BatchBook book = batchBook(W1, b);
        ASSERT_EQ(writeCountLine(CountMode::CartAdd, 0, {b, book.sl, n, book.cost}), "");
        copyCart(djh);
    }
    Head head(const QString &djh, const QString &date = "2024-06-30") { return {djh, date, W1, STAFF, "盘点'"}; }
    double kc(const QString &g) { return num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {g, W1}); }
    double batch(const QString &g, const QString &ph)
    {
        return num("select sum(t_sl) from jxc_tkc where g_sn=? and ck_sn=? and ifnull(t_ph,'')=?", {g, W1, ph});
    }
    QString book() { return PostingTest::book({"jxc_kcpdsp.id2", "jxc_kcpd.pd_checker", "jxc_kcpd.pd_chkrq"}); }
};

TEST_F(StocktakeTest, GainLossAndEqualBatchesPostOneNetVoucherAndCancelBack)
{
    const QString n = "PD24063010001";
    count(n, P1, "B1", "2026-01-01", 12); // gain 2 × 100
    count(n, P1, "B2", "2026-06-01", 2);  // loss 3 × 100
    count(n, P2, "", "", 20);             // equal
    EXPECT_EQ(text("select group_concat(pd_sl||'/'||kc_sl||'/'||pd_dj||'/'||pd_zje,' ') from jxc_kcpdsp"),
              "12/10/100/200 2/5/100/-300 20/20/5/0");
    const double gkc = num("select g_kc from jxc_goods where g_sn=?", {P1});
    ASSERT_EQ(saveRefusal(head(n), 3), "");
    const Saved s = save(head(n), "10:00", ask);
    EXPECT_EQ(text("select pd_sl||'/'||kc_sl||'/'||pd_status||'/'||pd_rq||'/'||pd_note from jxc_kcpd"), "34/35/0/2024-06-30 10:00/盘点‘");
    const QString before = book();
    ASSERT_TRUE(auditPd(s.id, n, ask).posted());
    EXPECT_EQ(text("select group_concat(gl_sl||'/'||gl_zje||'/'||gl_sysl||'/'||t_ph||'/'||ghs_name,' ') from jxc_goodslist "
                   "where gl_djh=? and id2 in (select id from jxc_kcpdsp)",
                   {n}),
              "2/200/12/B1/库存盘点 -3/-300/2/B2/库存盘点");
    EXPECT_EQ(kc(P1), 14);
    EXPECT_EQ(batch(P1, "B1"), 12);
    EXPECT_EQ(batch(P1, "B2"), 2);
    EXPECT_EQ(num("select g_kc from jxc_goods where g_sn=?", {P1}), gkc - 1);
    EXPECT_EQ(text("select js_sl||'/'||js_zje from jxc_kcjs"), "-1/-100");
    EXPECT_EQ(text("select group_concat(fy_lx||'/'||fy_je||'/'||fy_flag||'/'||fy_note) from jxc_yyfy"),
              "费用/-100/1/商品盘点单" + n + "成本差额");
    EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1"), "库存盘点单通过" + n + "审核，共2个商品");

    FixedAnswer yes(true);
    ASSERT_EQ(unCheckPd(n, yes), UnCheckResult::Cancelled);
    EXPECT_EQ(bookDiff(book(), before), "");
    EXPECT_EQ(kc(P1), 15);
    EXPECT_EQ(batch(P1, "B2"), 5);
    EXPECT_EQ(text("select js_sl||'/'||js_zje from jxc_kcjs"), "0/0");
    EXPECT_EQ(num("select count(*) from jxc_yyfy"), 0);
}

TEST_F(StocktakeTest, EqualCountsAndNettingDifferencesWriteNoVoucher)
{
    struct Case {
        const char *djh;
        double b1, b2; // counts of B1 (book 10) and B2 (book 5)
        int rows;
    };
    for (const Case c : {Case{"PD24063010001", 10, 5, 0}, Case{"PD24063010002", 11, 4, 2}}) {
        SCOPED_TRACE(c.djh);
        count(c.djh, P1, "B1", "2026-01-01", c.b1);
        count(c.djh, P1, "B2", "2026-06-01", c.b2);
        const qint64 id = save(head(c.djh), "10:00", ask).id;
        EXPECT_TRUE(auditPd(id, c.djh, ask).posted());
        EXPECT_EQ(num("select pd_status from jxc_kcpd where id=?", {id}), 1);
        EXPECT_EQ(num("select count(*) from jxc_goodslist where gl_djh=?", {c.djh}), c.rows);
        EXPECT_EQ(num("select count(*) from jxc_yyfy"), 0);
    }
    EXPECT_EQ(kc(P1), 15);
}

// Two operators count batch B1 (book 10) as 8 on two sheets of one day: the
// first audit posts -2; the second names the batch whose book moved and,
// once agreed, posts against the book it finds, so B1 ends at its count. A
// move by another workstation after the answer refuses the audit unchanged.
TEST_F(StocktakeTest, TwoSheetsCountingOneBatchLeaveItAtTheCount)
{
    count("PD24063010001", P1, "B1", "2026-01-01", 8);
    const qint64 first = save(head("PD24063010001"), "10:00", ask).id;
    count("PD24063010002", P1, "B1", "2026-01-01", 8);
    const qint64 second = save(head("PD24063010002"), "10:05", ask).id;
    ASSERT_TRUE(auditPd(first, "PD24063010001", ask).posted());
    EXPECT_EQ(batch(P1, "B1"), 8);

    const QString pending = snapshot();
    ask.expect("“10010001” 批号B1：10 → 8", false);
    EXPECT_TRUE(auditPd(second, "PD24063010002", ask).declined);
    EXPECT_EQ(snapshot(), pending);

    Connection other(QStringLiteral("other"));
    other.open(db().path(), false);
    class TakenMeanwhile : public Prompter {
    public:
        explicit TakenMeanwhile(Connection &c) : c(c) {}
        bool yesNo(const QString &, const QString &) override
        {
            c.exec("update jxc_tkc set t_sl=t_sl-1 where t_ph='B1'");
            return true;
        }
        Connection &c;
    } meanwhile(other);
    const QString refusal = auditPd(second, "PD24063010002", meanwhile).refusal;
    EXPECT_TRUE(refusal.contains("“10010001” 批号B1：8 → 7")) << refusal.toStdString();
    EXPECT_EQ(num("select pd_status from jxc_kcpd where id=?", {second}), 0);
    EXPECT_EQ(num("select count(*) from jxc_goodslist where gl_djh='PD24063010002'"), 0);

    ask.expect("“10010001” 批号B1：10 → 7", true);
    ASSERT_TRUE(auditPd(second, "PD24063010002", ask).posted());
    EXPECT_EQ(batch(P1, "B1"), 8);
    EXPECT_EQ(text("select pd_sl||'/'||kc_sl||'/'||pd_zje from jxc_kcpdsp where gl_djh='PD24063010002'"), "8/7/100");
    EXPECT_EQ(text("select gl_sl||'/'||gl_zje from jxc_goodslist where gl_djh='PD24063010002'"), "1/100");
}

TEST_F(StocktakeTest, SaveRefusalsAndTheGuardBeforeAPendingAudit)
{
    EXPECT_EQ(saveRefusal(head("PD24063010001"), 0), "单据中没有业务发生，不能保存！");
    // A later stocktake of the warehouse, even pending, blocks the save.
    count("PD24070110001", P2, "", "", 19);
    save(head("PD24070110001", "2024-07-01"), "08:00", ask);
    count("PD24063010001", P1, "B1", "2026-01-01", 9);
    EXPECT_EQ(saveRefusal(head("PD24063010001"), 1), "在【2024-06-30】日期之后已有盘点单，不能再次盘点！");
    execSql("delete from jxc_kcpd");
    execSql("delete from jxc_kcpdsp where gl_djh='PD24070110001'");
    // A sale of a counted product later the same day does not block the save, but blocks the pending audit.
    const qint64 id = save(head("PD24063010001"), "10:00", ask).id;
    addSale({"XS24063010001", "2024-06-30 15:00", W1, CUS, 100, 100}, {{P1, 1, 1, 100, 100, -1, "B1", "2026-01-01"}});
    ASSERT_EQ(auditXs("XS24063010001"), "");
    const QString pending = snapshot();
    const QString msg = auditDoc(id, "PD24063010001", ask).refusal;
    EXPECT_TRUE(msg.endsWith("该盘点单 PD24063010001 已作废！")) << msg.toStdString();
    EXPECT_TRUE(msg.contains("XS24063010001"));
    EXPECT_EQ(snapshot(), pending);
    // The next day's movement blocks the save too.
    execSql("delete from jxc_kcpd");
    count("PD24062910001", P1, "B1", "2026-01-01", 9);
    EXPECT_EQ(saveRefusal(head("PD24062910001", "2024-06-29"), 1), "在【2024-06-29】日期之后盘点的商品已发生业务，不能盘点！");
}

TEST_F(StocktakeTest, LinesOfThePickerAndTheEditor)
{
    // A negative batch is read as it stands by the quick add.
    execSql("update jxc_tkc set t_sl=-2 where t_ph='B2'");
    const BatchKey b2{P1, "B2", "2026-06-01", "", ""};
    quickAdd(W1, b2);
    EXPECT_EQ(text("select ts_dj||'/'||ts_sl||'/'||ts_dzl||'/'||ts_je from jxc_tempspxf"), "-2/-2/100/-2");
    EXPECT_TRUE(cartHasBatch(b2));
    EXPECT_FALSE(cartHasBatch({P1, "B1", "2026-01-01", "", ""}));
    // Another operator's line of the batch is on the document already: the copy skips it.
    execSql("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,pd_dj,pd_zje,a_name,t_ph,t_yxq,t_scrq,t_mjph) "
            "values ('PD24063010001',?,1,-2,100,300,'clerk','B2','2026-06-01','','')",
            {P1});
    count("PD24063010001", P1, "B1", "2026-01-01", 10);
    EXPECT_EQ(num("select count(*) from jxc_kcpdsp where t_ph='B2'"), 1);
    EXPECT_EQ(num("select count(*) from jxc_tempspxf"), 0);
    // The editor: negative counts refused; the amount on the frozen book; a cleared batch number clears the batch.
    const qint64 line = num("select id from jxc_kcpdsp where t_ph='B1'");
    EXPECT_EQ(writeCountLine(CountMode::Line, line, {{P1, "B1", "2026-01-01", "", ""}, 0, -1, 100, "PD24063010001"}), "数量不能为负数！");
    EXPECT_EQ(writeCountLine(CountMode::Line, line, {{P1, " ", "2026-01-01", "2023-01-01", "M"}, 99, 12.5, 3.333, "PD24063010001"}), "");
    EXPECT_EQ(text("select pd_sl||'/'||kc_sl||'/'||pd_zje||'/'||t_ph||t_yxq||t_scrq||t_mjph from jxc_kcpdsp where id=?", {line}),
              "12.5/10/8.33/");
    // A pending line of a document audited meanwhile is refused.
    execSql("insert into jxc_kcpd (gl_djh,pd_status,pd_rq,ck_sn,u_sn,a_name) values ('PD24063010001',1,'2024-06-30',?,?,'admin')",
            {W1, STAFF});
    EXPECT_EQ(writeCountLine(CountMode::PendingLine, line, {{P1, "B1", "", "", ""}, 0, 1, 1}), "该单据已被审核，不能修改！");
}

TEST_F(StocktakeTest, ABatchNumberWithMarksIsCountedInItsOwnRow)
{
    addReceipt({"CJ24030210001", "2024-03-02 09:00", W1, {}, 50, 50}, {{P3, 5, 5, 10, 50, -1, "A-1/2", "2026-01-01"}});
    ASSERT_EQ(auditCj("CJ24030210001"), "");
    count("PD24063010001", P3, "A-1/2", "2026-01-01", 3);
    const qint64 id = save(head("PD24063010001"), "10:00", ask).id;
    ASSERT_TRUE(auditPd(id, "PD24063010001", ask).posted());
    EXPECT_EQ(text("select group_concat(t_ph||':'||t_sl) from jxc_tkc where g_sn=? and ck_sn=?", {P3, W1}), "A-1/2:3");
}

TEST_F(StocktakeTest, TwoBatchesOfOneNumberDifferingInTheSterilisationBatchAreCountedApart)
{
    execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values (?,?,'B1','2026-01-01','','M2',7)", {P1, W1});
    const BatchKey m2{P1, "B1", "2026-01-01", "", "M2"};
    EXPECT_EQ(batchBook(W1, m2).sl, 7);
    quickAdd(W1, m2);
    EXPECT_EQ(text("select ts_dj||'/'||ts_sl||'/'||t_mjph from jxc_tempspxf"), "7/7/M2");
    ASSERT_EQ(writeCountLine(CountMode::CartModi, num("select id from jxc_tempspxf"), {m2, 7, 4, 100}), "");
    copyCart("PD24063010001");
    const qint64 id = save(head("PD24063010001"), "10:00", ask).id;
    ASSERT_TRUE(auditPd(id, "PD24063010001", ask).posted());
    EXPECT_EQ(text("select group_concat(b,' ') from (select ifnull(t_mjph,'')||':'||t_sl as b from jxc_tkc where g_sn=? and "
                   "t_ph='B1' order by id)",
                   {P1}),
              ":10 M2:4");
}

TEST_F(StocktakeTest, AuditRefusesMissingRecordsAndAFailureChangesNothing)
{
    count("PD24063010001", P1, "B1", "2026-01-01", 9);
    const qint64 id = save(head("PD24063010001"), "10:00", ask).id;
    execSql("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,pd_dj,pd_zje,a_name) values ('PD24063010001','99999999',1,0,1,1,'admin')");
    QString before = snapshot();
    EXPECT_FALSE(auditPd(id, "PD24063010001", ask).posted());
    EXPECT_EQ(snapshot(), before);
    execSql("delete from jxc_kcpdsp where g_sn='99999999'");
    execSql("create trigger boom before insert on jxc_yyfy begin select raise(abort,'boom'); end");
    before = snapshot();
    EXPECT_THROW(auditPd(id, "PD24063010001", ask), SqlError);
    execSql("drop trigger boom");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(StocktakeTest, BulkCancelAfterTheLastStocktakeNewestFirst)
{
    EXPECT_TRUE(lastStocktake().djh.isEmpty());
    addReceipt({"CJ24062910001", "2024-06-29 09:00", W1, {}, 50, 50}, {{P2, 10, 10, 5, 50}});
    ASSERT_EQ(auditCj("CJ24062910001"), "");
    count("PD24063010001", P2, "", "", 30);
    csShdj = "1";
    ASSERT_TRUE(save(head("PD24063010001"), "10:00", ask).audited);
    addReceipt({"CJ24070110001", "2024-07-01 09:00", W1, {}, 50, 50}, {{P2, 10, 10, 5, 50}});
    ASSERT_EQ(auditCj("CJ24070110001"), "");
    addSale({"XS24070210001", "2024-07-02 09:00", W1, CUS, 20, 20}, {{P2, 2, 2, 10, 20}});
    ASSERT_EQ(auditXs("XS24070210001"), "");
    execSql("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,db_status,db_checker,db_chkrq,u_sn,db_note,a_name) "
            "values ('DB24070310001',?,?,'2024-07-03 09:00',0,'','',?,'','admin')",
            {W1, W2, STAFF});
    const qint64 dbId = db().lastInsertId();
    execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl,db_dj,db_sj,db_zje,dw_name,a_name,idck,gl_djh2) "
            "values ('DB24070310001',?,5,5,5,0,25,'个','admin',0,'')",
            {P2});
    ASSERT_TRUE(auditDb(dbId, "DB24070310001", ask).posted());
    const LastStocktake pd = lastStocktake();
    EXPECT_EQ(pd.djh, "PD24063010001");
    EXPECT_EQ(documentsAfter(pd), QStringList({"DB24070310001", "XS24070210001", "CJ24070110001"}));
    // The transfer's cancel finds the receiving warehouse short (cs_kc off): skipped and counted.
    execSql("update jxc_kcsp set kc_sl=0 where g_sn=? and ck_sn=?", {P2, W2});
    FixedAnswer yes(true);
    QStringList progress;
    BulkResult r = cancelAfter(pd, yes, [&](int done, int total) { progress << QString("%1/%2").arg(done).arg(total); });
    EXPECT_EQ(progress, QStringList({"1/3", "2/3", "3/3"}));
    EXPECT_EQ(r.total, 3);
    EXPECT_EQ(r.cancelled, 2);
    EXPECT_EQ(bulkReport(r), "取消审核完成，共 3 个单据，\r\n\r\n取消审核 2 个单据，\r\n\r\n如果有未取消审核的单据，\r\n\r\n请单独取消审核！");
    EXPECT_EQ(text("select group_concat(distinct gl_djh) from jxc_goodslist where gl_kdrq>'2024-06-30 10:00'"), "DB24070310001");
    EXPECT_EQ(num("select j_status from jxc_jhd where gl_djh='CJ24062910001'"), 1);
    // Once the rest is cancelled too, the stocktake itself can be.
    execSql("update jxc_kcsp set kc_sl=5 where g_sn=? and ck_sn=?", {P2, W2});
    r = cancelAfter(pd, yes);
    EXPECT_EQ(r.total, 1);
    EXPECT_EQ(r.cancelled, 1);
    EXPECT_EQ(unCheckPd("PD24063010001", yes), UnCheckResult::Cancelled);
}

} // namespace

// B1 counted 12 (book 10) and audited; a sale the same day takes all 12 of
// B1. The cancel would take the gain out of B1 again (B1 -2 while B2 holds
// 5): refused where negative stock is refused, as other cancels are, though
// no movement is dated after the count's day; allowed otherwise.
TEST_F(StocktakeTest, ACancelTakingACountedGainOutOfABatchSoldTheSameDayFollowsTheStockRule)
{
    const QString n = "PD24063010001";
    count(n, P1, "B1", "2026-01-01", 12);
    const Saved s = save(head(n), "10:00", ask);
    ASSERT_TRUE(auditPd(s.id, n, ask).posted());
    addSale({"XS24063010001", "2024-06-30 18:00", W1, {}, 0, 0}, {{P1, 12, 12, 150, 1800, -1, "B1", "2026-01-01", 100}});
    ASSERT_EQ(auditXs("XS24063010001"), "");
    ASSERT_EQ(batch(P1, "B1"), 0);
    const QString before = snapshot();
    FixedAnswer yes(true);
    const auto refusal = [&] {
        try {
            unCheckPd(n, yes);
        } catch (const Refusal &r) {
            return r.text();
        }
        return QString();
    };
    EXPECT_EQ(refusal(), "该单据中商品“" + P1 + "”批号“B1”库存不足，不能取消审核！");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(num("select pd_status from jxc_kcpd where id=?", {s.id}), 1);
    csKc = "1";
    EXPECT_EQ(unCheckPd(n, yes), UnCheckResult::Cancelled);
    EXPECT_EQ(batch(P1, "B1"), -2);
    EXPECT_EQ(kc(P1), 3);
}
