// The stock repair work: the check list, the sync modes, the recalculation
// pair by pair (a cancel or a failure half-way leaves every pair done or
// untouched, a second run completes it), the single-batch correction and the
// cost repair's choice of rows.
#include "base/clock.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "engine/stock_repair.h"
#include "tests/support/test_support.h"

#include <QThread>

namespace {
class StockRepairTest : public AdminDbTest {
protected:
    void SetUp() override
    {
        AdminDbTest::SetUp();
        setFixedNow(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default) values ('100002','二号仓库',0)");
        execSql("insert into jxc_goods (g_sn,g_name,g_kc,g_pjjj,g_zhxs) values ('1001','体温计',0,5,1),"
                "('1002','血压计',0,5,1),('1003','听诊器',0,5,1)");
    }
    void TearDown() override
    {
        setFixedNow(QDateTime());
        AdminDbTest::TearDown();
    }
    void row(const char *g, const char *ck, const char *flag, const char *date, double sl, double kc,
             const char *ghs = "")
    {
        execSql("insert into jxc_goodslist (g_sn,ck_sn,ck_name,gl_flag,gl_kdrq,gl_sl,gl_dj,gl_je,gl_zje,gl_kc,gl_pjjj,"
                "gl_kczje,ghs_name,g_name) values (?,?,'仓',?,?,?,5,?,?,?,5,?,?,'x')",
                {g, ck, flag, date, sl, sl * 5, sl * 5, kc, kc * 5, ghs});
    }
    void stock(const char *g, const char *ck, double sl, double zsl)
    {
        execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) values (?,?,?,?,0,5,?)",
                {g, ck, sl, zsl, sl * 5});
    }
    static QStringList listed(const RepairSelect &s)
    {
        QStringList out;
        for (const StockPair &p : stockPairs(s)) out << p.gSn + "/" + p.ckSn;
        return out;
    }
    // 1001 received in 100001 at 10, half of it transferred to 100002 priced
    // at 8 (the source's average is 10) and sold there.
    void transferBook()
    {
        const auto put = [](const char *ck, const char *flag, const char *djh, const char *date, double sl, double dj) {
            execSql("insert into jxc_goodslist (g_sn,ck_sn,ck_name,gl_flag,gl_djh,gl_kdrq,gl_sl,gl_dj,gl_je,gl_zje,gl_zcb,"
                    "g_name) values ('1001',?,'仓',?,?,?,?,?,?,?,0,'x')",
                    {ck, flag, djh, date, sl, dj, sl * dj, sl * dj});
        };
        put("100001", "cj", "CJ1", "2026-03-01 08:00", 10, 10);
        put("100002", "db", "DB1", "2026-03-02 08:00", 5, 8); // the audit writes the in-row first
        put("100001", "db", "DB1", "2026-03-02 08:00", -5, 8); // priced at 8, the source's average is 10
        put("100002", "xs", "XS1", "2026-03-03 08:00", 5, 20);
        stock("1001", "100001", 5, 5);
        stock("1001", "100002", 0, 0);
    }
    static double latestKc(const char *g, const char *ck)
    {
        return queryScalar("select gl_kc from jxc_goodslist where g_sn=? and ck_sn=? order by gl_kdrq desc,id desc limit 1",
                           {g, ck})
            .toDouble();
    }
};
} // namespace

TEST_F(StockRepairTest, CheckListComparesTheLatestRowOfEachPair)
{
    row("1001", "100001", "qc", "2026-03-01 08:00", 10, 10);
    stock("1001", "100001", 8, 10); // current stock differs, book stock agrees
    row("1002", "100001", "qc", "2026-03-02 08:00", 3, 3);
    row("1002", "100001", "qc", "2026-03-02 08:00", 2, 5); // same time, larger id: 5
    stock("1002", "100001", 5, 5);
    stock("1003", "100002", 7, 7); // never moved: never listed
    EXPECT_EQ(listed(stockCheckSelect("-1", "")), QStringList({"1001/100001"}));
    csSprk = "1";
    EXPECT_TRUE(listed(stockCheckSelect("-1", "")).isEmpty());
    csSprk = "0";
    EXPECT_TRUE(listed(stockCheckSelect("100002", "")).isEmpty());
    EXPECT_TRUE(listed(stockCheckSelect("-1", "血压")).isEmpty());
}

