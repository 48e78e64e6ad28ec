// The cost difference repair as the summary's 差额核对 opens it, with the
// summary's rows: a receipt entered after a sale but dated before it leaves
// the sale at the old cost; a difference of exactly 1 is not repaired unless
// asked, and "修改原始单据的价格" carries the new cost into the sale's lines.
// A book the postings wrote with the forms' amounts is what the repair and
// the recalculation write: they change nothing.
#include "base/numbers.h"
#include "books/doc_kinds.h"
#include "books/line_cost.h"
#include "books/login_state.h"
#include "base/refusal.h"
#include "engine/post_docs.h"
#include "engine/post_env.h"
#include "engine/post_split_docs.h"
#include "engine/stock_repair.h"
#include "engine/stock_rows.h"
#include "engine/un_check.h"
#include "stock/split_docs.h"
#include "stock/stock_docs.h"
#include "stock/stocktake.h"
#include "tests/support/scripted_prompter.h"
#include "ui/form_registry.h"
#include "ui/query_form/query_args.h"
#include "tests/support/posting_fixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QRandomGenerator>
#include <cmath>

namespace {
class CostRepairTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        addReceipt({"CJ1", "2024-06-01"}, {{P1, 10, 10, 5, 50}});
        checkCj("CJ1");
        addSale({"XS1", "2024-06-05"}, {{P1, 4, 4, 20, 80, -1, {}, {}, 20}});
        checkXs("XS1");
        addReceipt({"CJ2", "2024-06-03"}, {{P1, 10, 10, 8, 80}}); // entered later, dated before the sale
        checkCj("CJ2");
    }
    // Opens the repair as the summary does; true when it ran.
    bool repair(double difference, const std::function<void(QDialog *)> &answer)
    {
        CostDifferenceRows rows;
        rows.rows = {{"00000000", "折扣", 50}, {P1, "血压计", difference}};
        rows.current = 1;
        rows.from = "2024-06-01";
        dialogs.expect("F_Jxctj_Cehd", [answer](QDialog *d) {
            EXPECT_TRUE(ui::text(d, "tmsg").startsWith("当前商品：10010001  血压计，差额："));
            EXPECT_EQ(ui::find<QDateEdit>(d, "tdate")->date(), QDate(2024, 6, 1));
            answer(d);
        });
        return openForm("TF_Jxctj_Cehd", nullptr, QVariant::fromValue(rows)).toBool();
    }
    double saleCost() { return num("select ls_cbj from jxc_lsxssp where gl_djh='XS1'"); }
};
} // namespace

TEST_F(CostRepairTest, DifferenceOfOneOnlyWhenAskedAndTheSaleLinesWithTheFlag)
{
    const double before = saleCost();
    ASSERT_NE(before, 6.5);
    const QString ledgerBefore = text("select gl_cbj from jxc_goodslist where gl_djh='XS1'");

    // No: nothing runs
    boxes.expect("金额核对会修改数据", Msg::Answer::No);
    EXPECT_FALSE(repair(1, [](QDialog *d) { ui::key(d, Qt::Key_F5); }));

    // a difference of exactly 1 is left alone
    boxes.expect("金额核对会修改数据", Msg::Answer::Yes);
    boxes.expect("单价同步完成！");
    EXPECT_TRUE(repair(1, [](QDialog *d) { ui::key(d, Qt::Key_F5); }));
    EXPECT_EQ(text("select gl_cbj from jxc_goodslist where gl_djh='XS1'"), ledgerBefore);

    // asked for: the ledger's sale at the average (50 + 80) / 20, the
    // document's line untouched without the flag
    boxes.expect("金额核对会修改数据", Msg::Answer::Yes);
    boxes.expect("单价同步完成！");
    EXPECT_TRUE(repair(1, [](QDialog *d) {
        ui::check(d, "chkZero", true);
        ui::key(d, Qt::Key_F5);
    }));
    EXPECT_EQ(num("select gl_cbj from jxc_goodslist where gl_djh='XS1'"), 6.5);
    EXPECT_EQ(saleCost(), before);

    // every product in every warehouse, with the documents' prices
    boxes.expect("金额核对会修改数据", Msg::Answer::Yes);
    boxes.expect("单价同步完成！");
    EXPECT_TRUE(repair(-3, [](QDialog *d) {
        ui::select(d, "comFw", "所有商品");
        ui::check(d, "chkXg", true);
        ui::key(d, Qt::Key_F5);
    }));
    EXPECT_EQ(saleCost(), 6.5);
    EXPECT_EQ(num("select ls_zcb from jxc_lsxssp where gl_djh='XS1'"), 26);
}

