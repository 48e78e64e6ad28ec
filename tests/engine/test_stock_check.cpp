// Stock sufficiency of documents: the comparison per product in base units
// and the message the parameter cs_kc turns into a question or a refusal.
#include "books/data_module.h"
#include "books/login_state.h"
#include "engine/stock_check.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

class StockCheckTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        withSchema();
        csKc = QStringLiteral("0");
        cbjsNum = 2;
    }
    void TearDown() override
    {
        resetLoginState();
        DbTest::TearDown();
    }
    void stock(const QString &gSn, const QString &ckSn, double sl)
    {
        execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl) values (?,?,?,?,0,0)", {gSn, ckSn, sl, sl});
    }
    void saleLine(const QString &djh, const QString &gSn, double sl, double zsl)
    {
        execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zsl) values (?,?,?,?)", {djh, gSn, sl, zsl});
    }
};

const QString kShortHead = QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“");

TEST_F(StockCheckTest, ComparesSummedBaseQuantitiesWithTheWarehouse)
{
    stock("G1", "W1", 10);
    stock("G1", "W2", 100);
    // Each line alone fits, together they do not.
    saleLine("XS1", "G1", 6, 6);
    saleLine("XS1", "G1", 5, 5);
    EXPECT_EQ(checkStockEnough("XS1", "W1", "XS"), kShortHead + "G1”：不能销售！");
    EXPECT_EQ(checkStockEnough("XS1", "W2", "XS"), "");
    // Exactly the stock on hand passes.
    saleLine("XS2", "G1", 10, 10);
    EXPECT_EQ(checkStockEnough("XS2", "W1", "XS"), "");
    // Two boxes of 12 are 24 base units, more than 20 on hand.
    stock("G2", "W1", 20);
    saleLine("XS3", "G2", 2, 24);
    EXPECT_EQ(checkStockEnough("XS3", "W1", "XS"), kShortHead + "G2”：不能销售！");
}

TEST_F(StockCheckTest, ProductWithoutStockRowIsShortAndPseudoProductNever)
{
    stock("G1", "W1", 10);
    saleLine("XS1", "00000000", 50, 50);
    saleLine("XS1", "G1", 1, 1);
    EXPECT_EQ(checkStockEnough("XS1", "W1", "XS"), "");
    saleLine("XS1", "G9", 1, 1); // no stock row in W1 at all
    EXPECT_EQ(checkStockEnough("XS1", "W1", "XS"), kShortHead + "G9”：不能销售！");
}

TEST_F(StockCheckTest, NamesTheSmallestShortCode)
{
    stock("G1", "W1", 0);
    stock("G3", "W1", 0);
    saleLine("XS1", "G3", 1, 1);
    saleLine("XS1", "G1", 1, 1);
    saleLine("XS1", "G2", 1, 1);
    EXPECT_EQ(checkStockEnough("XS1", "W1", "XS"), kShortHead + "G1”：不能销售！");
}

TEST_F(StockCheckTest, EveryKindReadsItsLinesAndSuffix)
{
    struct Case {
        const char *kind, *insert, *question, *refusal;
    };
    const Case cases[] = {
        {"CJ", "insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_zsl) values (?,'G1',1,5)", "出库将会出现负库存，是否继续？", "不能出库！"},
        {"CT", "insert into jxc_thsp (gl_djh,g_sn,th_sl,th_zsl) values (?,'G1',1,5)", "退货将会出现负库存，是否继续？", "不能退货！"},
        {"XT", "insert into jxc_xsthsp (gl_djh,g_sn,th_sl,th_zsl) values (?,'G1',1,5)", "出库将会出现负库存，是否继续？", "不能出库！"},
        {"DB", "insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl) values (?,'G1',1,5)", "出库将会出现负库存，是否继续？", "不能出库！"},
        {"BS", "insert into jxc_bssp (gl_djh,g_sn,bs_sl) values (?,'G1',5)", "报损将会出现负库存，是否继续？", "不能报损！"},
        {"BY", "insert into jxc_bysp (gl_djh,g_sn,by_sl) values (?,'G1',5)", "出库将会出现负库存，是否继续？", "不能出库！"},
        {"LY", "insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl) values (?,'G1',1,5)", "领用将会出现负库存，是否继续？", "不能领用！"},
        {"LT", "insert into jxc_bmlysp (gl_djh,g_sn,ly_sl) values (?,'G1',5)", "出库将会出现负库存，是否继续？", "不能出库！"},
        {"SC", "insert into jxc_scrksp (gl_djh,g_sn,sc_sl) values (?,'G1',5)", "出库将会出现负库存，是否继续？", "不能出库！"},
        {"ST", "insert into jxc_scrksp (gl_djh,g_sn,sc_sl) values (?,'G1',5)", "退货将会出现负库存，是否继续？", "不能退货！"},
    };
    stock("G1", "W1", 4);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const QString djh = QString::fromLatin1(c.kind) + "0001";
        execSql(QString::fromUtf8(c.insert), {djh});
        csKc = "0";
        EXPECT_EQ(checkStockEnough(djh, "W1", c.kind), kShortHead + "G1”：" + QString::fromUtf8(c.refusal));
        csKc = "1";
        EXPECT_EQ(checkStockEnough(djh, "W1", c.kind), kShortHead + "G1”：" + QString::fromUtf8(c.question));
    }
    EXPECT_EQ(checkStockEnough("XX0001", "W1", "XX"), "");
}

