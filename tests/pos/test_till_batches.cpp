// The till's batches where the goods leave: a batch the allocation proposed
// at the scan is taken again at the payment and the recall from the stock
// as it is then (two tills on one book, step by step), a batch the cashier
// picked stays, and every road asks or refuses by one expiry rule (the month).
#include "tests/pos/till_window_fixture.h"
#include "base/refusal.h"
#include "books/batch_expiry.h"
#include "pos/checkout.h"
#include "pos/held_bills.h"
#include "pos/open_bill.h"
#include "pos/tf_posxs_fk.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/workstation.h"

#include <functional>

using namespace pos;

namespace {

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
    return queryScalar("select group_concat(f,' ') from (select t_ph||'='||t_sl as f from jxc_tkc where g_sn=? and ck_sn=? "
                       "order by t_ph)",
                       {gSn, kCk});
}
// The bill's lines per batch: "A0=5 A1=2".
QString billBatches(const QString &djh)
{
    return queryScalar("select group_concat(f,' ') from (select t_ph||'='||sum(ls_sl) as f from jxc_lsxssp where gl_djh=? "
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
    // Yes to the payment's question, on the batches it asks about.
    if (expiredAsked) expiredQuestion(t.djh, kCk, {}, &s.expiredAnswered);
    return s;
}
QString refusalOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Refusal &r) {
        return r.text();
    }
    return {};
}
// Pays the bill: the refusal ("" when posted); `djh` the number it is posted under.
QString pay(const Till &t, bool expiredAsked = false, QString *djh = nullptr)
{
    return refusalOf([&] {
        const Posted p = postSale(saleOf(t, expiredAsked));
        if (djh) *djh = p.djh;
    });
}
// The row of lookup l that names batch ph (-1 none): the cashier's pick.
int rowOf(const Lookup &l, const QString &ph)
{
    for (int r = 0; r < l.rows.rowCount(); ++r)
        if (l.rows.text(r, "t_ph") == ph) return r;
    return -1;
}
PanelInput panel(const Till &t, double qty, const QString &gSn = QStringLiteral("10010001"))
{
    PanelInput in;
    in.id = queryScalar("select min(id) from jxc_lsxssp where gl_djh=?", {t.djh}).toLongLong();
    in.gSn = gSn;
    in.ckSn = kCk;
    in.spyj = in.spdj = queryScalar("select ls_dj from jxc_lsxssp where id=?", {in.id}).toDouble();
    in.tdzl = 1;
    in.xsl = qty;
    return in;
}

class TillBatches : public PosTest {};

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
// (never with 过期商品不能销售 on, where the line stays on V1 and the stock
// check decides); a write that would take X1 unasked is refused, nothing
// written, and the next try asks.
TEST_F(TillBatches, ThePaymentAsksBeforeTakingAnExpiredBatch)
{
    execSql("update jxc_tkc set t_ph='V1' where g_sn='10010002'");
    addBatch("10010002", "X1", "2024-04", 5);
    const struct {
        bool refuse, yes;
        const char *question, *refusal, *stock;
    } cases[] = {
        {false, true, "该批次商品已经过期，确定继续销售吗?", "", "V1=0 X1=4"},
        {false, false, "该批次商品已经过期，确定继续销售吗?", "该批次商品已经过期，不能销售！", "V1=0 X1=5"},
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
        if (!c.refuse && !c.yes) EXPECT_EQ(billBatches(mine.djh), "V1=1");
    }
}

