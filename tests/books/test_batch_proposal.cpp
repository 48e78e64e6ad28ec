// The batch an outbound line is offered and the batch texts a line keeps:
// one order for every scan, quick add, picker and editor (not expired and
// holding stock, dated before undated, the earliest expiry first; expired
// only when nothing else holds stock), and the texts of a stored batch
// written exactly as its row holds them.
#include "base/clock.h"
#include "books/batch_expiry.h"
#include "books/login_state.h"
#include "books/stock_lines.h"
#include "base/prompter.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_support.h"

#include <cmath>
#include <vector>

namespace {

class BatchProposalTest : public SchemaDbTest {
protected:
    void SetUp() override
    {
        SchemaDbTest::SetUp();
        setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(10, 0)));
    }
    void TearDown() override
    {
        setFixedNow(QDateTime());
        resetLoginState();
        SchemaDbTest::TearDown();
    }
    void batch(const QString &ph, const QString &yxq, double sl, const QString &ck = QStringLiteral("W1"))
    {
        execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values ('G1',?,?,?,'2024-01-01','M',?)",
                {ck, ph, yxq, sl});
    }
};

} // namespace

TEST_F(BatchProposalTest, FirstExpiringBatchThatHoldsStockAndHasNotExpired)
{
    struct Batch {
        const char *ph, *yxq;
        double sl;
    };
    struct Case {
        const char *what;
        std::vector<Batch> batches;
        double wanted;
        const char *proposed; // nullptr: none
    };
    const Case cases[] = {
        {"dated before undated", {{"NONE", "", 5}, {"ZERO", "0000-00", 5}, {"LATE", "2026-01", 5}}, 0, "LATE"},
        {"no batch number counts as undated", {{"", "", 5}, {"LATE", "2026-01", 1}}, 0, "LATE"},
        {"earliest expiry first", {{"LATE", "2026-01", 5}, {"SOON", "2024-09", 5}}, 0, "SOON"},
        {"this month has not expired", {{"LATE", "2026-01", 5}, {"JUNE", "2024-06", 5}}, 0, "JUNE"},
        {"a day of this month neither", {{"LATE", "2026-01", 5}, {"JUNE", "2024-06-15", 5}}, 0, "JUNE"},
        {"expired after undated", {{"OLD", "2024-05", 5}, {"NONE", "", 5}}, 0, "NONE"},
        {"expired day", {{"OLD", "2024-05-31", 5}, {"LATE", "2026-01", 5}}, 0, "LATE"},
        {"empty batches are passed", {{"SOON", "2024-09", 0}, {"NEG", "2024-08", -2}, {"LATE", "2026-01", 3}}, 0, "LATE"},
        {"expired only when nothing else holds stock", {{"OLD", "2024-05", 2}, {"LATE", "2026-01", 0}}, 0, "OLD"},
        {"one that holds the quantity", {{"SOON", "2024-09", 2}, {"LATE", "2026-01", 10}}, 5, "LATE"},
        {"the earliest of those holding it", {{"SOON", "2024-09", 2}, {"LATE", "2026-01", 10}}, 2, "SOON"},
        {"none holds it: the earliest with stock", {{"SOON", "2024-09", 2}, {"LATE", "2026-01", 3}}, 5, "SOON"},
        {"nothing with stock", {{"SOON", "2024-09", 0}}, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        execSql("delete from jxc_tkc");
        for (const Batch &b : c.batches) batch(QString::fromUtf8(b.ph), QString::fromUtf8(b.yxq), b.sl);
        batch("OTHER", "2024-07", 50, "W2"); // another warehouse's batch is never offered
        const OutboundBatch o = firstExpiringBatch("G1", "W1", c.wanted);
        EXPECT_EQ(o.found, c.proposed != nullptr);
        EXPECT_EQ(o.ph, c.proposed ? QString::fromUtf8(c.proposed) : QString());
        // The stock documents' proposal is the same.
        EXPECT_EQ(stocklines::earliestBatch("G1", "W1", c.wanted).ph, o.ph);
    }
    // Within one expiry the older row first.
    execSql("delete from jxc_tkc");
    batch("B-2", "2025-01", 1);
    batch("B-1", "2025-01", 1);
    EXPECT_EQ(firstExpiringBatch("G1", "W1").ph, "B-2");
    // The order clause of the lists: expired with stock after the rest, empty last.
    execSql("delete from jxc_tkc");
    batch("EMPTY", "2024-07", 0);
    batch("OLD", "2024-01", 4);
    batch("NONE", "", 4);
    batch("SOON", "2024-08", 4);
    const BatchOrder order = batchProposalOrder("t.", sysToday());
    EXPECT_EQ(rowsText(openSelect(QStringLiteral("select t.t_ph from jxc_tkc t where t.ck_sn=? %1").arg(order.sql),
                                  Params{QStringLiteral("W1")} + order.params)),
              "SOON\nNONE\nOLD\nEMPTY");
}

// An expired batch offered because nothing else holds stock is refused
// with cs_cs017 on, as any expired batch of a sale.
TEST_F(BatchProposalTest, ExpiredProposalStillRefusedBySalesRule)
{
    batch("OLD", "2024-05", 2);
    sysParams.refuseExpiredSale = true;
    const OutboundBatch o = firstExpiringBatch("G1", "W1");
    ASSERT_EQ(o.ph, "OLD");
    FixedAnswer yes(true);
    EXPECT_EQ(refusalOf([&] { salesExpiryAllows(o.ph, o.yxq, sysToday(), yes); }), kSaleExpiredRefused);
}

// The texts a line writes: a stored batch keeps its row's texts, whatever
// its punctuation, and a date shown in another format keeps the row's
// form; a batch nobody holds is new and kept as typed batches are.
TEST_F(BatchProposalTest, LineBatchTextsKeepTheStoredBatch)
{
    const QString odd = QStringLiteral("2405-01/A(甲),\"q\"'，（乙）");
    execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values ('G1','W1',?,'2026-12','2024-01-05','M-1/2',3)",
            {odd});
    struct Case {
        const char *what;
        LineBatchTexts shown, stored;
    };
    const Case cases[] = {
        {"taken as stored", {odd, "M-1/2", "2026-12", "2024-01-05"}, {odd, "M-1/2", "2026-12", "2024-01-05"}},
        {"expiry shown as a day", {odd, "M-1/2", "2026-12-01", "2024-01-05"}, {odd, "M-1/2", "2026-12", "2024-01-05"}},
        {"padded", {" " + odd + " ", " M-1/2 ", "2026-12", "2024-01-05"}, {odd, "M-1/2", "2026-12", "2024-01-05"}},
        {"another expiry typed", {odd, "M-1/2", "2027-03-01", "2024-01-05"}, {odd, "M-1/2", "2027-03-01", "2024-01-05"}},
        {"a new batch", {"N-1/2", "M-3", "2027-01", ""}, {QStringLiteral("N－1／2"), QStringLiteral("M－3"), "2027-01", ""}},
        {"no batch number", {"", "M-1", "2027-01", "2024-01-01"}, {"", "", "", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const LineBatchTexts t = lineBatchTexts("G1", c.shown);
        EXPECT_EQ(QStringList({t.ph, t.mjph, t.yxq, t.scrq}), QStringList({c.stored.ph, c.stored.mjph, c.stored.yxq, c.stored.scrq}));
    }
    // What the batch row holds for a line naming it.
    EXPECT_EQ(stocklines::batchStock("G1", "W1", odd, "2026-12", "2024-01-05", "M-1/2"), 3);
    EXPECT_EQ(stocklines::batchStock("G1", "W1", odd, "2026-12-01", "2024-01-05", "M-1/2"), 0);
    EXPECT_EQ(stocklines::batchStock("G1", "W2", odd, "2026-12", "2024-01-05", "M-1/2"), 0);
}

// A line parted over its batches: each column's parts add up to what the
// line held, each part's tax is within a unit of the line places of its
// share of the line's tax and never of the other sign than its amount (nor
// there without an amount), and a balanced line's parts stay balanced
// (tax = total less the amount before tax), whatever cents the parts round
// to. A line whose total was rounded apart from its amount and tax (a dozen
// at 100.00 less 13 %: 87.00 + 11.31 = 98 at whole-yuan prices) keeps its
// tax: cut 5/5/2 it is not 5 + 5 + 1.
TEST_F(BatchProposalTest, APartedLineKeepsItsTotalsAndItsTax)
{
    struct Case {
        const char *what;
        int places;  // price places (cs_xsws)
        int rounded; // totals rounded to these places (cs_zjews, cs_jews); -1 not
        double je, taxje, zje;
        QVector<double> weights;
    };
    const Case cases[] = {
        {"thirds", 2, -1, 10, 1.3, 11.3, {1, 1, 1}},
        {"pieces of a dozen", 2, -1, 100, 13, 113, {5, 5, 2}},
        {"sevenths", 2, -1, 10, 0.6, 10.6, {2, 2, 3}},
        {"a dozen at 0.87 and 13 %, whole-yuan prices", 0, -1, 87, 11.31, 98, {5, 5, 2}},
        {"a tax of 1.131 at 2 price places", 2, -1, 8.7, 1.131, 9.83, {5, 5, 2}},
        {"the same, balanced to the tenth of a cent", 2, -1, 8.7, 1.131, 9.831, {5, 5, 2}},
        {"tax-free 9.99 x 0.87", 2, -1, 8.6913, 0, 8.69, {5, 5, 2}},
        {"halves, totals to the yuan", 2, 0, 39, 5.07, 44, {5, 5}},
        {"halves, totals to the yuan, balanced", 2, 0, 39, 5, 44, {5, 5}},
        {"0.06 over twelve", 2, -1, 0.05, 0.01, 0.06, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"a return's line", 2, -1, -8.7, -1.131, -9.83, {2, 1}},
        {"4 price places", 4, -1, 8.6913, 1.129869, 9.8212, {1, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        csXsws = c.places;
        csZjews = c.rounded >= 0 ? "1" : "0";
        csJews = QString::number(std::max(c.rounded, 0));
        const int places = c.rounded >= 0 ? c.rounded : c.places;
        const double unit = std::pow(10.0, -places);
        execSql("delete from jxc_lsxssp");
        QVector<qint64> rows;
        double weight = 0;
        for (double w : c.weights) {
            execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_je,ls_taxje,ls_zje,ls_zhje) values ('XS1','G1',?,?,?,?,?)",
                    {w, c.je, c.taxje, c.zje, c.zje});
            rows << queryScalar("select max(id) from jxc_lsxssp").toLongLong();
            weight += w;
        }
        partRowMoney(rowMoney("jxc_lsxssp", "ls", rows[0]), rows, c.weights);
        const ResultSet s = openSelect("select sum(ls_je),sum(ls_taxje),sum(ls_zje),sum(ls_zhje) from jxc_lsxssp");
        EXPECT_NEAR(s.num(0, 0), c.je, 1e-9);
        EXPECT_NEAR(s.num(0, 1), c.taxje, 1e-9);
        EXPECT_NEAR(s.num(0, 2), c.zje, 1e-9);
        EXPECT_NEAR(s.num(0, 3), c.zje, 1e-9);
        const ResultSet p = openSelect("select ls_je,ls_taxje,ls_zje,ls_zhje from jxc_lsxssp order by id");
        const QString parts = rowsText(p);
        // What the tax holds beyond the line places goes with the last part.
        const double beyond = std::fabs(c.taxje) - std::floor(std::fabs(c.taxje) / unit + 1e-6) * unit;
        const bool balanced = std::fabs(c.zje - c.je - c.taxje) < 1e-9;
        for (int i = 0; i < p.rowCount(); ++i) {
            const double je = p.num(i, 0), tax = p.num(i, 1), zje = p.num(i, 2);
            const double share = c.taxje * c.weights[i] / weight;
            EXPECT_LT(std::fabs(tax - share), unit + (i == p.rowCount() - 1 ? beyond : 0) - 1e-9) << "part " << i << ": " << parts.toStdString();
            EXPECT_FALSE(tax * je < 0 || (tax != 0 && je == 0)) << "part " << i << ": " << parts.toStdString();
            if (balanced) { // and its total as entered is its total
                EXPECT_NEAR(je + tax, zje, 1e-9) << "part " << i << ": " << parts.toStdString();
                EXPECT_EQ(p.num(i, 3), zje) << "part " << i << ": " << parts.toStdString();
            }
        }
    }
}