TEST_F(StockCheckTest, ParameterMakesQuestionOrRefusal)
{
    const QString msg = QStringLiteral("该单据中至少一种商品库存不足");
    ScriptedPrompter ask;
    for (const char *off : {"0", "False", ""}) {
        csKc = QString::fromLatin1(off);
        try {
            stockMessageAllows(msg, ask);
            ADD_FAILURE() << "no refusal with cs_kc " << off;
        } catch (const Refusal &r) {
            EXPECT_EQ(r.text(), msg);
            EXPECT_EQ(r.caption(), "系统提示");
        }
    }
    EXPECT_TRUE(ask.asked().empty());
    csKc = "1";
    ask.expect(msg, true).expect(msg, false);
    EXPECT_TRUE(stockMessageAllows(msg, ask));
    EXPECT_FALSE(stockMessageAllows(msg, ask));
    EXPECT_TRUE(stockMessageAllows(QString(), ask));
    ASSERT_EQ(ask.asked().size(), 2u);
    EXPECT_EQ(ask.asked()[0].caption, "信息提醒");
    EXPECT_EQ(ask.asked()[0].text, msg);
    EXPECT_EQ(ask.pending(), 0);
}

TEST_F(StockCheckTest, OverflowComparesWithReceiptRemainders)
{
    execSql("insert into jxc_bysp (gl_djh,g_sn,by_sl,idck) values ('BY1','G2',5,7)");
    execSql("insert into jxc_bysp (gl_djh,g_sn,by_sl,idck) values ('BY1','G1',5,8)");
    // No remainder rows of the document: nothing to compare with.
    EXPECT_EQ(checkRklistEnough("BY1", "W1", "BY"), "");
    execSql("insert into jxc_rklist (gl_djh,id2,g_sn,gl_sysl) values ('BY1',7,'G2',5)");
    execSql("insert into jxc_rklist (gl_djh,id2,g_sn,gl_sysl) values ('BY1',8,'G1',4.5)");
    EXPECT_EQ(checkRklistEnough("BY1", "W1", "BY"), "该单据中至少一种商品库存批次不足，\r\n\r\n“G1”：不能出库！");
    csKc = "1";
    EXPECT_EQ(checkRklistEnough("BY1", "W1", "BY"), "该单据中至少一种商品库存批次不足，\r\n\r\n“G1”：出库将会出现负库存，是否继续？");
    EXPECT_EQ(checkRklistEnough("BY1", "W1", "DB"), "");
}

