// The till's batches where the goods leave: a batch the allocation proposed
// at the scan is taken again at the payment and the recall from the stock
// as it is then (two tills on one book, step by step), a batch the cashier
// picked stays, and every road asks or refuses by one expiry rule (the month).
#include "tests/pos/pos_fixture.h"
#include "base/refusal.h"
#include "books/batch_expiry.h"
#include "pos/checkout.h"
#include "pos/held_bills.h"
#include "pos/open_bill.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/workstation.h"

#include <functional>

using namespace pos;

namespace {

class TillBatches : public PosTest {
protected:
    // The batches of product gSn as "A0=1 A1=5 A2=5" and the stock row to match.
    void holdings(const QString &gSn, std::initializer_list<std::pair<const char *, double>> b)
    {
        double total = 0;
        for (const auto &[ph, sl] : b) {
            execSql("update jxc_tkc set t_sl=? where g_sn=? and t_ph=?", {sl, gSn, QString::fromLatin1(ph)});
            total += sl;
        }
        execSql("update jxc_kcsp set kc_sl=?,kc_zsl=? where g_sn=? and ck_sn=?", {total, total, gSn, kCk});
    }
    QString batches(const QString &gSn = QStringLiteral("10010001"))
    {
        return text("select group_concat(f,' ') from (select t_ph||'='||t_sl as f from jxc_tkc where g_sn=? and ck_sn=? "
                    "order by t_ph)",
                    {gSn, kCk});
    }
    // The bill's lines per batch: "A0=5 A1=2".
    QString billBatches(const QString &djh)
    {
        return text("select group_concat(f,' ') from (select t_ph||'='||sum(ls_sl) as f from jxc_lsxssp where gl_djh=? "
                    "group by t_ph order by t_ph)",
                    {djh});
    }
    // A new bill with one scan of the barcode (the proposed batch).
    Till scanned(const QString &code = QStringLiteral("6900001"), int times = 1)
    {
        Till t;
        t.djh = newBillNo();
        t.ckSn = kCk;
        for (int i = 0; i < times; ++i) addLine(t, lookupGoods(code, kCk).rows, 0);
        return t;
    }
    Sale saleOf(const Till &t, bool expiredAsked = false)
    {
        Sale s;
        s.djh = t.djh;
        s.ckSn = kCk;
        s.uSn = "100001";
        s.pay.due = s.pay.cash = billTotal(t.djh).toDouble();
        s.expiredAsked = expiredAsked;
        return s;
    }
    // Pays the bill: the refusal ("" when posted); `djh` the number it is posted under.
    QString pay(const Till &t, bool expiredAsked = false, QString *djh = nullptr)
    {
        return refusalOf([&] {
            const Posted p = postSale(saleOf(t, expiredAsked));
            if (djh) *djh = p.djh;
        });
    }
    static QString refusalOf(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const Refusal &r) {
            return r.text();
        }
        return {};
    }
    PanelInput panel(const Till &t, double qty, const QString &gSn = QStringLiteral("10010001"))
    {
        PanelInput in;
        in.id = text("select min(id) from jxc_lsxssp where gl_djh=?", {t.djh}).toLongLong();
        in.gSn = gSn;
        in.ckSn = kCk;
        in.spyj = in.spdj = text("select ls_dj from jxc_lsxssp where id=?", {in.id}).toDouble();
        in.tdzl = 1;
        in.xsl = qty;
        return in;
    }
};

// A0 holds 1, A1 5: two tills each scan one unit and both are proposed A0.
// The other till pays first; this till's payment takes A1, whether negative
// stock is refused (no refusal while A1 holds stock) or allowed (A0 never -1).
// A held bill recalled after A0 was sold out takes A1 the same way.
TEST_F(TillBatches, AProposedBatchSoldMeanwhileIsTakenAgainAtThePaymentAndTheRecall)
{
    for (const char *kc : {"False", "True"}) {
        SCOPED_TRACE(kc);
        csKc = kc;
        holdings("10010001", {{"A0", 1}, {"A1", 5}, {"A2", 5}});
        const Till mine = scanned();
        ASSERT_EQ(billBatches(mine.djh), "A0=1");
        Workstation other(QStringLiteral("李四"));
        other.run([&] { EXPECT_EQ(pay(scanned()), ""); });
        ASSERT_EQ(batches(), "A0=0 A1=5 A2=5");
        QString no;
        EXPECT_EQ(pay(mine, false, &no), "");
        EXPECT_EQ(batches(), "A0=0 A1=4 A2=5");
        EXPECT_EQ(billBatches(no), "A1=1");
        EXPECT_EQ(text("select t_ph from jxc_posxssp where gl_djh=?", {no}), "A1");

        // Held with one from A0; the other till sells A0's last 5; the recall takes A1.
        holdings("10010001", {{"A0", 5}, {"A1", 5}, {"A2", 5}});
        const Till held = scanned();
        holdBill(held.djh, {}, billTotal(held.djh), "100001", kCk);
        other.run([&] { EXPECT_EQ(pay(scanned("6900001", 5)), ""); });
        ASSERT_EQ(batches(), "A0=0 A1=5 A2=5");
        recallBill(held.djh);
        EXPECT_EQ(billBatches(held.djh), "A1=1");
        EXPECT_EQ(pay(held), "");
        EXPECT_EQ(batches(), "A0=0 A1=4 A2=5");
    }
}

