#include "tests/support/posting_fixture.h"
#include "engine/ledger_walk.h"
#include "engine/post_docs.h"
#include "books/line_cost.h"
#include "engine/stock_rows.h"
#include "books/data_module.h"
#include "books/movement_kinds.h"
#include "base/numbers.h"

#include <cmath>
#include <iterator>

namespace {

struct WalkCase {
    const char *what;
    WalkState before;
    const char *flag;
    double q, a, p, c;
    WalkState after;
    WalkDecimals dec = {2, 2, 2};
};

} // namespace

// Each movement kind worked by hand: state before, the row, state after.
TEST(WalkRow, MovementKindsByHand)
{
    const WalkCase cases[] = {
        {"purchase into an empty pair", {0, 0, 0}, "cj", 10, 100, 10, 0, {10, 10, 100}},
        {"purchase from -5 to +5: absolute sums, then V/Q", {-5, 10, -50}, "cj", 10, 120, 12, 0, {5, 14, 70}},
        {"sale of the whole stock keeps the average", {10, 10, 100}, "xs", 10, 150, 15, 100, {0, 10, 0}},
        {"purchase return to exactly 0 takes |gl_dj|", {3, 10, 30}, "ct", -3, -36, 12, 0, {0, 12, 0}},
        {"opening stock to 0 keeps the average", {3, 10, 30}, "qc", -3, -36, 12, 0, {0, 10, 0}},
        {"in-flow into still negative stock counts once", {-5, 10, -50}, "cj", 2, 30, 15, 0, {-3, 80.0 / 7, -34.29}},
        {"out-flow into negative keeps the average, never the selling amount", {3, 10, 30}, "xs", 5, 90, 18, 60,
         {-2, 10, -20}},
        {"sale costing the whole value keeps the average for what is left", {10, 10, 100}, "xs", 5, 90, 18, 100,
         {5, 10, 50}},
        {"sale costing more than the value keeps the average too", {10, 10, 100}, "xs", 5, 90, 18, 101, {5, 10, 50}},
        {"requisition takes its cost out", {10, 10, 100}, "ly", 3, 45, 15, 30, {7, 10, 70}},
        {"transfer out leg keeps the average", {10, 10, 100}, "db", -4, -40, 10, 0, {6, 10, 60}},
        {"split out leg to zero keeps the average", {4, 10, 40}, "cf", -4, -40, 9, 0, {0, 10, 0}},
        {"damage lowers quantity and value", {10, 10, 100}, "bs", -2, -20, 10, 0, {8, 10, 80}},
        {"sales return adds back its cost", {5, 12, 60}, "xt", -5, -100, 20, -60, {10, 12, 120}},
        {"gift redemption lowers the value by its stored cost", {10, 10, 100}, "dh", 3, 30, 10, 0, {7, 10, 70}},
        {"zero quantity sale changes nothing", {10, 10, 100}, "xs", 0, 0, 0, 0, {10, 10, 100}},
        {"a kind the walk does not know only adds its amount", {10, 10, 100}, "zz", 5, 20, 4, 0, {10, 12, 120}},
        // Out-flows at a price of their own that would take all the value or
        // more while stock stays: what stays keeps the average it had.
        {"production return above the average", {10, 12, 120}, "st", -4, -120, 30, 0, {6, 12, 72}},
        {"purchase return taking exactly the value", {10, 12, 120}, "ct", -4, -120, 30, 0, {6, 12, 72}},
        {"purchase return taking more than the value", {10, 12, 120}, "ct", -5, -150, 30, 0, {5, 12, 60}},
        {"damage priced above the value", {3, 10, 30}, "bs", -2, -40, 20, 0, {1, 10, 10}},
        {"production return past the stock", {2, 12, 24}, "st", -4, -120, 30, 0, {-2, 12, -24}},
        {"production return below the average averages as before", {10, 12, 120}, "st", -4, -20, 5, 0,
         {6, 100.0 / 6, 100}},
        {"department return at a price of its own adds its value", {6, 15, 90}, "lt", -4, -60, 15, -60, {10, 15, 150}},
        {"whole-number totals keep decimal averages", {0, 0, 0}, "cj", 3, 10.4, 0, 0, {3, 10.4 / 3, 10}, {2, 2, 0}},
    };
    for (const WalkCase &w : cases) {
        WalkState s = w.before;
        walkRow(s, walkKind(QByteArray(w.flag)), w.q, w.a, w.p, w.c, w.dec);
        EXPECT_NEAR(s.Q, w.after.Q, 1e-9) << w.what;
        EXPECT_NEAR(s.A, w.after.A, 1e-9) << w.what;
        EXPECT_NEAR(s.V, w.after.V, 1e-9) << w.what;
    }
}

