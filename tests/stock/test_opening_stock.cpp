// Opening stock by batch: batches folding into the one opening row, deletes
// that recompute it or remove everything, the refusals, the weighted
// average over warehouses, the batch fill and a stock row without opening
// row.
#include "tests/support/posting_fixture.h"
#include "books/login_state.h"
#include "books/settlement.h"
#include "engine/ledger_walk.h"
#include "engine/post_docs.h"
#include "stock/opening_stock.h"

using namespace openingstock;

namespace {

class OpeningStockTest : public PostingTest {
protected:
    QString opening(const QString &g, const QString &ck)
    {
        return text("select gl_kdrq||'|'||gl_sl||'|'||gl_zje||'|'||gl_dj||'|'||ifnull(t_ph,'') from jxc_goodslist "
                    "where gl_flag='qc' and g_sn=? and ck_sn=?",
                    {g, ck});
    }
    QString stock(const QString &g, const QString &ck)
    {
        return text("select kc_sl||'|'||kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {g, ck});
    }
    double gkc(const QString &g) { return num("select g_kc from jxc_goods where g_sn=?", {g}); }
    QVector<qint64> batches(const QString &g, const QString &ck)
    {
        const ResultSet rs = openSelect("select id from jxc_tkc where g_sn=? and ck_sn=? order by id", {g, ck});
        QVector<qint64> ids;
        for (int i = 0; i < rs.rowCount(); ++i) ids << rs.value(i, 0).toLongLong();
        return ids;
    }
};

TEST_F(OpeningStockTest, BatchesFoldIntoOneOpeningRowAndDeletesUndoThem)
{
    ASSERT_EQ(addBatch(P1, W1, {"A-1/2", "2024-01-01", "2026-01", "M1", 10, 5}), "");
    ASSERT_EQ(addBatch(P1, W1, {"B", "", "", "", 5, 8}), "");
    EXPECT_EQ(opening(P1, W1), "2019-01-01|15|90|6|B");
    EXPECT_EQ(num("select count(*) from jxc_goodslist where g_sn=?", {P1}), 1);
    EXPECT_EQ(stock(P1, W1), "15|6");
    EXPECT_EQ(text("select group_concat(t_ph||':'||t_sl) from jxc_tkc where g_sn=?", {P1}), "A-1/2:10,B:5");
    EXPECT_EQ(gkc(P1), 15);
    EXPECT_EQ(text("select g_jj||'|'||g_scjj||'|'||g_pjjj from jxc_goods where g_sn=?", {P1}), "6|6|6");

    // A batch changed: the opening row follows it.
    const QVector<qint64> ids = batches(P1, W1);
    ASSERT_EQ(ids.size(), 2);
    ASSERT_EQ(changeBatch(P1, W1, ids[1], {"B", "", "", "", 10, 6}), "");
    EXPECT_EQ(opening(P1, W1), "2019-01-01|20|120|6|B");
    EXPECT_EQ(gkc(P1), 20);

    // One of two deleted: recomputed from the rest; the last: stock, ledger and batch rows go.
    Deleted d = deleteBatches(W1, {batches(P1, W1)[0]});
    EXPECT_EQ(d.count, 1);
    EXPECT_EQ(opening(P1, W1), "2019-01-01|10|60|6|B");
    EXPECT_EQ(stock(P1, W1), "10|6");
    EXPECT_EQ(gkc(P1), 10);
    d = deleteBatches(W1, batches(P1, W1));
    EXPECT_EQ(d.count, 1);
    EXPECT_EQ(stock(P1, W1), "");
    EXPECT_EQ(num("select count(*) from jxc_goodslist where g_sn=?", {P1}), 0);
    EXPECT_EQ(num("select count(*) from jxc_tkc where g_sn=?", {P1}), 0);
    EXPECT_EQ(gkc(P1), 0);
}

// Opening stock holds its value as its batches give it at every price place,
// totals not rounded: 2.5 at 1,219 is 3,047.50 (not 3,048 at whole-unit
// prices), one batch of two deleted leaves 1.5 at 1,219 (1,828.50), and the
// recalculation keeps it.
TEST_F(OpeningStockTest, ValueKeepsTheAmountOfItsBatchesAtEveryPricePlace)
{
    setParam("cs_zjews", "0");
    for (const char *places : {"0", "2", "4"}) {
        SCOPED_TRACE(places);
        Transaction scenario(db()); // rolled back
        setParam("cs_xsws", places);
        setParam("cs_jews", places);
        ASSERT_EQ(addBatch(P1, W1, {"A", "", "", "", 2.5, 1219}), "");
        const auto value = [&] {
            return text("select gl_kczje||'|'||gl_zje from jxc_goodslist where gl_flag='qc' and g_sn=? and ck_sn=?", {P1, W1}) + " / " +
                   text("select kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W1});
        };
        EXPECT_EQ(value(), "3047.5|3047.5 / 3047.5");
        ASSERT_EQ(addBatch(P1, W1, {"B", "", "", "", 1, 1219}), "");
        EXPECT_EQ(value(), "4266.5|4266.5 / 4266.5");
        ASSERT_EQ(deleteBatches(W1, {batches(P1, W1)[0]}).count, 1);
        EXPECT_EQ(value(), "1219|1219 / 1219");
        ASSERT_EQ(changeBatch(P1, W1, batches(P1, W1)[0], {"B", "", "", "", 1.5, 1219}), "");
        EXPECT_EQ(value(), "1828.5|1828.5 / 1828.5");
        recalcGoodsListAll();
        EXPECT_EQ(value(), "1828.5|1828.5 / 1828.5");
    }
}

// The only batch of a pair changed: the opening row stands as entering the
// batch writes it, at its price, and so does the average; the rounding the
// old value carried is no stock (0.1 @ 20.75 changed to 0.1 @ 20.72: not
// 20.80).
TEST_F(OpeningStockTest, TheOnlyBatchChangedStandsAsEnteringItWrites)
{
    const struct {
        double q0, c0, q1, c1;
    } cases[] = {{0.1, 20.75, 0.1, 20.72}, {0.3, 20.73, 0.7, 13.35}, {2.5, 1219, 1.5, 1219}, {3, 7.125, 0.2, 0.05}};
    const auto written = [&] {
        return opening(P2, W2) + " / " + stock(P2, W2) + " / " + text("select g_pjjj from jxc_goods where g_sn=?", {P2});
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.c1);
        QString changed;
        {
            Transaction scenario(db()); // rolled back
            ASSERT_EQ(addBatch(P2, W2, {"", "", "", "", c.q0, c.c0}), "");
            ASSERT_EQ(changeBatch(P2, W2, batches(P2, W2)[0], {"", "", "", "", c.q1, c.c1}), "");
            changed = written();
        }
        Transaction scenario(db()); // rolled back
        ASSERT_EQ(addBatch(P2, W2, {"", "", "", "", c.q1, c.c1}), "");
        EXPECT_EQ(changed, written());
    }
}

// Batches of fractional quantities changed to nothing leave an opening row
// of nothing, not a float's dust that the average would divide by.
TEST_F(OpeningStockTest, FractionalBatchesChangedToNothingHoldNothing)
{
    ASSERT_EQ(addBatch(P1, W1, {"A", "", "", "", 0.1, 10}), "");
    ASSERT_EQ(addBatch(P1, W1, {"B", "", "", "", 0.2, 20}), "");
    for (qint64 id : batches(P1, W1)) ASSERT_EQ(changeBatch(P1, W1, id, {"C", "", "", "", 0, 20}), "");
    EXPECT_EQ(text("select gl_sl||'|'||gl_zje from jxc_goodslist where gl_flag='qc' and g_sn=?", {P1}), "0|0");
    EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W1}), 0);
    EXPECT_LE(num("select g_pjjj from jxc_goods where g_sn=?", {P1}), 20);
}