TEST_F(StockRepairTest, SyncModesAndASecondSyncWritesNothing)
{
    struct Case {
        bool separate;
        int mode;
        double kcSl, kcZsl, ledger; // after the sync; the ledger balance before it is 9
        int qcRows;
    } cases[] = {
        {false, 0, 9, 9, 9, 0}, // ledger -> stock
        {false, 1, 8, 8, 8, 1}, // current stock -> ledger, book stock follows it
        {true, 0, 8, 9, 9, 0},  // ledger -> book stock
        {true, 1, 8, 6, 6, 1},  // book stock -> ledger
    };
    for (const Case &c : cases) {
        execSql("delete from jxc_goodslist");
        execSql("delete from jxc_kcsp");
        row("1001", "100001", "qc", "2026-03-01 08:00", 10, 10);
        row("1001", "100001", "xs", "2026-03-16 09:00", 1, 9); // dated after now: walked after the sync row
        stock("1001", "100001", 8, c.separate ? 6 : 8);
        csSprk = c.separate ? "1" : "0";
        const QList<StockPair> pairs = stockPairs(stockCheckSelect("-1", ""));
        ASSERT_EQ(pairs.size(), 1);
        const RepairResult r = syncStock(pairs, c.mode, c.separate);
        EXPECT_TRUE(r.completed());
        const ResultSet k = openSelect("select kc_sl,kc_zsl from jxc_kcsp where g_sn='1001'");
        EXPECT_EQ(k.num(0, 0), c.kcSl) << c.separate << c.mode;
        EXPECT_EQ(k.num(0, 1), c.kcZsl) << c.separate << c.mode;
        EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist where gl_flag='qc' and ghs_name='同步'").toInt(), c.qcRows);
        if (c.qcRows) // dated now, before the later sale, which is walked from it
            EXPECT_EQ(queryScalar("select gl_kdrq from jxc_goodslist where ghs_name='同步'"), "2026-03-15 10:00");
        EXPECT_EQ(latestKc("1001", "100001"), c.ledger) << c.separate << c.mode;
        // the same pairs again: they agree now, nothing is written
        const int rows = queryScalar("select count(*) from jxc_goodslist").toInt();
        syncStock(pairs, c.mode, c.separate);
        EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist").toInt(), rows);
    }
    csSprk = "0";
}

TEST_F(StockRepairTest, RecalculationPairByPairCancelFailureAndRerun)
{
    // three pairs with stale balances; an opening row from S in each warehouse
    for (const char *g : {"1001", "1002", "1003"}) {
        row(g, "100001", "qc", "2026-03-01 08:00", 10, 99);
        row(g, "100001", "xs", "2026-03-05 08:00", 4, 99);
        stock(g, "100001", 6, 6);
    }
    row("1001", "100001", "qc", "2026-03-02 08:00", 1, 99, "期初结转");
    row("1001", "100002", "qc", "2026-03-02 08:00", 1, 1, "期初结转");
    stock("1001", "100002", 1, 1);
    stock("1001", "100001", 2, 2); // a duplicate stock row: merged into the first

    // cancelled after the first pair: that pair done, the others untouched
    int asked = 0;
    RepairResult r = recalcStock("100001", "2026-03-01", [&](const RepairProgress &p) {
        ++asked;
        EXPECT_EQ(p.total, 3);
        return p.done < 1;
    });
    EXPECT_EQ(r.done, 1);
    EXPECT_FALSE(r.completed());
    EXPECT_EQ(latestKc("1001", "100001"), 6);
    EXPECT_EQ(queryScalar("select count(*) from jxc_kcsp where g_sn='1001' and ck_sn='100001'"), "1");
    EXPECT_EQ(queryScalar("select kc_sl from jxc_kcsp where g_sn='1001' and ck_sn='100001'").toDouble(), 8);
    EXPECT_EQ(queryScalar("select kc_xssl from jxc_kcsp where g_sn='1001' and ck_sn='100001'").toDouble(), 4);
    // the opening row went in the walked warehouse only
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist where ghs_name='期初结转'"), "1");
    EXPECT_EQ(latestKc("1002", "100001"), 99);

    // a failure in the second pair: it stays as it was, the first stays done
    execSql("create trigger boom before update on jxc_goodslist when new.g_sn='1003' begin select raise(abort,'boom'); end");
    EXPECT_ANY_THROW(recalcStock("100001", "2026-03-01"));
    EXPECT_EQ(latestKc("1002", "100001"), 6);
    EXPECT_EQ(latestKc("1003", "100001"), 99);
    execSql("drop trigger boom");

    // running it again completes the work
    r = recalcStock("100001", "2026-03-01");
    EXPECT_TRUE(r.completed());
    for (const char *g : {"1001", "1002", "1003"}) EXPECT_EQ(latestKc(g, "100001"), 6) << g;
    EXPECT_EQ(queryScalar("select g_kc from jxc_goods where g_sn='1001'").toDouble(), 9); // 8 + 1
}