// A batch the cashier picked from the goods list stays at the payment.
TEST_F(TillBatches, APickedBatchIsKeptAtThePayment)
{
    csKc = "True";
    Till t;
    t.djh = newBillNo();
    t.ckSn = kCk;
    const Lookup l = lookupGoods("XYJ", kCk);
    int a2 = -1;
    for (int r = 0; r < l.rows.rowCount(); ++r)
        if (l.rows.text(r, "t_ph") == "A2") a2 = r;
    ASSERT_GE(a2, 0);
    addLine(t, l.rows, a2, false);
    EXPECT_EQ(pay(t), "");
    EXPECT_EQ(batches(), "A0=5 A1=5 A2=4");
}

// F4 on a line: a picked batch keeps what it holds and only the rest is
// spread first expiring first; a proposed one is spread from the start.
TEST_F(TillBatches, ANewQuantityKeepsThePickedBatchAndSpreadsTheRest)
{
    const struct {
        bool picked;
        double qty;
        const char *lines;
    } cases[] = {{true, 2, "A2=2"}, {true, 7, "A0=2 A2=5"}, {false, 2, "A0=2"}, {false, 7, "A0=5 A1=2"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.picked) + " " + std::to_string(c.qty));
        execSql("delete from jxc_lsxssp");
        Till t;
        t.djh = newBillNo();
        t.ckSn = kCk;
        const Lookup l = lookupGoods("XYJ", kCk);
        int a2 = 0;
        for (int r = 0; r < l.rows.rowCount(); ++r)
            if (l.rows.text(r, "t_ph") == "A2") a2 = r;
        if (c.picked) addLine(t, l.rows, a2, false);
        else addLine(t, lookupGoods("6900001", kCk).rows, 0);
        EXPECT_EQ(confirmPanel(t.djh, panel(t, c.qty)), "");
        EXPECT_EQ(billBatches(t.djh), c.lines);
        EXPECT_DOUBLE_EQ(num("select sum(ls_zje) from jxc_lsxssp where gl_djh=?", {t.djh}), 100 * c.qty);
    }
}

// V1 valid 5, X1 expired last month 5: F4 to 8 spreads onto X1 only as
// its setting says (refused; asked, No; asked, Yes), nothing written before.
TEST_F(TillBatches, ANewQuantityOnAnExpiredBatchIsRefusedOrAsked)
{
    execSql("update jxc_tkc set t_ph='V1',t_sl=5 where g_sn='10010002'");
    addBatch("10010002", "X1", "2024-04", 5);
    const struct {
        bool refuse;
        int answer; // -1 no question
        const char *refusal, *lines;
    } cases[] = {{true, -1, "该批次商品已经过期，不能销售！", "V1=1"}, {false, 0, "", "V1=1"}, {false, 1, "", "V1=5 X1=3"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        sysParams.refuseExpiredSale = c.refuse;
        execSql("delete from jxc_lsxssp");
        const Till t = scanned("6900002");
        ASSERT_EQ(billBatches(t.djh), "V1=1");
        ScriptedPrompter ask;
        if (c.answer >= 0) ask.expect(kExpiredAsk, c.answer == 1);
        bool declined = false;
        EXPECT_EQ(confirmPanel(t.djh, panel(t, 8, "10010002"), &ask, &declined), QString::fromUtf8(c.refusal));
        EXPECT_EQ(ask.pending(), 0);
        EXPECT_EQ(declined, c.answer == 0);
        EXPECT_EQ(billBatches(t.djh), c.lines);
    }
}

// V1 holds 1, X1 (expired) 5; both tills are proposed V1, the other pays
// first. The payment's allocation would take X1: asked before the write
// (never with 过期商品不能销售 on); without a Yes the line stays on V1 and the
// stock check decides.
TEST_F(TillBatches, ThePaymentAsksBeforeTakingAnExpiredBatch)
{
    execSql("update jxc_tkc set t_ph='V1' where g_sn='10010002'");
    addBatch("10010002", "X1", "2024-04", 5);
    const struct {
        bool refuse, yes;
        const char *question, *refusal, *stock;
    } cases[] = {
        {false, true, "该批次商品已经过期，确定继续销售吗?", "", "V1=0 X1=4"},
        {false, false, "该批次商品已经过期，确定继续销售吗?", "该单据中至少一种商品库存批次不足，\r\n\r\n“10010002”批号“V1”：不能销售！", "V1=0 X1=5"},
        {true, true, "", "该单据中至少一种商品库存批次不足，\r\n\r\n“10010002”批号“V1”：不能销售！", "V1=0 X1=5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stock);
        sysParams.refuseExpiredSale = c.refuse;
        holdings("10010002", {{"V1", 1}, {"X1", 5}});
        execSql("delete from jxc_lsxssp where a_name=?", {adminName});
        const Till mine = scanned("6900002");
        Workstation other(QStringLiteral("李四"));
        other.run([&] { EXPECT_EQ(pay(scanned("6900002")), ""); });
        EXPECT_EQ(expiredQuestion(mine.djh, kCk), QString::fromUtf8(c.question));
        EXPECT_EQ(billBatches(mine.djh), "V1=1");
        EXPECT_EQ(pay(mine, c.yes), QString::fromUtf8(c.refusal));
        EXPECT_EQ(batches("10010002"), c.stock);
    }
}

} // namespace