// The question before the payment, the write after it: a batch that
// expires in between (the question at 23:59 on 31 May, the payment at
// 00:01) or that the write's allocation moves the line onto (the other till
// sold V1 in between, only the expired X1 holds the goods) is not sold
// unasked. The payment is refused, nothing written, and asked at the next
// try; Yes sells it. Whether negative stock is refused or allowed.
TEST_F(TillBatches, ABatchExpiredSinceTheQuestionIsRefusedThenAsked)
{
    execSql("update jxc_tkc set t_ph='V1',t_yxq='2024-05' where g_sn='10010002'");
    addBatch("10010002", "X1", "2024-04", 0);
    const auto at = [](int month, int day, int h, int m) { setFixedNow(QDateTime(QDate(2024, month, day), QTime(h, m))); };
    const struct {
        const char *name;
        double v1, x1;
        std::function<void()> between; // after the question, before the write
        const char *after;
    } cases[] = {
        {"expired at midnight", 5, 0, [&] { at(6, 1, 0, 1); }, "V1=4 X1=0"},
        {"moved onto an expired batch", 1, 5,
         [] {
             Workstation other(QStringLiteral("李四"));
             other.run([] { EXPECT_EQ(pay(scanned("6900002")), ""); });
         },
         "V1=0 X1=4"},
    };
    for (const auto &c : cases) {
        for (const char *kc : {"False", "True"}) {
            SCOPED_TRACE(std::string(c.name) + ", cs_kc " + kc);
            csKc = kc;
            at(5, 31, 23, 58);
            holdings("10010002", {{"V1", c.v1}, {"X1", c.x1}});
            execSql("delete from jxc_lsxssp");
            const Till mine = scanned("6900002");
            at(5, 31, 23, 59);
            ASSERT_EQ(expiredQuestion(mine.djh, kCk), "");
            c.between();
            EXPECT_EQ(pay(mine), kExpiredRefused);
            EXPECT_EQ(billBatches(mine.djh), "V1=1");
            const QString before = batches("10010002");
            QSet<QString> toAsk;
            EXPECT_EQ(expiredQuestion(mine.djh, kCk, {}, &toAsk), kExpiredAsk);
            EXPECT_EQ(toAsk.size(), 1);
            EXPECT_EQ(pay(mine, true), "");
            EXPECT_NE(batches("10010002"), before);
            EXPECT_EQ(batches("10010002"), c.after);
        }
    }
    setFixedNow(QDateTime(QDate(2024, 5, 15), QTime(10, 0)));
}

// The same lines in the till's bill, the sale and its ledger rows, in order:
// "C0=1/280.00 C2=1/280.00".
QString recorded(const char *table, const char *qty, const char *amount, const QString &djh)
{
    return queryScalar(QStringLiteral("select group_concat(f,' ') from (select t_ph||'='||printf('%g',%2)||'/'||printf('%.2f',%3) as f "
                                      "from %1 where gl_djh=? order by id)")
                           .arg(QLatin1String(table), QLatin1String(qty), QLatin1String(amount)),
                       {djh});
}

// Boxes of 10 at 0 quantity decimals: a line of 2 boxes proposed on C0 and
// one box on C1; the other till takes 10 pieces of C0, so the payment
// spreads the 2 boxes over C0 and C1 and moves the single box to C2. The
// bill's lines, the sale's and the ledger's are that one allocation, line
// by line, not two that agree only by batch.
TEST_F(TillBatches, TheBillTheSaleAndTheLedgerRecordOneAllocation)
{
    cbjsNum = 0;
    addBatch("10010003", "C0", "2025-06-30", 0);
    addBatch("10010003", "C2", "2027-01-31", 0);
    for (const char *kc : {"False", "True"}) {
        SCOPED_TRACE(kc);
        csKc = kc;
        holdings("10010003", {{"C0", 25}, {"C1", 11}, {"C2", 11}});
        Till mine = scanned("6900003000010");
        ASSERT_EQ(confirmPanel(mine.djh, panel(mine, 2, "10010003")), "");
        addLine(mine, lookupGoods("6900003000010", kCk).rows, 0);
        ASSERT_EQ(billBatches(mine.djh), "C0=2 C1=1");
        Workstation other(QStringLiteral("李四"));
        other.run([&] { EXPECT_EQ(pay(scanned("6900003", 10)), ""); });
        QString no;
        ASSERT_EQ(pay(mine, false, &no), "");
        EXPECT_EQ(batches("10010003"), "C0=5 C1=1 C2=1");
        const QString bill = recorded("jxc_posxssp", "pos_sl", "pos_zje", no);
        EXPECT_EQ(bill, "C0=1/280.00 C2=1/280.00 C1=1/280.00");
        EXPECT_EQ(recorded("jxc_lsxssp", "ls_sl", "ls_zje", no), bill);
        EXPECT_EQ(recorded("jxc_goodslist", "gl_sysl", "gl_zje", no), bill);
    }
}