// The walk reads how it takes each kind from the movement-kinds registry:
// every flag the reports count has its bits there, in either case, as the
// walk always took them; a flag nobody knows is taken as nothing.
TEST(WalkRow, EveryMovementKindIsWalkedAsItsRegistryRowSays)
{
    const unsigned avgIn = WalkIn | WalkAvg | WalkEmptied, avgInPos = WalkIn | WalkAvgPos | WalkEmptiedPos,
                   costOut = WalkOut | WalkCostOut;
    const struct {
        const char *flags;
        unsigned bits;
    } kinds[] = {
        {"cj ct sc st jg kb ws pd", avgIn},  {"qc", WalkIn | WalkAvg}, {"db", WalkIn | WalkAvg | WalkEmptiedPos},
        {"bh cf", avgInPos},                 {"bs by pl bf wp wt hh", WalkIn},
        {"xs xt ly lt", costOut},            {"dh", WalkOut | WalkAmountOut}, {"jh", WalkOut},
    };
    int known = 0;
    for (const auto &k : kinds)
        for (const QString &f : QString::fromLatin1(k.flags).split(' ')) {
            EXPECT_EQ(walkKind(f.toLatin1()), k.bits) << f.toStdString();
            EXPECT_EQ(walkKind(f.toUpper().toLatin1()), k.bits) << f.toStdString();
            ASSERT_NE(movementKind(f), nullptr) << f.toStdString();
            ++known;
        }
    EXPECT_EQ(known, int(std::distance(movementKinds().begin(), movementKinds().end())));
    EXPECT_EQ(walkKind(QByteArray("zz")), 0u);
    EXPECT_EQ(walkKind(QByteArray("c")), 0u);
}