// The product's total from its stock rows is kept to 8 places as the
// postings keep it: 0.1 + 0.7 is 0.8, not 0.7999999999999999.
TEST_F(StockRepairTest, RecalculationKeepsTheProductTotalWithoutFloatNoise)
{
    row("1001", "100001", "qc", "2026-03-01 08:00", 0.1, 0.1);
    row("1001", "100002", "qc", "2026-03-01 08:00", 0.7, 0.7);
    stock("1001", "100001", 0.1, 0.1);
    stock("1001", "100002", 0.7, 0.7);
    EXPECT_TRUE(recalcStock("-1", "2026-03-01").completed());
    EXPECT_EQ(queryScalar("select g_kc=0.8 from jxc_goods where g_sn='1001'"), "1");
}

// The sold quantities are read a stretch of the ledger at a time, so the
// progress (and a cancel) comes before the first pair on a long ledger too.
TEST_F(StockRepairTest, TheSoldQuantitiesAreReadInStretchesThatACancelCanStop)
{
    row("1001", "100001", "qc", "2026-03-01 08:00", 10, 10);
    stock("1001", "100001", 4, 4);
    // Sales far apart in the ledger's ids: each in a stretch of its own.
    int id = 1000;
    for (const double sl : {1.1, 2.2, 2.7}) {
        row("1001", "100001", "xs", "2026-03-05 08:00", sl, 0);
        execSql("update jxc_goodslist set id=? where id=(select max(id) from jxc_goodslist)", {id});
        id += 70000;
    }
    const QString before = queryScalar("select group_concat(gl_kc) from jxc_goodslist");
    int beforeFirstPair = 0;
    RepairResult r = recalcStock("100001", "2026-03-01", [&](const RepairProgress &p) {
        EXPECT_EQ(p.gSn, "");
        return ++beforeFirstPair < 2;
    });
    EXPECT_EQ(r.done, 0);
    EXPECT_FALSE(r.completed());
    EXPECT_EQ(queryScalar("select group_concat(gl_kc) from jxc_goodslist"), before);
    EXPECT_EQ(queryScalar("select kc_xssl from jxc_kcsp").toDouble(), 0);

    beforeFirstPair = 0;
    r = recalcStock("100001", "2026-03-01", [&](const RepairProgress &p) {
        if (p.done == 0 && p.gSn.isEmpty()) ++beforeFirstPair;
        return true;
    });
    EXPECT_TRUE(r.completed());
    EXPECT_GE(beforeFirstPair, 3);
    EXPECT_EQ(queryScalar("select kc_xssl from jxc_kcsp"), "6");
    EXPECT_EQ(latestKc("1001", "100001"), 4);
}