// A box of 10 at 0 quantity decimals from C0 6 / C1 6 pieces: no batch
// gives it whole, so it goes in pieces, 6 + 4, for the box's price spread
// over them (the last share takes what the cents leave), for a walk-in
// customer and a member at 0.9; the sale posts what the bill shows.
TEST_F(TillBatches, ABoxInPiecesIsSoldForTheBoxPrice)
{
    cbjsNum = 0;
    addBatch("10010003", "C0", "2025-06-30", 0);
    const struct {
        double boxPrice;
        const char *card, *rate, *lines, *total;
    } cases[] = {
        {280, "", "", "C0=6个/28.00/168.00 C1=4个/28.00/112.00", "280.00"},
        {280, "2024-001", "0.9", "C0=6个/28.00/151.20 C1=4个/28.00/100.80", "252.00"},
        {280.05, "", "", "C0=6个/28.01/168.03 C1=4个/28.01/112.02", "280.05"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        execSql("update jxc_goodsdw set g_sj=? where g_sptm='6900003000010'", {c.boxPrice});
        holdings("10010003", {{"C0", 6}, {"C1", 6}});
        Till t{newBillNo(), kCk, QString::fromLatin1(c.card), QString::fromLatin1(c.rate)};
        addLine(t, lookupGoods("6900003000010", kCk).rows, 0);
        EXPECT_EQ(text("select group_concat(f,' ') from (select t_ph||'='||printf('%g',ls_sl)||dw_name||'/'||printf('%.2f',ls_dj)||'/'||"
                       "printf('%.2f',ls_zje) as f from jxc_lsxssp where gl_djh=? order by id)",
                       {t.djh}),
                  c.lines);
        EXPECT_EQ(QString::number(billTotal(t.djh).toDouble(), 'f', 2), c.total);
        QString no;
        ASSERT_EQ(pay(t, false, &no), "");
        EXPECT_EQ(batches("10010003"), "C0=0 C1=2");
        EXPECT_EQ(text("select printf('%.2f',ls_yfje) from jxc_lsxsd where gl_djh=?", {no}), c.total);
        EXPECT_EQ(text("select printf('%.2f',sum(gl_zje)) from jxc_goodslist where gl_djh=?", {no}), c.total);
    }
}

// The box's pieces as the bill holds them: "C0=6个/28.00/151.20 C1=4个/28.00/100.80".
QString pieceLines(const QString &djh)
{
    return queryScalar("select group_concat(f,' ') from (select t_ph||'='||printf('%g',ls_sl)||dw_name||'/'||printf('%.2f',ls_dj)||'/'||"
                       "printf('%.2f',ls_zje) as f from jxc_lsxssp where gl_djh=? order by id)",
                       {djh});
}

// A box of 10 at 280.00 goes in pieces, 6 + 4 from C0 and C1, at the scan
// (no batch holds it whole; the bill may be held and recalled so) or at the
// recall (the other till took pieces of C0 while the box was held). A member chosen afterwards (level 0.9, or the
// member day's 0.8) prices the pieces as a member chosen before the scan
// would: the box's price spread over them at the member's rate; taken off,
// the box's price comes back. Never the piece price (30.00).
TEST_F(TillBatches, AMemberChosenAfterABoxWentInPiecesKeepsTheBoxPrice)
{
    cbjsNum = 0;
    addBatch("10010003", "C0", "2025-06-30", 0);
    enum Road { Scan, HeldInPieces, SplitAtRecall };
    const struct {
        Road road;
        const char *memberDay, *member, *walkIn;
    } cases[] = {
        {Scan, "", "C0=6个/28.00/151.20 C1=4个/28.00/100.80", "C0=6个/28.00/168.00 C1=4个/28.00/112.00"},
        {Scan, "1", "C0=6个/28.00/134.40 C1=4个/28.00/89.60", "C0=6个/28.00/168.00 C1=4个/28.00/112.00"},
        {HeldInPieces, "", "C0=6个/28.00/151.20 C1=4个/28.00/100.80", "C0=6个/28.00/168.00 C1=4个/28.00/112.00"},
        {SplitAtRecall, "", "C0=6个/28.00/151.20 C1=4个/28.00/100.80", "C0=6个/28.00/168.00 C1=4个/28.00/112.00"},
    };
    jfHyrzk = "0.8";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.member);
        hyrToday = QString::fromLatin1(c.memberDay);
        execSql("delete from jxc_lsxssp");
        if (c.road == Scan) {
            // As if the member had been chosen before the scan.
            holdings("10010003", {{"C0", 6}, {"C1", 6}});
            Till before{newBillNo(), kCk, "2024-001", "0.9"};
            addLine(before, lookupGoods("6900003000010", kCk).rows, 0);
            EXPECT_EQ(pieceLines(before.djh), c.member);
            execSql("delete from jxc_lsxssp");
        }
        Till t{newBillNo(), kCk, QString(), QString()};
        if (c.road == SplitAtRecall) {
            holdings("10010003", {{"C0", 10}, {"C1", 6}});
            addLine(t, lookupGoods("6900003000010", kCk).rows, 0);
            ASSERT_EQ(pieceLines(t.djh), "C0=1箱/280.00/280.00");
            holdBill(t.djh, QString(), billTotal(t.djh), "100001", kCk);
            Workstation other(QStringLiteral("李四"));
            other.run([&] { EXPECT_EQ(pay(scanned("6900003", 4)), ""); });
            ASSERT_EQ(batches("10010003"), "C0=6 C1=6");
            recallBill(t.djh);
        } else {
            holdings("10010003", {{"C0", 6}, {"C1", 6}});
            addLine(t, lookupGoods("6900003000010", kCk).rows, 0);
            if (c.road == HeldInPieces) {
                holdBill(t.djh, QString(), billTotal(t.djh), "100001", kCk);
                recallBill(t.djh);
            }
        }
        ASSERT_EQ(pieceLines(t.djh), c.walkIn);
        t.cardNo = "2024-001";
        t.hlZk = "0.9";
        repriceBill(t, "100003");
        EXPECT_EQ(pieceLines(t.djh), c.member);
        t.cardNo.clear();
        t.hlZk.clear();
        repriceBill(t, QString());
        EXPECT_EQ(pieceLines(t.djh), c.walkIn);
        EXPECT_EQ(QString::number(billTotal(t.djh).toDouble(), 'f', 2), "280.00");
    }
    hyrToday.clear();
}

