#include "tests/support/posting_fixture.h"
#include "engine/stock_rows.h"
#include "base/clock.h"
#include "books/data_module.h"

class StockRowsTest : public PostingTest {};

TEST_F(StockRowsTest, CostPriceSources)
{
    execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl) values (?,?,5,5,8.5,0)", {P1, W1});
    ledgerRow(P1, W1, "A", "cj", "2024-06-30 09:00", 1, 1, 1);
    execSql("update jxc_goodslist set gl_pjjj=7.123 where gl_djh='A'");
    ledgerRow(P1, W1, "B", "cj", "2024-06-30 18:00", 1, 1, 1);
    execSql("update jxc_goodslist set gl_pjjj=9 where gl_djh='B'");
    // At 10:00 a plain date covers the rows dated up to now only.
    EXPECT_EQ(costPrice(P1, W1, "2024-06-30"), 7.12);
    EXPECT_EQ(costPrice(P1, W1, "2024-06-30 23:59"), 9);
    EXPECT_EQ(costPrice(P1, W1, "2024-01-01"), 8.5); // no row yet: the stock row
    EXPECT_EQ(costPrice(P2, W1, "2024-06-30"), 0);   // nothing anywhere
    setParam("cs_cs009", "1");
    EXPECT_EQ(costPrice(P1, W1, "2024-06-30 23:59"), 8.5);
    setParam("cs_cs009", "0");
    // A fixed-cost product costs its g_jj whatever its history; empty g_jj is 0.
    execSql("update jxc_goods set g_gdcbj=1,g_jj=null where g_sn=?", {P1});
    EXPECT_EQ(costPrice(P1, W1, "2024-06-30 23:59"), 0);

    execSql("update jxc_goods set g_gdcbj=0,g_pjjj=3 where g_sn=?", {P2});
    ledgerRow(P2, W1, "Q", "qc", "2024-05-01", 1, 1, 1);
    execSql("update jxc_goodslist set gl_pjjj=4 where gl_djh='Q'");
    ledgerRow(P2, W1, "C", "cj", "2024-04-01", 1, 1, 1);
    execSql("update jxc_goodslist set gl_pjjj=5 where gl_djh='C'");
    const qint64 d1 = ledgerRow(P2, W1, "D", "cj", "2024-06-01", 1, 1, 1);
    // The first row of a day uses the last non-opening row of an earlier day.
    EXPECT_EQ(costPriceBefore(P2, W1, "2024-06-01", QString::number(d1)), 5);
    EXPECT_EQ(getKcsl(W1, P1), "5");
    EXPECT_EQ(getKcsl(W2, P1), "0");
}

TEST_F(StockRowsTest, BatchRows)
{
    subTkcsl(P1, W1, "5", "2026-01-01", "B1", "", "");
    EXPECT_EQ(text("select t_sl||'/'||t_jhrq from jxc_tkc where g_sn=? and t_ph='B1'", {P1}), "-5/2024-06-30");
    addTkcsl(P1, W1, "8", "2026-01-01", "B1", "", "");
    addTkcsl(P1, W1, "2", "2027-01-01", "B1", "", ""); // same batch number, other expiry: a row of its own
    EXPECT_EQ(num("select count(*) from jxc_tkc where g_sn=?", {P1}), 2);
    EXPECT_EQ(num("select t_sl from jxc_tkc where g_sn=? and t_yxq='2026-01-01'", {P1}), 3);
    // No batch number: the expiry is not kept, all such stock shares one row.
    addTkcsl(P2, W1, "4", "2026-01-01", "", "M1", "2024-01-01");
    subTkcsl(P2, W1, "-1", "2027-01-01", "", "", "");
    EXPECT_EQ(text("select t_sl||'/'||t_yxq||'/'||t_mjph from jxc_tkc where g_sn=?", {P2}), "5//");
    // "0" changes nothing, "0.0" is applied.
    addTkcsl(P3, W1, "0", "", "B9", "", "");
    EXPECT_EQ(num("select count(*) from jxc_tkc where g_sn=?", {P3}), 0);
    addTkcsl(P3, W1, "0.0", "", "B9", "", "");
    EXPECT_EQ(num("select count(*) from jxc_tkc where g_sn=?", {P3}), 1);
}

TEST_F(StockRowsTest, StockRowsOfThePseudoProductAndFromOpeningStock)
{
    ensureYhspKcsp("2024-06");
    EXPECT_EQ(num("select count(*) from jxc_kcsp where g_sn='00000000'"), 2);
    ensureYhspKcsp("2024-06");
    EXPECT_EQ(num("select count(*) from jxc_kcsp where g_sn='00000000'"), 2);

    execSql("insert into jxc_goodslist (g_sn,ck_sn,gl_flag,gl_sl,gl_dj,gl_zje,gl_kdrq) values (?,?,'qc',6,2.5,15,'2024-01-01')",
            {P1, W1});
    execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl) values (?,?,1,1,1,1)", {P1, W1});
    rebuildKcspFromQc(P1, W1);
    EXPECT_EQ(text("select kc_sl||'/'||kc_zsl||'/'||kc_cbj||'/'||kc_zcb||'/'||kc_xssl from jxc_kcsp where g_sn=?", {P1}),
              "6/6/2.5/15/0");
    execSql("delete from jxc_goodslist");
    rebuildKcspFromQc(P1, W1);
    EXPECT_EQ(num("select count(*) from jxc_kcsp where g_sn=?", {P1}), 0);
}