TEST_F(StockRepairTest, SingleBatchSetsTheStockRowAndLogs)
{
    stock("1001", "100001", 12, 12);
    execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_mjph,t_scrq,t_yxq,t_sl) values ('1001','100001','P1','M1','2025-01-01','2027-01',10),"
            "('1001','100001','P2','','','',2)");
    const qint64 id = queryScalar("select id from jxc_tkc where t_ph='P1'").toLongLong();
    checkSingleBatch(id, {4, "", "M9", "2025-02-02", "2027-02"}, "2027-01-01", "4");
    const ResultSet t = openSelect("select t_sl,t_ph,t_mjph,t_scrq,t_yxq from jxc_tkc where id=?", {id});
    EXPECT_EQ(t.num(0, 0), 4);
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(t.text(0, c), ""); // no batch number: its other texts go too
    EXPECT_EQ(queryScalar("select kc_sl from jxc_kcsp where g_sn='1001'").toDouble(), 6);
    EXPECT_EQ(queryScalar("select kc_zcb from jxc_kcsp where g_sn='1001'").toDouble(), 30);
    EXPECT_EQ(queryScalar("select g_kc from jxc_goods where g_sn='1001'").toDouble(), 6);
    EXPECT_EQ(queryScalar("select log_note from jxc_log order by id desc limit 1"),
              "单品核对1001，数量：10改成4，批号：P1改成，有效期：2027-01-01改成，灭菌批号：M1改成");
}

TEST_F(StockRepairTest, CostRepairTakesDifferencesAboveOneAndNeverThePseudoProduct)
{
    for (const char *g : {"1001", "1002", "1003", "00000000"}) row(g, "100001", "qc", "2026-03-01 08:00", 1, 1);
    const QList<CostRepairRow> rows = {{"1001", 1}, {"1002", -1.5}, {"1003", 0}, {"00000000", 50}};
    QStringList seen;
    auto track = [&](const RepairProgress &p) {
        if (!p.gSn.isEmpty()) seen << p.gSn + "/" + p.ckSn;
        return true;
    };
    repairCostDifferences(rows, {"100001"}, "2026-03-01", false, false, track);
    EXPECT_EQ(seen, QStringList({"1002/100001"}));
    seen.clear();
    repairCostDifferences(rows, {"100001", "100002"}, "2026-03-01", true, false, track);
    EXPECT_EQ(seen, QStringList({"1001/100001", "1002/100001", "1003/100001", "1001/100002", "1002/100002", "1003/100002"}));
}

// A long pair tells its progress from inside; a cancel there undoes that
// pair only, and the next run completes the work.
TEST_F(StockRepairTest, ACancelInsideALongPairUndoesThatPairOnly)
{
    row("1001", "100001", "qc", "2026-03-01 08:00", 10, 99);
    stock("1001", "100001", 10, 10);
    execSql("with recursive n(i) as (select 1 union all select i+1 from n where i<6000) "
            "insert into jxc_goodslist (g_sn,ck_sn,ck_name,gl_flag,gl_kdrq,gl_sl,gl_dj,gl_je,gl_zje,gl_kc,gl_pjjj,"
            "gl_kczje,ghs_name,g_name) select '1002','100001','仓','qc','2026-03-02 08:00',1,5,5,5,99,5,99,'','x' from n");
    stock("1002", "100001", 6000, 6000);
    row("1003", "100001", "qc", "2026-03-01 08:00", 3, 99);
    stock("1003", "100001", 3, 3);
    bool cancelledInside = false;
    RepairResult r = recalcStock("100001", "2026-03-01", [&](const RepairProgress &p) {
        if (p.gSn != "1002") return true;
        QThread::msleep(60); // a slow screen: the walk tells again at its next tick
        // 取消, clicked once the long pair's walk has rewritten rows
        cancelledInside = queryScalar("select count(*) from jxc_goodslist where g_sn='1002' and gl_kc<>99").toInt() > 0;
        return !cancelledInside;
    });
    EXPECT_TRUE(cancelledInside);
    EXPECT_EQ(r.done, 1);
    EXPECT_EQ(latestKc("1001", "100001"), 10);
    EXPECT_EQ(latestKc("1002", "100001"), 99); // undone, whole
    EXPECT_EQ(queryScalar("select count(*) from jxc_goodslist where g_sn='1002' and gl_kc<>99"), "0");
    EXPECT_EQ(latestKc("1003", "100001"), 99);
    r = recalcStock("100001", "2026-03-01");
    EXPECT_TRUE(r.completed());
    EXPECT_EQ(latestKc("1002", "100001"), 6000);
    EXPECT_EQ(latestKc("1003", "100001"), 3);
}