// A box in pieces (C0 6 + C1 4, a dozen C0 6 + C1 6) keeps its price to the
// cent however often the bill is repriced: a member chosen after the scan
// gives what choosing the member first gives, line by line, and taking the
// member off gives the box's price back.
TEST_F(TillBatches, ARepricedBoxInPiecesKeepsItsPriceToTheCent)
{
    cbjsNum = 0;
    addBatch("10010003", "C0", "2025-06-30", 0);
    const struct {
        double boxPrice, factor;
        const char *walkIn, *member;
    } cases[] = {
        {280.05, 10, "280.05", "252.05"},
        {283.33, 10, "283.33", "255.00"},
        {100, 12, "100.00", "90.00"},
    };
    const auto total = [](const QString &djh) { return QString::number(billTotal(djh).toDouble(), 'f', 2); };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.boxPrice);
        execSql("update jxc_goodsdw set g_sj=?,g_zhxs=? where g_sptm='6900003000010'", {c.boxPrice, c.factor});
        holdings("10010003", {{"C0", 6}, {"C1", 6}});
        execSql("delete from jxc_lsxssp");
        Till first{newBillNo(), kCk, "2024-001", "0.9"};
        addLine(first, lookupGoods("6900003000010", kCk).rows, 0);
        const QString memberLines = pieceLines(first.djh);
        EXPECT_EQ(total(first.djh), c.member);
        execSql("delete from jxc_lsxssp");
        Till t{newBillNo(), kCk, QString(), QString()};
        addLine(t, lookupGoods("6900003000010", kCk).rows, 0);
        const QString walkInLines = pieceLines(t.djh);
        EXPECT_EQ(total(t.djh), c.walkIn);
        for (int round = 0; round < 2; ++round) {
            t.cardNo = "2024-001";
            t.hlZk = "0.9";
            repriceBill(t, "100003");
            EXPECT_EQ(pieceLines(t.djh), memberLines);
            EXPECT_EQ(total(t.djh), c.member);
            t.cardNo.clear();
            t.hlZk.clear();
            repriceBill(t, QString());
            EXPECT_EQ(pieceLines(t.djh), walkInLines);
            EXPECT_EQ(total(t.djh), c.walkIn);
        }
    }
}