// Where negative stock is refused, each line's batch is tested once the
// products' totals suffice: a batch is the row with the line's batch texts
// (texts compared exactly), lines of one batch are summed, a line without
// batch number takes the stock kept without one, and the cancel of a kind
// that brought goods in is refused naming the batch. With cs_kc on only the
// totals are asked about; a product without batch rows is kept by its total.
TEST_F(StockCheckTest, EachLinesBatchWhereNegativeStockIsRefused)
{
    const QString weird = QStringLiteral("A-1/2(甲),\"x\"'，（乙）");
    stock("G1", "W1", 10);
    for (const auto &b : {std::pair{QStringLiteral("B1"), 2.0}, std::pair{QStringLiteral("B2"), 8.0}})
        execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values ('G1','W1',?,'2026-12','','',?)",
                {b.first, b.second});
    stock("G2", "W1", 5);
    execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values ('G2','W1',?,'2026-12','2024-01-01','M1',5)",
            {weird});
    stock("G3", "W1", 5); // kept without batch rows
    const QString batchHead = QStringLiteral("该单据中至少一种商品库存批次不足，\r\n\r\n");
    struct Line {
        const char *g;
        QString ph;
        double sl;
        const char *yxq = "2026-12";
    };
    struct Case {
        const char *what;
        const char *kind;
        std::vector<Line> lines;
        QString expected;
    };
    const Case cases[] = {
        {"one batch holds the line", "XS", {{"G1", "B1", 2}}, ""},
        {"two lines of one batch", "XS", {{"G1", "B1", 2}, {"G1", "B1", 2}}, batchHead + "“G1”批号“B1”：不能销售！"},
        {"each batch its own", "XS", {{"G1", "B1", 2}, {"G1", "B2", 8}}, ""},
        {"a batch nobody holds", "XS", {{"G1", "B9", 1}}, batchHead + "“G1”批号“B9”：不能销售！"},
        {"another expiry is another row", "XS", {{"G1", "B1", 1, "2027-01"}}, batchHead + "“G1”批号“B1”：不能销售！"},
        {"no batch number, stock only in batches", "BS", {{"G1", "", 1, ""}}, batchHead + "“G1”：不能报损！"},
        {"the batch's texts exactly", "XS", {{"G2", weird, 5}}, ""},
        {"full-width look-alike", "XS", {{"G2", QStringLiteral("A－1／2（甲），“x”‘，（乙）"), 1}},
         batchHead + "“G2”批号“A－1／2（甲），“x”‘，（乙）”：不能销售！"},
        {"no batch rows at all", "XS", {{"G3", "", 5, ""}}, ""},
        {"cancel of a receipt", "CJ", {{"G1", "B1", 3}}, "该单据中商品“G1”批号“B1”库存不足，不能取消审核！"},
        // A split takes out its product (the header), a bundle its parts,
        // each line in its own warehouse; their cancels what the audit brought in.
        {"a split's product", "CF", {{"G1", "B1", 2}}, ""},
        {"a split's product beyond its batch", "CF", {{"G1", "B1", 3}}, batchHead + "“G1”批号“B1”：不能拆分！"},
        {"a bundle's parts each in its batch", "KB", {{"G1", "B1", 2}, {"G1", "B2", 8}}, ""},
        {"a bundle's parts of one batch", "KB", {{"G1", "B2", 5}, {"G1", "B2", 4}}, batchHead + "“G1”批号“B2”：不能捆绑！"},
        {"cancel of a split", "CF-", {{"G1", "B2", 8}, {"G2", weird, 5}}, ""},
        {"cancel of a bundle beyond its batch", "KB-", {{"G1", "B1", 3}},
         "该单据中商品“G1”批号“B1”库存不足，不能取消审核！"},
        {"cancel of a receipt without batch number", "CJ", {{"G1", "", 1, ""}}, "该单据中商品“G1”库存不足，不能取消审核！"},
    };
    // Where each kind keeps what leaves: table, quantity columns (the first
    // stored, the second in base units), the warehouse's column.
    struct Where {
        const char *kind, *table, *sl, *zsl, *ck;
    };
    const Where where[] = {
        {"XS", "jxc_lsxssp", "ls_sl", "ls_zsl", nullptr}, {"CJ", "jxc_jhsp", "jh_sl", "jh_zsl", nullptr},
        {"BS", "jxc_bssp", "bs_sl", nullptr, nullptr},    {"CF", "jxc_cfd", "cf_sl", nullptr, "ck_sn"},
        {"KB", "jxc_kbsp", "kb_sl", nullptr, "ck_sn"},    {"CF-", "jxc_goodslist", "gl_sl", nullptr, "ck_sn"},
        {"KB-", "jxc_goodslist", "gl_sl", nullptr, "ck_sn"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString kind = QString::fromLatin1(c.kind).left(2);
        const bool cancel = QLatin1String(c.kind).size() > 2;
        const QString djh = kind + QString::number(++n);
        const Where *w = std::find_if(std::begin(where), std::end(where),
                                      [&](const Where &x) { return qstrcmp(x.kind, c.kind) == 0; });
        for (const Line &l : c.lines) {
            const bool g2 = QLatin1String(l.g) == QLatin1String("G2");
            QString cols = QStringLiteral("gl_djh,g_sn,%1").arg(QLatin1String(w->sl));
            Params params{djh, l.g, l.sl};
            if (w->zsl) {
                cols += QLatin1Char(',') + QLatin1String(w->zsl);
                params << l.sl;
            }
            if (w->ck) {
                cols += QLatin1Char(',') + QLatin1String(w->ck);
                params << "W1";
            }
            params << l.ph << l.yxq << (g2 ? "2024-01-01" : "") << (g2 ? "M1" : "");
            execSql(QStringLiteral("insert into %1 (%2,t_ph,t_yxq,t_scrq,t_mjph) values (?%3)")
                        .arg(QLatin1String(w->table), cols, QStringLiteral(",?").repeated(int(params.size()) - 1)),
                    params);
        }
        csKc = "0";
        if (cancel) {
            EXPECT_EQ(checkGoodsInCancel(djh, kind), c.expected);
        } else {
            // a split's or bundle's totals are its posting's own refusal
            if (kind != "CF" && kind != "KB") EXPECT_EQ(checkStockEnough(djh, "W1", kind), c.expected);
            EXPECT_EQ(checkBatchStockEnough(djh, "W1", kind), c.expected);
        }
        csKc = "1";
        EXPECT_EQ(cancel ? checkGoodsInCancel(djh, kind) : checkStockEnough(djh, "W1", kind), "");
    }
}