namespace {
class PostedBookRepairTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        adminSn = "100001";
        roleSn = kAdminRole;
    }
    void TearDown() override
    {
        EXPECT_EQ(ask.pending(), 0);
        resetLoginState();
        PostingTest::TearDown();
    }
    ScriptedPrompter ask;
};
} // namespace

// A half-cent out-row (1.5 at 17.75 is 26.625, totals rounded to 2 places)
// costs 26.63 by its line editor, its posting and the cost repair alike, out
// of W1's 10 received at 17.75 (177.50 less 26.63 leaves 150.87): the
// repair, the documents' lines included, leaves the book as posted.
TEST_F(PostedBookRepairTest, AHalfCentOutRowIsRepairedAsItWasPosted)
{
    setParam("cs_zjews", "1");
    setParam("cs_jews", "2");
    csShdj = "1";
    csDbdj = "0";
    struct Case {
        const char *what;
        std::function<void()> post; // 1.5 out of W1 on 2024-06-02
        const char *line;           // the line's amount after the posting and the repair
        const char *values;         // kc_zcb of W1 and W2
    };
    const Case cases[] = {
        {"a transfer to W2",
         [&] {
             const double dj = stockdocs::transferPrice(P2, {}, W1, "2024-06-02 09:00");
             execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl,db_dj,db_sj,db_zje,a_name,idck,gl_djh2) "
                     "values ('DB24060210001',?,1.5,1.5,?,0,?,'admin',0,'')",
                     {P2, dj, stockdocs::transferAmount(1.5, dj, 0)});
             const stockdocs::Head h{"DB24060210001", "2024-06-02", W1, "主仓库", W2, "二号仓库", STAFF, "默认员工", ""};
             ASSERT_TRUE(stockdocs::save(*docKind("DB"), h, "09:00", ask).audited);
         },
         "select db_zje from jxc_dbsp", "150.87 26.63"},
        {"damage",
         [&] {
             execSql("insert into jxc_bssp (gl_djh,g_sn,bs_sl,bs_dj,bs_zje,a_name) values ('BS24060210001',?,1.5,17.75,?,'admin')",
                     {P2, stockdocs::damageAmount(1.5, 17.75)});
             const stockdocs::Head h{"BS24060210001", "2024-06-02", W1, "主仓库", {}, {}, STAFF, "默认员工", ""};
             ASSERT_TRUE(stockdocs::save(*docKind("BS"), h, "09:00", ask).audited);
         },
         "select bs_zje from jxc_bssp", "150.87"},
        {"a stocktake counting 8.5",
         [&] {
             execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2024-06',?,0,0)", {W1});
             const stocktake::BatchKey b{P2, "", "", "", ""};
             const stocktake::BatchBook book = stocktake::batchBook(W1, b);
             ASSERT_EQ(stocktake::writeCountLine(stocktake::CountMode::CartAdd, 0, {b, book.sl, 8.5, book.cost}), "");
             stocktake::copyCart("PD24060210001");
             ASSERT_TRUE(stocktake::save({"PD24060210001", "2024-06-02", W1, STAFF, ""}, "09:00", ask).audited);
         },
         "select pd_zje from jxc_kcpdsp", "150.87"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Transaction book(db()); // rolled back
        addReceipt({"CJ24060110001", "2024-06-01 09:00", W1, {}, 177.5, 177.5}, {{P2, 10, 10, 17.75, 177.5}});
        ASSERT_EQ(auditCj("CJ24060110001"), "");
        c.post();
        const auto figures = [&] {
            return text(c.line) + " / " + text("select group_concat(kc_zcb,' ') from (select kc_zcb from jxc_kcsp where g_sn=? "
                                              "order by ck_sn)",
                                              {P2});
        };
        const QString out = text("select gl_zje from jxc_goodslist where g_sn=? and ck_sn=? and gl_sl<0", {P2, W1});
        const QString sign = QLatin1String(c.what).startsWith(QLatin1String("a stocktake")) ? QStringLiteral("-") : QString();
        const QString expected = sign + QStringLiteral("26.63 / ") + QLatin1String(c.values);
        EXPECT_EQ(figures(), expected);
        EXPECT_EQ(out, "-26.63");
        const QString posted = snapshot();
        ASSERT_TRUE(repairCostDifferences({{P2, 5}}, {W1, W2}, "2024-06-01", true, true).completed());
        EXPECT_EQ(figures(), expected);
        EXPECT_EQ(bookDiff(snapshot(), posted), "");
    }
}

