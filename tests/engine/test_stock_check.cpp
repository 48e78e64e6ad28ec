// Stock sufficiency of documents: the comparison per product in base units
// and the message the parameter cs_kc turns into a question or a refusal.
#include "books/data_module.h"
#include "books/login_state.h"
#include "engine/stock_check.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_support.h"

namespace {

class StockCheckTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        withSchema();
        csKc = QStringLiteral("0");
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

} // namespace