// A transfer leaves the source at the source's average, and the receiving
// warehouse takes it at that cost: its later sale is costed from it.
TEST_F(StockRepairTest, CostRepairCarriesATransfersCostIntoTheReceivingWarehouse)
{
    transferBook();
    const RepairResult r = repairCostDifferences({{"1001", 10}}, {"100001"}, "2026-03-01", false, false);
    EXPECT_TRUE(r.completed());
    EXPECT_EQ(r.others, 1); // 100002, not among the pairs asked for, was rewritten
    EXPECT_EQ(rowsText(openSelect("select ck_sn,gl_sl,gl_dj,gl_je,gl_zje from jxc_goodslist where gl_flag='db' order by id")),
              "100002|5|10|50|50\n100001|-5|10|-50|-50");
    EXPECT_EQ(queryScalar("select kc_cbj||'/'||kc_zcb from jxc_kcsp where ck_sn='100001'"), "10/50");
    EXPECT_EQ(queryScalar("select gl_zcb from jxc_goodslist where gl_flag='xs'"), "50");
}

// The sold quantities are read for every pair at once; a sale another
// workstation posts once the recalculation has begun still counts.
TEST_F(StockRepairTest, ASaleAnotherWorkstationPostsDuringTheRecalculationCountsInTheSoldQuantity)
{
    for (const char *g : {"1001", "1002"}) {
        row(g, "100001", "qc", "2026-03-01 08:00", 10, 10);
        row(g, "100001", "xs", "2026-03-05 08:00", 4, 6);
        stock(g, "100001", 6, 6);
    }
    OtherWorkstation b;
    bool posted = false;
    const RepairResult r = recalcStock("100001", "2026-03-01", [&](const RepairProgress &) {
        if (!posted) // before the first pair: no step holds the book yet
            b.exec("insert into jxc_goodslist (g_sn,ck_sn,ck_name,gl_flag,gl_kdrq,gl_sl,gl_dj,gl_je,gl_zje,gl_kc,gl_pjjj,"
                   "gl_kczje,ghs_name,g_name) values ('1002','100001','仓','xs','2026-03-06 08:00',2,5,10,10,4,5,20,'','x')");
        posted = true;
        return true;
    });
    EXPECT_TRUE(r.completed());
    EXPECT_EQ(rowsText(openSelect("select g_sn,kc_xssl from jxc_kcsp order by g_sn")), "1001|4\n1002|6");
    EXPECT_EQ(latestKc("1002", "100001"), 4);
}

// The work counts what it changed: a cost repair stopped after its first pair
// has already rewritten the receiving warehouse of the transfer, a later pair
// of its own list; once that pair is done too it is no longer counted apart.
TEST_F(StockRepairTest, TheCostRepairCountsThePairsATransferMadeItRewrite)
{
    transferBook();
    const QString inRow = "select gl_dj from jxc_goodslist where ck_sn='100002' and gl_flag='db'";
    int othersTold = -1;
    RepairResult r = repairCostDifferences({{"1001", 10}}, {"100001", "100002"}, "2026-03-01", false, false,
                                           [&](const RepairProgress &p) {
                                               othersTold = p.others;
                                               return p.done < 1;
                                           });
    EXPECT_EQ(r.done, 1);
    EXPECT_EQ(r.total, 2);
    EXPECT_EQ(r.others, 1);
    EXPECT_EQ(othersTold, 1); // told as well, for a failure's notice
    EXPECT_EQ(queryScalar(inRow), "10"); // the later pair changed already

    r = repairCostDifferences({{"1001", 10}}, {"100001", "100002"}, "2026-03-01", false, false);
    EXPECT_TRUE(r.completed());
    EXPECT_EQ(r.others, 0);
}