// A split's source and a bundle's product are costed as every line: 1.5 at
// 17.75 (price places 2) or at 17.753 (price places 4) is 26.63 with totals
// rounded to 2 places, as the split's result line and the bundle's
// component line. The posting books no cost difference, and the cost
// repair and the recalculation leave the book as posted.
TEST_F(PostedBookRepairTest, ASplitsAndABundlesRowsArePostedAsTheirLinesAndTheRepairCostThem)
{
    setParam("cs_zjews", "1");
    setParam("cs_jews", "2");
    struct Case {
        const char *djh;
        int places;
        double cost;           // of P2 in W1
        const char *figures;   // P2 out of W1, the row in, W1's value, the cost difference booked
    };
    const Case cases[] = {
        {"CF24060210001", 2, 17.75, "-26.63 / 26.63 / 150.87 / "},
        {"CF24060210001", 4, 17.753, "-26.63 / 26.63 / 150.9 / "},
        {"KB24060210001", 2, 17.75, "-26.63 / 26.63 / 150.87 / "},
        {"KB24060210001", 4, 17.753, "-26.63 / 26.63 / 150.9 / "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at price places %2").arg(c.djh).arg(c.places).toStdString());
        Transaction book(db()); // rolled back
        setParam("cs_xsws", QString::number(c.places));
        const double received = roundTotal(10 * c.cost);
        addReceipt({"CJ24060110001", "2024-06-01 09:00", W1, {}, received, received}, {{P2, 10, 10, c.cost, received}});
        ASSERT_EQ(auditCj("CJ24060110001"), "");
        const QString n = c.djh;
        const double cost = costPrice(P2, W1, "2024-06-02 09:00"), line = splitdocs::lineAmount(cost, 1.5);
        ASSERT_EQ(cost, c.cost);
        // The split takes 1.5 of P2 into 1.5 of P1 in W2 at its cost; the
        // bundle makes 1.5 of P1 in W2 out of them, at the unit cost its form
        // showed (at the price places).
        const bool split = n.startsWith("CF");
        const qint64 id = split ? addSplitDoc(n, {P2, W1, 1.5, cost, 0}, {{P1, W2, 1.5, cost, line}}, "admin", "2024-06-02 09:00")
                                : addSplitDoc(n, {P1, W2, 1.5, roundN(line / 1.5, c.places), 0}, {{P2, W1, 1.5, cost, line}},
                                              "admin", "2024-06-02 09:00");
        ASSERT_EQ(split ? auditCf(id, n) : auditKb(id, n), "");
        const auto figures = [&] {
            return text("select gl_zje from jxc_goodslist where gl_djh=? and g_sn=?", {n, P2}) + " / " +
                   text("select gl_zje from jxc_goodslist where gl_djh=? and g_sn=?", {n, P1}) + " / " +
                   text("select kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {P2, W1}) + " / " +
                   text("select group_concat(fy_je||' '||fy_note) from jxc_yyfy where gl_djh=?", {n});
        };
        EXPECT_EQ(figures(), c.figures);
        const QString posted = snapshot();
        ASSERT_TRUE(repairCostDifferences({{P1, 5}, {P2, 5}}, {W1, W2}, "2024-06-01", true, true).completed());
        EXPECT_EQ(bookDiff(snapshot(), posted), "") << "cost repair";
        ASSERT_TRUE(recalcStock("-1", "2024-06-01").completed());
        EXPECT_EQ(bookDiff(snapshot(), posted), "") << "recalculation";
    }
}

// A split or bundle after a document that changed what its source cost: a
// receipt dated before it but entered after it, a receipt posted before it
// and cancelled after it, a purchase return dated before it but entered
// after it. The posting leaves the split's rows as they were posted; the cost
// repair re-costs what the split takes out and its results follow: at the
// source's cost they take the re-costed amount (no cost difference), typed
// at a cost of their own they keep it and the cost difference takes the
// change. After the posting, the repair (with and without the documents'
// prices) and the recalculation, what was received is the stock's value
// plus the cost of sales less the cost differences, to the cent.
TEST_F(PostedBookRepairTest, ASplitOrBundleAfterAnEarlierDocumentKeepsTheValueReceived)
{
    setParam("cs_zjews", "1");
    setParam("cs_jews", "2");
    setParam("cs_xsws", "2");
    setParam("cs_kc", "0");
    csShdj = "1";
    enum Event { BackDatedReceipt, CancelledReceipt, BackDatedReturn };
    struct Case {
        const char *djh;
        Event event;
        double typed;         // the split's result cost typed (0: the source's cost; -1: two results sharing it)
        const char *repaired; // out-rows, in-rows, cost difference after the repair
    };
    const Case cases[] = {
        {"CF24060310001", BackDatedReceipt, 0, "-75 / 75 / 0"},
        {"CF24060310001", CancelledReceipt, 0, "-50 / 50 / 0"},
        {"CF24060310001", BackDatedReturn, 0, "-47.5 / 47.5 / 0"},
        {"CF24060310001", BackDatedReceipt, -1, "-75 / 75 / 0"},
        {"CF24060310001", BackDatedReceipt, 12, "-75 / 60 / -15"},
        {"CF24060310001", CancelledReceipt, 12, "-50 / 60 / 10"},
        {"CF24060310001", BackDatedReturn, 12, "-47.5 / 60 / 12.5"},
        {"KB24060310001", BackDatedReceipt, 0, "-90 / 90 / 0"},
        {"KB24060310001", CancelledReceipt, 0, "-60 / 60 / 0"},
        {"KB24060310001", BackDatedReturn, 0, "-57 / 57 / 0"},
    };
    for (const Case &c : cases) {
        const QString n = c.djh;
        const bool split = n.startsWith("CF");
        SCOPED_TRACE(QStringLiteral("%1, event %2, typed %3").arg(n).arg(int(c.event)).arg(c.typed).toStdString());
        Transaction book(db()); // rolled back
        for (const QString &ck : {W1, W2}) execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2024-06',?,0,0)", {ck});
        addReceipt({"CJ24060110001", "2024-06-01 09:00", W1, {}, 100, 100}, {{P2, 10, 10, 10, 100}});
        ASSERT_EQ(auditCj("CJ24060110001"), "");
        const auto receipt = [&] {
            addReceipt({"CJ24060210001", "2024-06-02 09:00", W1, {}, 200, 200}, {{P2, 10, 10, 20, 200}});
            ASSERT_EQ(auditCj("CJ24060210001"), "");
        };
        if (c.event == CancelledReceipt) receipt();
        // The split takes 5 of P2 out of W1 into 5 of P1 in W2; the bundle
        // makes 2 of P1 in W2 out of 6 of P2.
        const double cost = costPrice(P2, W1, "2024-06-03 09:00");
        std::vector<SplitPart> results{{P1, W2, 5, c.typed > 0 ? c.typed : cost, splitdocs::lineAmount(c.typed > 0 ? c.typed : cost, 5)}};
        if (c.typed < 0) // a third of the source's 50.00 and two thirds, at the cents
            results = {{P1, W2, 5, 3.33, 16.67}, {P3, W1, 2, 16.67, 33.33}};
        const qint64 id = split ? addSplitDoc(n, {P2, W1, 5, cost, 0}, results, "admin", "2024-06-03 09:00")
                                : addSplitDoc(n, {P1, W2, 2, splitdocs::lineAmount(cost, 6) / 2, 0},
                                              {{P2, W1, 6, cost, splitdocs::lineAmount(cost, 6)}}, "admin", "2024-06-03 09:00");
        ASSERT_EQ(split ? auditCf(id, n) : auditKb(id, n), "");
        // a sale of P1 out of W2 at its cost of the day
        const double sold = split ? 3 : 1, p1 = costPrice(P1, W2, "2024-06-05 09:00");
        addSale({"XS24060510001", "2024-06-05 09:00", W2, {}, 20 * sold, 20 * sold},
                {{P1, sold, sold, 20, 20 * sold, -1, {}, {}, lineCost(sold, p1)}});
        execSql("update jxc_lsxssp set ls_cbj=?,ls_cbj2=?", {p1, p1});
        ASSERT_EQ(auditXs("XS24060510001"), "");
        double received = 100;
        if (c.event == BackDatedReceipt) {
            receipt();
            received += 200;
        } else if (c.event == CancelledReceipt) {
            ASSERT_EQ(unCheckCj("CJ24060210001", ask, UnCheckOptions{.confirm = false}), UnCheckResult::Cancelled);
        } else {
            addPurchaseReturn({"CT24060210001", "2024-06-02 09:00", W1, {}, 24, 24}, {{P2, 2, 2, 12, 24}});
            ASSERT_EQ(auditCt("CT24060210001"), "");
            received -= 24;
        }
        const auto rows = [&] {
            return text("select sum(gl_je) from jxc_goodslist where gl_djh=? and gl_sl<0", {n}) + " / " +
                   text("select sum(gl_je) from jxc_goodslist where gl_djh=? and gl_sl>0", {n}) + " / " +
                   text("select ifnull(sum(fy_je),0) from jxc_yyfy where gl_djh=?", {n});
        };
        const auto keptWhole = [&](const char *after) {
            const double stock = num("select sum(kc_zcb) from jxc_kcsp");
            const double sales = num("select ifnull(sum(gl_zcb),0) from jxc_goodslist where lower(gl_flag)='xs'");
            const double difference = num("select ifnull(sum(fy_je),0) from jxc_yyfy where gl_djh=?", {n});
            EXPECT_NEAR(stock + sales - difference, received, 0.001) << after << ": stock " << stock << ", cost of sales "
                                                                    << sales << ", cost difference " << difference;
            // the ledger's last row of each pair holds what its stock row holds
            EXPECT_NEAR(num("select sum(gl_kczje) from jxc_goodslist a where id=(select b.id from jxc_goodslist b where "
                            "b.g_sn=a.g_sn and b.ck_sn=a.ck_sn order by b.gl_kdrq desc,b.id desc limit 1)"),
                        stock, 0.001)
                << after;
        };
        keptWhole("posted");
        const QString posted = snapshot();
        ASSERT_TRUE(recalcStock("-1", "2024-06-01").completed());
        EXPECT_EQ(bookDiff(snapshot(), posted), "") << "recalculation of the posted book";
        for (const bool docs : {false, true}) {
            SCOPED_TRACE(docs ? "with the documents' prices" : "the ledger only");
            Transaction repair(db()); // rolled back
            // the result listed first: the split's source re-costs it afterwards
            ASSERT_TRUE(repairCostDifferences({{P1, 5}, {P2, 5}}, {W1, W2}, "2024-06-01", true, docs).completed());
            EXPECT_EQ(rows(), c.repaired);
            keptWhole("repaired");
            // the results' sale costs what they came in at
            EXPECT_NEAR(num("select gl_zcb from jxc_goodslist where lower(gl_flag)='xs'"),
                        lineCost(sold, roundN(num("select gl_je*1.0/gl_sl from jxc_goodslist where gl_djh=? and gl_sl>0 and g_sn=?",
                                                   {n, P1}),
                                              2)),
                        0.001);
            if (docs) {
                // the document costs its rows as they now stand: the split's
                // source and results, the bundle's parts and product
                const QString out = split ? "select -round(cf_sl*cf_cbj,2) from jxc_cfd" : "select -sum(kb_zje) from jxc_kbsp";
                const QString in = split ? "select sum(cf_zje) from jxc_cfsp" : "select round(kb_sl*kb_cbj,2) from jxc_kbd";
                EXPECT_EQ(text(out) + " / " + text(in), QString(c.repaired).left(QString(c.repaired).lastIndexOf(" / ")));
            }
            const QString repaired = snapshot();
            ASSERT_TRUE(repairCostDifferences({{P2, 5}, {P1, 5}}, {W1, W2}, "2024-06-01", true, docs).completed());
            EXPECT_EQ(bookDiff(snapshot(), repaired), "") << "second repair";
            ASSERT_TRUE(recalcStock("-1", "2024-06-01").completed());
            EXPECT_EQ(bookDiff(snapshot(), repaired), "") << "recalculation of the repaired book";
        }
    }
}

// Random books of receipts, sales costed at the cost of their day, transfers,
// damage and stocktakes at it, splits whose results take the price the line
// editor proposes and bundles at what their components cost, each line with
// the amount its form writes (a transfer of 1.5 at 17.75 is 26.63 with
// totals rounded to 2 places), posted in the
// order of their dates, at price places 0, 1, 2 and 4, totals rounded or
// not: the first cost repair, the documents' lines included, and the
// recalculation find the book as the postings wrote it.
TEST_F(PostedBookRepairTest, ARepairAndARecalculationOfAPostedBookChangeNothing)
{
    struct Setting {
        int places;  // price places (cs_xsws)
        int rounded; // totals rounded to these places (cs_zjews, cs_jews); -1 not
    };
    const Setting settings[] = {{0, -1}, {0, 0}, {1, -1}, {1, 1}, {2, -1}, {2, 2}, {4, -1}, {4, 2}};
    const QString goods[] = {P1, P2};
    const QString whs[] = {W1, W2};
    int books = 0, outRows = 0, halves = 0, parted = 0, counted = 0, cancelled = 0, moved = 0;
    for (const Setting &set : settings) {
        for (int seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(QStringLiteral("price places %1, totals %2, seed %3")
                             .arg(set.places)
                             .arg(set.rounded >= 0 ? QStringLiteral("to %1 places").arg(set.rounded) : QStringLiteral("not rounded"))
                             .arg(seed)
                             .toStdString());
            Transaction book(db()); // rolled back
            setParam("cs_xsws", QString::number(set.places));
            setParam("cs_zjews", set.rounded >= 0 ? "1" : "0");
            setParam("cs_jews", QString::number(std::max(set.rounded, 0)));
            setParam("cs_kc", "0");
            csShdj = "1";
            csDbdj = "0";
            for (const QString &ck : whs) execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2024-06',?,0,0)", {ck});
            QRandomGenerator rng{quint32(seed * 16 + set.places * 2 + (set.rounded >= 0))};
            const auto price = [&] { return roundN(double(200 + rng.bounded(4800)) / 100, set.places); };
            for (int day = 1; day <= 24; ++day) {
                const QString date = QStringLiteral("2024-06-%1").arg(day, 2, 10, QChar('0'));
                const QString at = date + " 09:00";
                const QString no = QStringLiteral("%1").arg(day, 4, 10, QChar('0'));
                const QString g = goods[rng.bounded(2)], ck = whs[rng.bounded(2)];
                const double q = double(5 + rng.bounded(40)) / 10;
                const double held = num("select ifnull(sum(kc_sl),0) from jxc_kcsp where g_sn=? and ck_sn=?", {g, ck});
                const int kind = day <= 3 ? 0 : int(rng.bounded(8));
                if (kind == 7 && held > 0) { // a stocktake counting q more or less than the book
                    const stocktake::BatchKey b{g, "", "", "", ""};
                    const stocktake::BatchBook bb = stocktake::batchBook(ck, b);
                    const bool less = bb.sl >= q && rng.bounded(2);
                    const double count = less ? bb.sl - q : bb.sl + q;
                    outRows += less;
                    ++counted;
                    // at the warehouse's cost at the price places, as the count editor shows it
                    const stocktake::CountLine line{b, bb.sl, count, roundN(bb.cost, set.places)};
                    ASSERT_EQ(stocktake::writeCountLine(stocktake::CountMode::CartAdd, 0, line), "");
                    stocktake::copyCart("PD240601" + no);
                    ASSERT_TRUE(stocktake::save({"PD240601" + no, date, ck, STAFF, ""}, "09:00", ask).audited);
                    continue;
                }
                if (kind == 0 || held < q) { // a receipt
                    const double p = price(), zje = roundTotal(q * p);
                    addReceipt({"CJ240601" + no, at, ck, {}, zje, zje}, {{g, q, q, p, zje}});
                    ASSERT_EQ(auditCj("CJ240601" + no), "");
                    continue;
                }
                const double cost = costPrice(g, ck, at);
                halves += std::fabs(std::fabs(q * cost * std::pow(10.0, std::max(set.rounded, 0))) -
                                    std::floor(std::fabs(q * cost * std::pow(10.0, std::max(set.rounded, 0)))) - 0.5) < 1e-6;
                ++outRows;
                if (kind == 1 || kind == 2) { // a sale, costed as the sales editor costs it
                    const double p = price(), zje = roundTotal(q * p);
                    addSale({"XS240601" + no, at, ck, {}, zje, zje}, {{g, q, q, p, zje, -1, {}, {}, lineCost(q, cost)}});
                    execSql("update jxc_lsxssp set ls_cbj=?,ls_cbj2=? where gl_djh=?", {cost, cost, "XS240601" + no});
                    ASSERT_EQ(auditXs("XS240601" + no), "");
                } else if (kind == 3) { // a transfer to the other warehouse, as its line editor writes it
                    const double dj = stockdocs::transferPrice(g, {}, ck, at);
                    execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl,db_dj,db_sj,db_zje,a_name,idck,gl_djh2) "
                            "values (?,?,?,?,?,0,?,'admin',0,'')",
                            {"DB240601" + no, g, q, q, dj, stockdocs::transferAmount(q, dj, 0)});
                    const QString other = ck == W1 ? W2 : W1;
                    const stockdocs::Head h{"DB240601" + no, date, ck, "仓", other, "仓", STAFF, "默认员工", ""};
                    ASSERT_TRUE(stockdocs::save(*docKind("DB"), h, "09:00", ask).audited);
                } else if (kind == 5) { // a split of g into 2 of the other product a piece, at what the line editor proposes
                    const QString r = g == P1 ? P2 : P1, rck = whs[rng.bounded(2)];
                    const double dj = splitdocs::resultProposal(g, 2, r).dj;
                    const qint64 id = addSplitDoc("CF240601" + no, {g, ck, q, cost, 0},
                                                  {{r, rck, 2 * q, dj, splitdocs::lineAmount(dj, 2 * q)}}, "admin", at);
                    ASSERT_EQ(auditCf(id, "CF240601" + no), "");
                    ++parted;
                } else if (kind == 6) { // a bundle of g into the other product, at what its components cost
                    const QString r = g == P1 ? P2 : P1;
                    const double n = double(1 + rng.bounded(3));
                    const double zje = splitdocs::lineAmount(cost, q);
                    const qint64 id = addSplitDoc("KB240601" + no, {r, ck, n, zje / n, 0}, {{g, ck, q, cost, zje}}, "admin", at);
                    ASSERT_EQ(auditKb(id, "KB240601" + no), "");
                    ++parted;
                } else { // damage at the warehouse's cost
                    execSql("insert into jxc_bssp (gl_djh,g_sn,bs_sl,bs_dj,bs_zje,a_name) values (?,?,?,?,?,'admin')",
                            {"BS240601" + no, g, q, cost, stockdocs::damageAmount(q, cost)});
                    const stockdocs::Head h{"BS240601" + no, date, ck, "仓", {}, {}, STAFF, "默认员工", ""};
                    ASSERT_TRUE(stockdocs::save(*docKind("BS"), h, "09:00", ask).audited);
                }
            }
            // a bundle comes in at what its components cost: no difference booked
            EXPECT_EQ(num("select count(*) from jxc_yyfy where gl_djh like 'KB%'"), 0);
            const QString posted = snapshot();
            ASSERT_TRUE(repairCostDifferences({{P1, 5}, {P2, 5}}, {W1, W2}, "2024-06-01", true, true).completed());
            EXPECT_EQ(bookDiff(snapshot(), posted), "") << "cost repair";
            ASSERT_TRUE(recalcStock("-1", "2024-06-01").completed());
            EXPECT_EQ(bookDiff(snapshot(), posted), "") << "recalculation";

            // Then receipts dated back among the book's days and one of its
            // receipts cancelled: the repair re-costs what the splits and
            // bundles took out, and each keeps the value it moved, its cost
            // difference what its rows leave over (none where its results
            // follow its source); a second repair and the recalculation find
            // the book as the repair left it.
            for (int k = 0; k < 3; ++k) {
                const int day = 2 + int(rng.bounded(20));
                const QString no = QStringLiteral("%1%2").arg(day, 2, 10, QChar('0')).arg(k, 2, 10, QChar('0'));
                const double q = double(5 + rng.bounded(40)) / 10, p = price(), zje = roundTotal(q * p);
                addReceipt({"CJ240699" + no, QStringLiteral("2024-06-%1 10:00").arg(day, 2, 10, QChar('0')), whs[rng.bounded(2)], {},
                            zje, zje},
                           {{goods[rng.bounded(2)], q, q, p, zje}});
                ASSERT_EQ(auditCj("CJ240699" + no), "");
            }
            const QString early = text("select gl_djh from jxc_jhd where gl_djh like 'CJ240601%' and gl_djh>'CJ2406010003' "
                                       "order by gl_djh limit 1 offset ?",
                                       {int(rng.bounded(3))});
            try {
                if (!early.isEmpty()) cancelled += unCheckCj(early, ask, UnCheckOptions{.confirm = false}) == UnCheckResult::Cancelled;
            } catch (const Refusal &) {
                // the goods it brought in are gone since
            }
            const bool docs = seed % 2;
            const auto takenOut = [&](const QString &n) {
                return num("select sum(gl_je) from jxc_goodslist where gl_djh=? and gl_sl<0", {n});
            };
            QHash<QString, double> before;
            const ResultSet partedBefore = openSelect("select distinct gl_djh from jxc_goodslist where lower(gl_flag) in ('cf','kb')");
            for (int i = 0; i < partedBefore.rowCount(); ++i) before.insert(partedBefore.text(i, 0), takenOut(partedBefore.text(i, 0)));
            ASSERT_TRUE(repairCostDifferences({{P1, 5}, {P2, 5}}, {W1, W2}, "2024-06-01", true, docs).completed());
            const ResultSet partedDocs = openSelect("select gl_djh,sum(gl_je) from jxc_goodslist where lower(gl_flag) in "
                                                    "('cf','kb') group by gl_djh");
            for (int i = 0; i < partedDocs.rowCount(); ++i) {
                const QString n = partedDocs.text(i, 0);
                moved += std::fabs(takenOut(n) - before.value(n)) > 1e-6;
                EXPECT_NEAR(roundN(partedDocs.num(i, 1), postenv::totalDecimals()),
                            num("select ifnull(sum(fy_je),0) from jxc_yyfy where gl_djh=?", {n}), 0.001)
                    << n.toStdString() << " keeps the value it moved";
            }
            const QString repaired = snapshot();
            ASSERT_TRUE(repairCostDifferences({{P2, 5}, {P1, 5}}, {W1, W2}, "2024-06-01", true, docs).completed());
            EXPECT_EQ(bookDiff(snapshot(), repaired), "") << "second cost repair";
            ASSERT_TRUE(recalcStock("-1", "2024-06-01").completed());
            EXPECT_EQ(bookDiff(snapshot(), repaired), "") << "recalculation of the repaired book";
            ++books;
        }
    }
    EXPECT_EQ(books, 48);
    EXPECT_GT(outRows, 300);
    EXPECT_GT(halves, 10); // out-rows whose cost ends in half a unit of the totals places
    EXPECT_GT(parted, 50);  // splits and bundles
    EXPECT_GT(counted, 50); // stocktakes
    EXPECT_GT(cancelled, 10); // receipts cancelled
    EXPECT_GT(moved, 20);     // splits and bundles whose goods taken out the repair re-costed
}