TEST_F(OpeningStockTest, RefusalsChangeNothing)
{
    addReceipt({"CJ24030110001", "2024-03-01 09:00", W1, {}, 50, 50}, {{P2, 10, 10, 5, 50}});
    ASSERT_EQ(auditCj("CJ24030110001"), "");
    const struct { QString g, ck; Batch b; const char *refusal; } cases[] = {
        {P1, W1, {"", "", "", "", -5, 3}, "期初数量不能小于0，不能保存！"},
        {P1, W1, {"", "", "", "", 5, -3}, "期初成本价不能小于0，不能保存！"},
        {P1, W1, {"", "", "", "", 1e300 * 1e300, 3}, "期初数量不是有效的数值，不能保存！"},
        {P2, W1, {"", "", "", "", 5, 3}, "该商品已经发生业务，不能重复建账！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal);
        const QString before = snapshot();
        EXPECT_EQ(addBatch(c.g, c.ck, c.b), QString::fromUtf8(c.refusal));
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_EQ(changeBatch(P2, W1, 1, {"", "", "", "", 5, 3}), "该商品发生过业务，不能修改建账信息！");
    // Another warehouse takes it; the in-use product is reported on delete and kept.
    ASSERT_EQ(addBatch(P2, W2, {"", "", "", "", 20, 15}), "");
    // Stock elsewhere: the average is weighted over both warehouses, the preset prices take the entry.
    EXPECT_EQ(text("select g_kc||'|'||g_jj||'|'||g_pjjj from jxc_goods where g_sn=?", {P2}), "30|15|11.67");
    execSql("insert into jxc_tkc (g_sn,ck_sn,t_sl,t_ph) values (?,?,1,'X')", {P2, W1});
    const Deleted d = deleteBatches(W1, batches(P2, W1));
    EXPECT_EQ(d.count, 0);
    EXPECT_EQ(d.inUse.size(), 2);
    EXPECT_TRUE(d.inUse[0].contains("CJ24030110001")) << d.inUse[0].toStdString();
}

// A settlement turns the business it settles into carry-forward rows ("qc"
// without a number, like an opening row): the stock they carry is business
// still, and no opening-stock entry adds to it, changes it or deletes it.
TEST_F(OpeningStockTest, StockCarriedForwardBySettlementStaysBusiness)
{
    addReceipt({"CJ24030110001", "2024-03-01 09:00", W1, {}, 50, 50}, {{P2, 10, 10, 5, 50, -1, "B1"}});
    ASSERT_EQ(auditCj("CJ24030110001"), "");
    addSale({"XS24030210001", "2024-03-02 09:00", W1, {}, 30, 30}, {{P2, 3, 3, 10, 30, -1, "B1", {}, 15}});
    ASSERT_EQ(auditXs("XS24030210001"), "");
    settleBooks("2024-06-30");
    ASSERT_EQ(text("select gl_flag||'|'||ifnull(gl_djh,'')||'|'||gl_kc from jxc_goodslist where g_sn=? and ck_sn=?", {P2, W1}),
              "qc||7");
    const QString before = snapshot();
    EXPECT_EQ(addBatch(P2, W1, {"", "", "", "", 5, 3}), "该商品已经发生业务，不能重复建账！");
    const QVector<qint64> ids = batches(P2, W1);
    ASSERT_FALSE(ids.isEmpty());
    EXPECT_EQ(changeBatch(P2, W1, ids[0], {"B1", "", "", "", 5, 3}), "该商品发生过业务，不能修改建账信息！");
    const Deleted d = deleteBatches(W1, ids);
    EXPECT_EQ(d.count, 0);
    ASSERT_EQ(d.inUse.size(), ids.size());
    EXPECT_TRUE(d.inUse[0].endsWith("有数据结算结转的库存，不能删除！")) << d.inUse[0].toStdString();
    EXPECT_FALSE(d.inUse[0].contains("单据号")) << d.inUse[0].toStdString();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {P2, W1}), 7);
}