// Lines are stored at the quantity decimals and so is the stock, but their
// sum is not: 0.1 + 0.2 is 0.30000000000000004. Every check compares the
// sum and the stock rounded to the quantity decimals, so two lines of 0.1
// and 0.2 fit 0.3 on hand, at 2 or 3 decimals, and 0.01 more does not.
TEST_F(StockCheckTest, SumsAreComparedAtTheQuantityDecimals)
{
    stock("G1", "W1", 0.3);
    execSql("insert into jxc_tkc (g_sn,ck_sn,t_ph,t_yxq,t_scrq,t_mjph,t_sl) values ('G1','W1','B1','2026-12','','',0.3)");
    const QString batchHead = QStringLiteral("该单据中至少一种商品库存批次不足，\r\n\r\n");
    // Each check with the lines given: the sale's product total and batch,
    // a bundle's parts, the cancel of a split whose parts came in.
    struct Check {
        const char *what;
        std::function<void(const QString &, double)> line;
        std::function<QString(const QString &)> check;
        QString shortBy; // the message of 0.01 more
    };
    const Check checks[] = {
        {"sale, product total",
         [](const QString &djh, double sl) {
             execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zsl,t_ph,t_yxq) values (?,'G1',?,?,'B1','2026-12')",
                     {djh, sl, sl});
         },
         [](const QString &djh) { return checkStockEnough(djh, "W1", "XS"); }, kShortHead + "G1”：不能销售！"},
        {"sale, batch",
         [](const QString &djh, double sl) {
             execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,ls_zsl,t_ph,t_yxq) values (?,'G1',?,?,'B1','2026-12')",
                     {djh, sl, sl});
         },
         [](const QString &djh) { return checkBatchStockEnough(djh, "W1", "XS"); }, batchHead + "“G1”批号“B1”：不能销售！"},
        {"bundle's parts",
         [](const QString &djh, double sl) {
             execSql("insert into jxc_kbsp (gl_djh,g_sn,kb_sl,ck_sn,t_ph,t_yxq) values (?,'G1',?,'W1','B1','2026-12')", {djh, sl});
         },
         [](const QString &djh) { return checkBatchStockEnough(djh, "W1", "KB"); }, batchHead + "“G1”批号“B1”：不能捆绑！"},
        {"cancel of a split",
         [](const QString &djh, double sl) {
             execSql("insert into jxc_goodslist (gl_djh,g_sn,ck_sn,gl_sl,t_ph,t_yxq,t_scrq,t_mjph) "
                     "values (?,'G1','W1',?,'B1','2026-12','','')",
                     {djh, sl});
         },
         [](const QString &djh) { return checkGoodsInCancel(djh, "CF"); }, kShortHead + "G1”：不能出库！"},
    };
    int n = 0;
    for (const int places : {2, 3}) {
        cbjsNum = places;
        for (const Check &c : checks) {
            SCOPED_TRACE(QStringLiteral("%1, %2 decimals").arg(QLatin1String(c.what)).arg(places).toStdString());
            const QString djh = QStringLiteral("D%1").arg(++n);
            c.line(djh, 0.1);
            c.line(djh, 0.2);
            EXPECT_EQ(c.check(djh), "");
            c.line(djh, 0.01);
            EXPECT_EQ(c.check(djh), c.shortBy);
        }
    }
}

} // namespace