// A recalculation or cost repair lists its pairs in the book with its first
// commit and takes each away as it finishes it: a run killed part-way (here:
// the progress throws, so nothing after it runs) leaves the pairs it did not
// do for the sign-in's notice, a cancelled or completed run leaves nothing of
// its own. What an earlier run left stays until a run finishes those very
// pairs from no later a date, whatever else that run covers.
TEST_F(StockRepairTest, AnUnfinishedRepairIsMarkedUntilARunCompletesIt)
{
    for (const char *g : {"1001", "1002"}) {
        row(g, "100001", "qc", "2026-03-01 08:00", 10, 99);
        stock(g, "100001", 10, 10);
    }
    struct Killed {};
    const auto killedAfterOnePair = [](const RepairProgress &p) {
        if (p.done >= 1) throw Killed{};
        return true;
    };
    const auto cancelledAfterOnePair = [](const RepairProgress &p) { return p.done < 1; };
    const auto recalc = [](const char *from, const char *ck, const RepairProgressFn &fn = {}) {
        return recalcStock(ck, from, fn);
    };
    const auto cost = [](QList<CostRepairRow> rows, const RepairProgressFn &fn = {}) {
        return repairCostDifferences(rows, {"100001"}, "2026-03-02", false, false, fn);
    };
    const QList<CostRepairRow> both{{"1001", 5}, {"1002", 5}};
    const QString recalcNotice = "上次的“重新计算结存数据”（开始计算日期 2026-03-01）没有完成";
    const QString costNotice = "上次的“进销存差额核对”（开始核对日期 2026-03-02）没有完成";
    const QString oneLeft = "还有 1 个商品仓库尚未重新计算（商品：1002 血压计；仓库：主仓库）";
    EXPECT_EQ(unfinishedRepairNotice(), "");

    EXPECT_THROW(recalc("2026-03-01", "-1", killedAfterOnePair), Killed);
    EXPECT_EQ(latestKc("1001", "100001"), 10); // the first pair committed with the mark
    EXPECT_TRUE(unfinishedRepairNotice().startsWith(recalcNotice + "：已算完的商品仓库数据一致，" + oneLeft))
        << unfinishedRepairNotice().toStdString();
    EXPECT_FALSE(unfinishedRepairNotice().contains("差额核对")); // the summary's button is no way to this one
    EXPECT_THROW(cost(both, killedAfterOnePair), Killed);
    EXPECT_TRUE(unfinishedRepairNotice().contains(recalcNotice));
    EXPECT_TRUE(unfinishedRepairNotice().contains(costNotice + "：已核对的商品仓库数据一致，还有 1 个商品仓库尚未核对（商品：1002"));
    // and how to reach the button it names
    EXPECT_TRUE(unfinishedRepairNotice().contains("“差额核对”只在进销存汇总表按成本价统计时显示：请先在“系统参数”中勾选"
                                                  "“进销存汇总表显示差额”，再在“进销存汇总”中勾选“按成本价统计”并点“查询(F2)”。"));

    // runs that do not finish the pair left keep it listed: cancelled, from
    // a later date, over another warehouse
    EXPECT_FALSE(recalc("2026-03-01", "-1", cancelledAfterOnePair).completed());
    EXPECT_TRUE(recalc("2026-03-05", "-1").completed());
    EXPECT_TRUE(recalc("2026-03-01", "100002").completed());
    EXPECT_TRUE(unfinishedRepairNotice().contains(oneLeft)) << unfinishedRepairNotice().toStdString();
    // the one that does clears the recalculation's mark only
    EXPECT_TRUE(recalc("2026-02-01", "100001").completed());
    EXPECT_FALSE(unfinishedRepairNotice().contains("重新计算结存数据"));
    EXPECT_TRUE(unfinishedRepairNotice().startsWith(costNotice));
    // a completed repair of another product leaves the one left listed
    EXPECT_TRUE(cost({{"1001", 5}}).completed());
    EXPECT_TRUE(unfinishedRepairNotice().startsWith(costNotice));
    EXPECT_TRUE(cost({{"1002", 5}}).completed());
    EXPECT_EQ(unfinishedRepairNotice(), "");

    // a cancelled run of a book without a mark leaves none
    EXPECT_FALSE(cost(both, cancelledAfterOnePair).completed());
    EXPECT_EQ(unfinishedRepairNotice(), "");
    EXPECT_EQ(queryScalar("select count(*) from jxc_repair_left"), "0");

    // a book marked before the pairs were listed is told by its date, and
    // cleared by a completed run that covers it
    db().execScript(QStringLiteral("pragma user_version=%1").arg(QDate(1899, 12, 31).daysTo(QDate(2026, 3, 1))));
    EXPECT_TRUE(unfinishedRepairNotice().startsWith(recalcNotice + "：已算完的商品仓库数据一致，其余尚未重新计算。"));
    EXPECT_TRUE(recalc("2026-03-01", "-1").completed());
    EXPECT_EQ(unfinishedRepairNotice(), "");
}