class WalkTest : public PostingTest {
protected:
    // Checks that every row continues the previous one and the stock row
    // holds the last state.
    void expectChained(const QString &gSn, const QString &ckSn)
    {
        const ResultSet rs = openSelect("select gl_sqsl,gl_sqje,gl_kc,gl_kczje,gl_pjjj from jxc_goodslist "
                                        "where g_sn=? and ck_sn=? order by gl_kdrq,id",
                                        {gSn, ckSn});
        double q = 0, v = 0, a = 0;
        for (int r = 0; r < rs.rowCount(); ++r) {
            EXPECT_EQ(rs.num(r, 0), q) << "row " << r;
            EXPECT_EQ(rs.num(r, 1), v) << "row " << r;
            q = rs.num(r, 2);
            v = rs.num(r, 3);
            a = rs.num(r, 4);
        }
        // (read as text: an average with more places than the text carries agrees to them)
        EXPECT_NEAR(num("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {gSn, ckSn}), a, 1e-9);
        EXPECT_NEAR(num("select kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {gSn, ckSn}), v, 1e-9);
    }
};

TEST_F(WalkTest, LedgerWorkedExampleWithBackDatedRow)
{
    execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl) values (?,?,0,0,0,0)", {P1, W1});
    const qint64 first = ledgerRow(P1, W1, "QC1", "qc", "2024-01-01", 10, 100, 10);
    ledgerRow(P1, W1, "CJ1", "cj", "2024-01-02 09:00", 5, 60, 12);
    ledgerRow(P1, W1, "XS1", "xs", "2024-01-03 09:00", 12, 200, 16, 128);
    ledgerRow(P1, W1, "XS2", "xs", "2024-01-04 09:00", 5, 80, 16, 50);
    ledgerRow(P1, W1, "CJ2", "cj", "2024-01-05 09:00", 4, 48, 12);
    ledgerRow(P1, W1, "XS3", "xs", "2024-01-06 09:00", 0, 0, 0, 0);
    // Other pairs keep whatever they hold.
    const qint64 otherWh = ledgerRow(P1, W2, "CJ9", "cj", "2024-01-03", 1, 7, 7);
    const qint64 otherGoods = ledgerRow(P2, W1, "CJ9", "cj", "2024-01-03", 1, 7, 7);

    recalcGoodsList(QString::number(first), "0");
    EXPECT_EQ(ledger(P1, W1), QStringList({"10/10/100", "15/" + numText(160.0 / 15) + "/160",
                                           "3/" + numText(32.0 / 3) + "/32", "-2/10.67/-21.34", "2/13.33/26.66",
                                           "2/13.33/26.66"}));
    expectChained(P1, W1);
    EXPECT_EQ(text("select gl_kc from jxc_goodslist where id=?", {otherWh}), "");
    EXPECT_EQ(text("select gl_kc from jxc_goodslist where id=?", {otherGoods}), "");

    // A walk over a consistent pair changes nothing.
    const QString consistent = snapshot();
    recalcGoodsList(QString::number(first), "0");
    EXPECT_EQ(snapshot(), consistent);

    // A back-dated receipt: every later row moves, and the result is what a
    // walk from the first row gives.
    const qint64 back = ledgerRow(P1, W1, "CJ3", "cj", "2024-01-02 08:00", 5, 40, 8);
    recalcGoodsList(QString::number(back), "0");
    expectChained(P1, W1);
    EXPECT_EQ(ledger(P1, W1).at(1), "15/" + numText(140.0 / 15) + "/140");
    const QStringList afterBack = ledger(P1, W1);
    recalcGoodsList(QString::number(first), "0");
    EXPECT_EQ(ledger(P1, W1), afterBack);

    // A cancel walks without the document's rows; the stock row gets the
    // state they give.
    recalcGoodsList(QString::number(back), "1");
    EXPECT_EQ(num("select kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W1}), 26.66);
}

TEST_F(WalkTest, FirstRowOpensWithTheProductAverageAndCancelOfTheOnlyRows)
{
    execSql("update jxc_goods set g_pjjj=7 where g_sn=?", {P2});
    execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl) values (?,?,0,0,0,0)", {P2, W1});
    const qint64 sale = ledgerRow(P2, W1, "XS1", "xs", "2024-02-01", 2, 30, 15, 14);
    recalcGoodsList(QString::number(sale), "0");
    // No history: opens at 0 with the product's average; stock goes negative at that average.
    EXPECT_EQ(ledger(P2, W1), QStringList({"-2/7/-14"}));
    EXPECT_EQ(text("select gl_sqsl||'/'||gl_sqje from jxc_goodslist where id=?", {sale}), "0/0");

    // Cancelling the only rows from that date on stores the state before it.
    const qint64 early = ledgerRow(P2, W1, "CJ1", "cj", "2024-01-01", 4, 40, 10);
    recalcGoodsList(QString::number(early), "0");
    recalcGoodsList(QString::number(sale), "1");
    EXPECT_EQ(num("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {P2, W1}), 10);
    EXPECT_EQ(num("select kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {P2, W1}), 40);
}

TEST_F(WalkTest, FullRecalculationRewritesEveryPairAndAgainChangesNothing)
{
    for (const QString &ck : {W1, W2})
        for (const QString &g : {P1, P2})
            execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl) values (?,?,0,0,0,0)", {g, ck});
    ledgerRow(P1, W1, "A", "cj", "2024-01-01", 3, 30, 10);
    ledgerRow(P1, W1, "B", "xs", "2024-01-02", 1, 20, 20, 10);
    ledgerRow(P1, W2, "C", "cj", "2024-01-01", 2, 50, 25);
    ledgerRow(P2, W1, "D", "qc", "2024-01-01", 1, 9, 9);
    EXPECT_EQ(recalcGoodsListAll(), 3);
    EXPECT_EQ(ledger(P1, W1), QStringList({"3/10/30", "2/10/20"}));
    EXPECT_EQ(ledger(P1, W2), QStringList({"2/25/50"}));
    expectChained(P1, W1);
    const QString once = snapshot();
    recalcGoodsListAll();
    EXPECT_EQ(snapshot(), once);
}

// The cost repair rewrites damage, overflow, stocktake and split rows at the
// running average: the running value moves by what each row then holds, and
// a second run finds nothing to change.
TEST_F(WalkTest, CostWalkOfIssueRowsSettles)
{
    execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl) values (?,?,0,0,0,0)", {P1, W1});
    const qint64 first = ledgerRow(P1, W1, "CJ1", "cj", "2024-01-01", 10, 100, 10);
    ledgerRow(P1, W1, "CJ2", "cj", "2024-01-02", 10, 133, 13.3);
    ledgerRow(P1, W1, "BS1", "bs", "2024-01-03", -2, -30, 15);
    ledgerRow(P1, W1, "BY1", "by", "2024-01-04", 3, 45, 15);
    ledgerRow(P1, W1, "PD1", "pd", "2024-01-05", -1, -7, 7);
    ledgerRow(P1, W1, "CF1", "cf", "2024-01-06", -3, -25, 8.33);
    ledgerRow(P1, W1, "XS1", "xs", "2024-01-07", 4, 80, 20, 0);
    recalcGoodsListCost(QString::number(first), "0");
    expectChained(P1, W1);
    const ResultSet rs = openSelect("select gl_flag,gl_sqje,gl_je,gl_kczje,gl_sl,gl_dj from jxc_goodslist "
                                    "where gl_flag in ('bs','by','pd','cf') order by gl_kdrq");
    ASSERT_EQ(rs.rowCount(), 4);
    for (int r = 0; r < rs.rowCount(); ++r) {
        SCOPED_TRACE(rs.text(r, 0).toStdString());
        EXPECT_NEAR(rs.num(r, 3) - rs.num(r, 1), rs.num(r, 2), 1e-9); // the value moved by the row's amount
        EXPECT_NEAR(rs.num(r, 2), roundN(rs.num(r, 4) * rs.num(r, 5), 2), 1e-9); // at the running average
    }
    const QString once = snapshot();
    recalcGoodsListCost(QString::number(first), "0");
    EXPECT_EQ(snapshot(), once);
    // The postings' walk over what the repair wrote agrees with it.
    recalcGoodsList(QString::number(first), "0");
    EXPECT_EQ(snapshot(), once);
}

// A book the postings wrote (receipts at prices whose average has more
// places than the amounts, a sale of three lines costed as the sales form
// costs them) is sound: the cost repair, sources included, changes nothing.
TEST_F(WalkTest, CostRepairOfAPostedBookChangesNothing)
{
    addReceipt({"CJ24010110001", "2024-01-01 09:00", W1, {}, 30.09, 30.09}, {{P2, 3, 3, 10.03, 30.09}});
    ASSERT_EQ(auditCj("CJ24010110001"), "");
    addReceipt({"CJ24010210001", "2024-01-02 09:00", W1, {}, 70.77, 70.77}, {{P2, 7, 7, 10.11, 70.77}});
    ASSERT_EQ(auditCj("CJ24010210001"), "");
    const double unit = costPrice(P2, W1, "2024-01-03 09:00");
    const double cost = lineCost(1, unit);
    addSale({"XS24010310001", "2024-01-03 09:00", W1, {}, 45, 45},
            {{P2, 1, 1, 15, 15, -1, {}, {}, cost}, {P2, 1, 1, 15, 15, -1, {}, {}, cost}, {P2, 1, 1, 15, 15, -1, {}, {}, cost}});
    execSql("update jxc_lsxssp set ls_cbj2=ls_cbj where gl_djh='XS24010310001'"); // as the form stores it
    ASSERT_EQ(auditXs("XS24010310001"), "");
    const QString posted = snapshot();
    const QString first = text("select id from jxc_goodslist where g_sn=? and ck_sn=? order by gl_kdrq,id limit 1", {P2, W1});
    recalcGoodsListCost(first, "1");
    EXPECT_EQ(bookDiff(snapshot(), posted), "");
}

// The cost walk by hand: a sale into negative stock keeps the cost the goods
// had (its selling amount never enters the average), later sales cost the
// running average.
TEST_F(WalkTest, CostWalkSaleIntoNegativeStock)
{
    execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl) values (?,?,0,0,0,0)", {P1, W1});
    const qint64 first = ledgerRow(P1, W1, "CJ1", "cj", "2024-01-01", 5, 50, 10);
    ledgerRow(P1, W1, "XS1", "xs", "2024-01-02", 8, 160, 20, 0);
    ledgerRow(P1, W1, "CJ2", "cj", "2024-01-03", 10, 120, 12);
    ledgerRow(P1, W1, "XS2", "xs", "2024-01-04", 1, 20, 20, 0);
    recalcGoodsListCost(QString::number(first), "0");
    // The average is stored as the postings' walk stores it; a row costs it at the amount decimals.
    EXPECT_EQ(ledger(P1, W1), QStringList({"5/10/50", "-3/10/-30", "7/" + numText(90.0 / 7) + "/90",
                                           "6/" + numText(77.14 / 6) + "/77.14"}));
    EXPECT_EQ(text("select group_concat(c,',') from (select gl_cbj||'|'||gl_zcb||'|'||gl_lr as c from jxc_goodslist "
                   "where gl_flag='xs' order by gl_kdrq)"),
              "10|80|80,12.86|12.86|7.14");
    EXPECT_NEAR(num("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W1}), 77.14 / 6, 1e-9);
    EXPECT_EQ(num("select kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W1}), 77.14);
    expectChained(P1, W1);
}

// The cost repair costs each row as a posting costs a line and walks it with
// the postings' own step: a requisition or department return moves the value
// by the cost the repair writes on it, negative stock averages as the
// postings average it, and a sale's cost keeps the places the totals setting
// keeps (unrounded here). The recalculation after the repair, and a second
// repair, change nothing; a book the repair finds sound it leaves as it is.
TEST_F(WalkTest, TheCostRepairTheRecalculationAndThePostingsAgree)
{
    struct Row {
        const char *djh, *flag, *date;
        double sl, je, dj, zcb;
    };
    struct Case {
        const char *what;
        std::vector<Row> rows;
        bool sound;        // the repair changes nothing
        double kcsp[2];    // kc_cbj, kc_zcb after the repair
        const char *costs; // gl_zcb of the outgoing rows after the repair
    };
    const Case cases[] = {
        {"requisition costed before a back-dated receipt",
         {{"CJ1", "cj", "2024-01-02", 10, 100, 10, 0}, {"LY1", "ly", "2024-01-03", 4, 40, 10, 40},
          {"CJ2", "cj", "2024-01-01", 10, 200, 20, 0}},
         false, {15, 240}, "60"},
        {"department return costed before a back-dated receipt",
         {{"CJ1", "cj", "2024-01-02", 10, 100, 10, 0}, {"LT1", "lt", "2024-01-03", -4, -40, 10, -40},
          {"CJ2", "cj", "2024-01-01", 10, 200, 20, 0}},
         false, {15, 360}, "-60"},
        {"receipt into stock that stays negative",
         {{"CJ1", "cj", "2024-01-01", 5, 50, 10, 0}, {"XS1", "xs", "2024-01-02", 10, 200, 20, 100},
          {"CJ2", "cj", "2024-01-03", 2, 24, 12, 0}, {"XS2", "xs", "2024-01-04", 1, 20, 20, 0}},
         false, {10.57, -42.28}, "100|10.57"},
        {"a sale of 0.3 at 9.99 costs 2.997", {{"CJ1", "cj", "2024-01-01", 1, 9.99, 9.99, 0}, {"XS1", "xs", "2024-01-02", 0.3, 6, 20, 2.997}},
         true, {9.99, 6.99}, "2.997"},
        {"a sale of 2.7 at 3.33 costs 8.991", {{"CJ1", "cj", "2024-01-01", 3, 9.99, 3.33, 0}, {"XS1", "xs", "2024-01-02", 2.7, 27, 10, 8.991}},
         true, {3.33, 1}, "8.991"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        execSql("delete from jxc_goodslist");
        execSql("delete from jxc_kcsp");
        execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl) values (?,?,0,0,0,0)", {P1, W1});
        for (const Row &r : c.rows) {
            const qint64 id = ledgerRow(P1, W1, r.djh, r.flag, r.date, r.sl, r.je, r.dj, r.zcb);
            if (QByteArray(r.flag) == "xs") // as the sale posted it
                execSql("update jxc_goodslist set gl_cbj=?,gl_lr=gl_je-gl_zcb where id=?", {r.sl ? r.zcb / r.sl : 0, id});
        }
        recalcGoodsListAll(); // the running figures as the postings walk them
        const QString posted = snapshot();
        const QString first = text("select id from jxc_goodslist order by gl_kdrq,id limit 1");
        recalcGoodsListCost(first, "0");
        const QString repaired = snapshot();
        if (c.sound) EXPECT_EQ(bookDiff(repaired, posted), "");
        else EXPECT_NE(repaired, posted);
        EXPECT_NEAR(num("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W1}), c.kcsp[0], 1e-9);
        EXPECT_NEAR(num("select kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W1}), c.kcsp[1], 1e-9);
        EXPECT_EQ(text("select group_concat(gl_zcb,'|') from (select gl_zcb from jxc_goodslist where gl_flag not in "
                       "('cj') order by gl_kdrq,id)"),
                  c.costs);
        expectChained(P1, W1);
        recalcGoodsListAll();
        EXPECT_EQ(bookDiff(snapshot(), repaired), "");
        recalcGoodsListCost(first, "0");
        EXPECT_EQ(bookDiff(snapshot(), repaired), "");
    }
}