// F4 raising a box's piece line by one: the box keeps its price and the
// extra piece is priced as a piece scanned after the box, 30.00 at the
// member's rate; lowering it leaves the pieces at the box's price by the piece.
TEST_F(TillBatches, AnExtraPieceOnABoxsPieceLineIsPricedAsAPiece)
{
    cbjsNum = 0;
    addBatch("10010003", "C0", "2025-06-30", 0);
    const struct {
        const char *card, *rate;
        double qty;
        const char *lines, *total;
    } cases[] = {
        {"", "", 7, "C0=6个/28.00/168.00 C1=4个/28.00/112.00 C1=1个/30.00/30.00", "310.00"},
        {"2024-001", "0.9", 7, "C0=6个/28.00/151.20 C1=4个/28.00/100.80 C1=1个/30.00/27.00", "279.00"},
        {"", "", 5, "C0=5个/28.00/140.00 C1=4个/28.00/112.00", "252.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        execSql("delete from jxc_lsxssp");
        holdings("10010003", {{"C0", 6}, {"C1", 6}});
        Till t{newBillNo(), kCk, QString::fromLatin1(c.card), QString::fromLatin1(c.rate)};
        addLine(t, lookupGoods("6900003000010", kCk).rows, 0);
        PanelInput in = panel(t, c.qty, "10010003");
        in.spdj = queryScalar("select ls_dhdj from jxc_lsxssp where id=?", {in.id}).toDouble();
        in.tdzl = queryScalar("select ls_dzl from jxc_lsxssp where id=?", {in.id}).toDouble();
        in.cardNo = t.cardNo;
        in.hlZk = t.hlZk;
        ASSERT_EQ(confirmPanel(t.djh, in), "");
        EXPECT_EQ(text("select group_concat(f,' ') from (select t_ph||'='||printf('%g',ls_sl)||dw_name||'/'||printf('%.2f',ls_dj)||"
                       "'/'||printf('%.2f',ls_zje) as f from jxc_lsxssp where gl_djh=? and ls_sl>0 order by t_ph,id)",
                       {t.djh}),
                  QString::fromUtf8(c.lines));
        EXPECT_EQ(QString::number(billTotal(t.djh).toDouble(), 'f', 2), c.total);
    }
}

// With repeated scans adding up, a piece scanned after a box went in
// pieces is a line of its own at the piece price: the box's pieces are not
// a piece line to add to.
TEST_F(TillBatches, APieceScannedAfterABoxInPiecesIsSoldAtThePiecePrice)
{
    cbjsNum = 0;
    csPossk = "True";
    addBatch("10010003", "C0", "2025-06-30", 0);
    holdings("10010003", {{"C0", 6}, {"C1", 6}});
    Till t{newBillNo(), kCk, QString(), QString()};
    addLine(t, lookupGoods("6900003000010", kCk).rows, 0);
    addLine(t, lookupGoods("6900003", kCk).rows, 0);
    EXPECT_EQ(pieceLines(t.djh), "C0=6个/28.00/168.00 C1=4个/28.00/112.00 C1=1个/30.00/30.00");
    csPossk = "False";
}

class TillCheckout : public TillWindow {};

// F5 at the till checks the batches the payment will take, not those the
// scan proposed: the other till sold a proposed batch meanwhile, the
// payment goes to the batches that hold the goods now (whether negative
// stock is refused or allowed), and where only an expired batch holds them
// the question or refusal is about it, before the payment dialog opens.
TEST_F(TillCheckout, F5ChecksTheBatchesThePaymentWillTake)
{
    addBatch("10010003", "C0", "2025-06-30", 0); // expires before C1
    execSql("update jxc_tkc set t_ph='E1' where g_sn='10010002'");
    addBatch("10010002", "X1", "2024-04", 5); // expired last month
    const QString expiredAsk = kSaleExpiredAsk, expiredRefused = kSaleExpiredRefused;
    struct Case {
        const char *name;
        std::function<void()> stock;
        std::function<void(Till &)> mine; // this till's bill
        std::function<void()> other;      // the other till's sale, paid first
        bool refuseExpired;
        QString box; // the question (Yes) or refusal at F5
        const char *gSn, *after;
    };
    const Case cases[] = {
        {"A0 1 / A1 5", [] { holdings("10010001", {{"A0", 1}, {"A1", 5}, {"A2", 5}}); },
         [](Till &t) { addLine(t, lookupGoods("6900001", kCk).rows, 0); }, [] { EXPECT_EQ(pay(scanned()), ""); }, false, {},
         "10010001", "A0=0 A1=4 A2=5"},
        {"A0 2 / A1 1 / A2 5", [] { holdings("10010001", {{"A0", 2}, {"A1", 1}, {"A2", 5}}); },
         [](Till &t) {
             for (int i = 0; i < 2; ++i) addLine(t, lookupGoods("6900001", kCk).rows, 0);
         },
         [] { EXPECT_EQ(pay(scanned("6900001", 2)), ""); }, false, {}, "10010001", "A0=0 A1=0 A2=4"},
        {"F4 7 on a picked A2", [] { holdings("10010001", {{"A0", 5}, {"A1", 5}, {"A2", 5}}); },
         [](Till &t) {
             const Lookup l = lookupGoods("XYJ", kCk);
             addLine(t, l.rows, rowOf(l, "A2"), false);
             EXPECT_EQ(confirmPanel(t.djh, panel(t, 7)), "");
             EXPECT_EQ(billBatches(t.djh), "A0=2 A2=5");
         },
         [] { EXPECT_EQ(pay(scanned("6900001", 5)), ""); }, false, {}, "10010001", "A0=0 A1=3 A2=0"},
        {"a box proposed on C0", [] { holdings("10010003", {{"C0", 10}, {"C1", 10}}); },
         [](Till &t) {
             addLine(t, lookupGoods("6900003000010", kCk).rows, 0);
             EXPECT_EQ(billBatches(t.djh), "C0=1");
         },
         [] { EXPECT_EQ(pay(scanned("6900003")), ""); }, false, {}, "10010003", "C0=9 C1=0"},
        {"E1 sold out, X1 expired: asked", [] { holdings("10010002", {{"E1", 1}, {"X1", 5}}); },
         [](Till &t) { addLine(t, lookupGoods("6900002", kCk).rows, 0); }, [] { EXPECT_EQ(pay(scanned("6900002")), ""); },
         false, expiredAsk, "10010002", "E1=0 X1=4"},
        {"E1 sold out, X1 expired: refused", [] { holdings("10010002", {{"E1", 1}, {"X1", 5}}); },
         [](Till &t) { addLine(t, lookupGoods("6900002", kCk).rows, 0); }, [] { EXPECT_EQ(pay(scanned("6900002")), ""); },
         true, expiredRefused, "10010002", "E1=0 X1=5"},
    };
    for (const Case &c : cases) {
        for (const char *kc : {"0", "1"}) {
            SCOPED_TRACE(std::string(c.name) + ", cs_kc " + kc);
            // As the till reads them whenever it is activated; a box is whole.
            execSql("update jxc_xtcs set cs_kc=?,cs_cs017=?,cs_cbjs='0'", {QString::fromLatin1(kc), c.refuseExpired ? 1 : 0});
            c.stock();
            const bool paid = !c.refuseExpired;
            dialogs.expect("F_PosMainForm", [&](QDialog *d) {
                auto *till = static_cast<TF_PosMainForm *>(d);
                ASSERT_EQ(cbjsNum, 0);
                ASSERT_EQ(isTrue(csKc), kc == std::string("1"));
                ASSERT_EQ(sysParams.refuseExpiredSale, c.refuseExpired);
                Till t{till->gldjh->text(), kCk, {}, {}};
                c.mine(t);
                till->setInitValue(t.djh);
                till->openGridViewData();
                Workstation other(QStringLiteral("李四"));
                other.run(c.other);
                if (!c.box.isEmpty()) boxes.expect(c.box, Msg::Answer::Yes);
                if (paid)
                    dialogs.expect("F_Posxs_Fk", [](QDialog *f) {
                        ui::setText(f, "tfkje", ui::text(f, "yfje"));
                        ui::key(f, Qt::Key_F5);
                    });
                ui::key(d, Qt::Key_F5);
                EXPECT_EQ(till->gldjh->text() != t.djh, paid);
                if (!paid) {
                    deleteAll(till->gldjh->text());
                    till->openGridViewData();
                }
                boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
                ui::key(d, Qt::Key_Escape);
            });
            {
                TF_PosMainForm till;
                till.showModal();
            }
            EXPECT_EQ(dialogs.pending(), 0);
            EXPECT_EQ(batches(QString::fromLatin1(c.gSn)), QString::fromLatin1(c.after));
        }
    }
}

// Only the expired X1 holds the thermometer. The cashier says Yes at the
// scan (or to a new quantity in the panel); F5 and the payment dialog do
// not ask again about the batch answered on this bill, and the payment takes
// it.
TEST_F(TillCheckout, AnExpiredBatchAnsweredOnTheBillIsAskedOnce)
{
    execSql("update jxc_tkc set t_ph='E1' where g_sn='10010002'");
    addBatch("10010002", "X1", "2024-04", 5);
    for (const bool panelToo : {false, true}) {
        SCOPED_TRACE(panelToo ? "scan and panel" : "scan");
        execSql("update jxc_xtcs set cs_cs017=0");
        holdings("10010002", {{"E1", 0}, {"X1", 5}});
        dialogs.expect("F_PosMainForm", [&](QDialog *d) {
            auto *till = static_cast<TF_PosMainForm *>(d);
            const QString djh = till->gldjh->text();
            boxes.expect(kExpiredAsk, Msg::Answer::Yes);
            type(d, "6900002");
            ASSERT_EQ(billBatches(djh), "X1=1");
            if (panelToo) {
                ScriptedPrompter none;
                QSet<QString> answered = {productBatchKey("10010002", {"X1", "2024-04", "2024-01-01", "", 0})};
                bool declined = false;
                ASSERT_EQ(confirmPanel(djh, panel(Till{djh, kCk, {}, {}}, 2, "10010002"), &none, &declined, &answered), "");
                EXPECT_FALSE(declined);
                EXPECT_EQ(none.asked().size(), 0u);
                till->openGridViewData();
            }
            dialogs.expect("F_Posxs_Fk", [](QDialog *f) {
                ui::setText(f, "tfkje", ui::text(f, "yfje"));
                ui::key(f, Qt::Key_F5);
            });
            ui::key(d, Qt::Key_F5);
            EXPECT_NE(till->gldjh->text(), djh);
            boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
            ui::key(d, Qt::Key_Escape);
        });
        {
            TF_PosMainForm till;
            till.showModal();
        }
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(batches("10010002"), panelToo ? "E1=0 X1=3" : "E1=0 X1=4");
    }
}

// The answer goes with the line it was given for. The cashier says Yes to
// the expired X1 at a scan, then deletes that line (删除全部, or the line
// alone): the bill keeps its number for the next customer, whose line is
// proposed E1; the other till sells E1 meanwhile, so the payment would move
// the line onto X1, and F5 asks about it again (No: nothing sold).
TEST_F(TillCheckout, AnExpiryAnswerGoesWithTheLinesItWasGivenFor)
{
    execSql("update jxc_tkc set t_ph='E1' where g_sn='10010002'");
    addBatch("10010002", "X1", "2024-04", 5);
    execSql("update jxc_xtcs set cs_cs017=0");
    for (const bool all : {true, false}) {
        SCOPED_TRACE(all ? "删除全部" : "the line deleted");
        holdings("10010002", {{"E1", 0}, {"X1", 5}});
        dialogs.expect("F_PosMainForm", [&](QDialog *d) {
            auto *till = static_cast<TF_PosMainForm *>(d);
            const QString djh = till->gldjh->text();
            boxes.expect(kExpiredAsk, Msg::Answer::Yes);
            type(d, "6900002");
            ASSERT_EQ(billBatches(djh), "X1=1");
            if (all) {
                boxes.expect("您确定要删除所有信息吗！", Msg::Answer::Yes);
                till->delAllRec();
            } else {
                till->openGridViewData();
                till->delCurrRec();
            }
            ASSERT_EQ(billBatches(djh), "");
            ASSERT_EQ(till->gldjh->text(), djh);
            holdings("10010002", {{"E1", 1}, {"X1", 5}});
            type(d, "6900002");
            ASSERT_EQ(billBatches(djh), "E1=1");
            Workstation other(QStringLiteral("李四"));
            other.run([] { EXPECT_EQ(pay(scanned("6900002")), ""); });
            boxes.expect(kSaleExpiredAsk, Msg::Answer::No);
            ui::key(d, Qt::Key_F5);
            EXPECT_EQ(till->gldjh->text(), djh);
            deleteAll(djh);
            till->openGridViewData();
            boxes.expect("是否要退出POS系统？", Msg::Answer::Yes);
            ui::key(d, Qt::Key_Escape);
        });
        {
            TF_PosMainForm till;
            till.showModal();
        }
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(boxes.pending(), 0);
        EXPECT_EQ(batches("10010002"), "E1=0 X1=5");
    }
}

} // namespace