// A run killed before its list of pairs is whole (while the recalculation
// reads the ledger, or before the cost repair has listed anything) leaves a
// mark that says so instead of a count; a completed run over what it covered,
// from no later a date, clears it.
TEST_F(StockRepairTest, ARunKilledBeforeItsListIsWholeSaysSo)
{
    for (const char *g : {"1001", "1002"}) {
        row(g, "100001", "qc", "2026-03-01 08:00", 10, 99);
        stock(g, "100001", 10, 10);
    }
    struct Killed {};
    const auto killedReading = [](const RepairProgress &p) {
        if (p.gSn.isEmpty()) throw Killed{};
        return true;
    };
    const auto killedAtOnce = [](const RepairProgress &) -> bool { throw Killed{}; };
    const QString recalcNotice = "上次的“重新计算结存数据”（开始计算日期 2026-03-01）在记下要计算的全部商品仓库之前就已中断，"
                                 "尚未重新计算的商品仓库数目不详。请在“库存核对”中点“重新计算”，选“所有仓库”";
    const QString costNotice = "上次的“进销存差额核对”（开始核对日期 2026-03-02）在记下要核对的全部商品仓库之前就已中断";

    EXPECT_THROW(recalcStock("-1", "2026-03-01", killedReading), Killed);
    EXPECT_TRUE(unfinishedRepairNotice().startsWith(recalcNotice)) << unfinishedRepairNotice().toStdString();
    EXPECT_TRUE(recalcStock("100002", "2026-03-01").completed()); // another warehouse: not covered
    EXPECT_TRUE(recalcStock("-1", "2026-03-05").completed());     // a later date: not covered
    EXPECT_TRUE(unfinishedRepairNotice().startsWith(recalcNotice));
    EXPECT_TRUE(recalcStock("-1", "2026-03-01").completed());
    EXPECT_EQ(unfinishedRepairNotice(), "");

    const QList<CostRepairRow> both{{"1001", 5}, {"1002", 5}};
    EXPECT_THROW(repairCostDifferences(both, {"100001"}, "2026-03-02", false, false, killedAtOnce), Killed);
    EXPECT_TRUE(unfinishedRepairNotice().startsWith(costNotice)) << unfinishedRepairNotice().toStdString();
    EXPECT_FALSE(unfinishedRepairNotice().contains("还有")); // no count of a list that is not whole
    // and how to reach the button it names
    EXPECT_TRUE(unfinishedRepairNotice().contains("“差额核对”只在进销存汇总表按成本价统计时显示：请先在“系统参数”中勾选"))
        << unfinishedRepairNotice().toStdString();
    // narrower runs do not cover it: one product, another warehouse, a later date
    EXPECT_TRUE(repairCostDifferences({{"1001", 5}}, {"100001"}, "2026-03-01", false, false).completed());
    EXPECT_TRUE(repairCostDifferences(both, {"100002"}, "2026-03-01", false, false).completed());
    EXPECT_TRUE(repairCostDifferences(both, {"100001"}, "2026-03-05", false, false).completed());
    EXPECT_TRUE(unfinishedRepairNotice().startsWith(costNotice)) << unfinishedRepairNotice().toStdString();
    // nor does a run whose rows qualify fewer products
    EXPECT_TRUE(repairCostDifferences({{"1001", 5}, {"1002", 0.5}}, {"100001"}, "2026-03-02", false, false).completed());
    EXPECT_TRUE(unfinishedRepairNotice().startsWith(costNotice));
    EXPECT_TRUE(repairCostDifferences({{"1002", 5}, {"1001", 5}, {"1003", 5}}, {"100002", "100001"}, "2026-03-02", false,
                                      false)
                    .completed());
    EXPECT_EQ(unfinishedRepairNotice(), "");
    EXPECT_EQ(queryScalar("select count(*) from jxc_repair_left"), "0");
}