TEST_F(OpeningStockTest, FillSkipsStockedProductsAndAStockRowWithoutOpeningRow)
{
    execSql("update jxc_goods set g_jj=7");
    execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl) values (?,?,3,3,2,0)", {P3, W1});
    execSql("update jxc_goods set g_kc=3 where g_sn=?", {P3});
    EXPECT_EQ(fill(W1, "", {"F1", "2024-06-01", "2026-06", "", 2, 0}), 2);
    EXPECT_EQ(opening(P1, W1), "2019-01-01|2|14|7|F1");
    EXPECT_EQ(opening(P3, W1), "");
    EXPECT_EQ(gkc(P2), 2);

    // The stock row without opening row takes the first batch's path; the product's stock moves by the row's change.
    ASSERT_EQ(addBatch(P3, W1, {"", "2024-06-01", "2026-06", "M", 5, 4}), "");
    EXPECT_EQ(opening(P3, W1), "2019-01-01|5|20|4|");
    EXPECT_EQ(stock(P3, W1), "5|4");
    EXPECT_EQ(gkc(P3), 5);
    // An empty batch number keeps no production date, expiry or sterilisation batch.
    EXPECT_EQ(text("select ifnull(t_scrq,'')||ifnull(t_yxq,'')||ifnull(t_mjph,'') from jxc_tkc where g_sn=?", {P3}), "");
}

} // namespace
