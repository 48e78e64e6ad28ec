// Member postings of till sales and returns, their reversals, the release of
// top-up bonus instalments at a sale and at sign-in, and the small routines.
#include "tests/members/member_fixture.h"
#include "base/numbers.h"
#include "engine/member_postings.h"
#include "engine/un_check.h"
#include "tests/support/scripted_prompter.h"

#include <QCoreApplication>
#include <QProcess>

using namespace member;

class MemberPostingTest : public MemberTest {
protected:
    void SetUp() override
    {
        MemberTest::SetUp();
        addMember("100002", "8001");
        addGoods("G1");
        addGoods("G2");
        addGoods("SP", 1, 5);    // special points: 5 per piece
        addGoods("TJ", 0, 0, 1); // on special price
    }
    // Posts, checks, reverses and checks the member is back as before.
    void postAndReverse(const QString &djh, const QString &mode, const QString &after, const QString &bill = {})
    {
        const QString before = memberFigures("100002");
        updateHyXf(djh, "100002", mode);
        EXPECT_EQ(memberFigures("100002"), after) << djh.toStdString();
        if (!bill.isEmpty())
            EXPECT_EQ(rowsText(openSelect("select pos_bcjf,pos_zjf,pos_jfye from jxc_posxsd where gl_djh=?", {djh})),
                      bill);
        updateHyXf(djh, "100002", mode == "XS" ? "unXS" : "unXT");
        EXPECT_EQ(memberFigures("100002"), before) << "reversal of " << djh.toStdString();
    }
};

TEST_F(MemberPostingTest, SaleEarnsWholePointsAndReversesExactly)
{
    addBill("XS260315-1", "100002", "2026-03-15 10:00:00", 95, 0, {{"G1", 1, 95}});
    postAndReverse("XS260315-1", "XS", "9|9|95|1|0|0|100002", "9|9|0");

    // Remainder carrying: hy_ye 5 plus 95 makes 100, ten points; afterwards hy_ye = Trunc(hy_zje) mod 10.
    jfYelj = "True";
    execSql("update jxc_hyxx set hy_ye=5, hy_zje=5 where hy_sn='100002'");
    addBill("XS260315-2", "100002", "2026-03-15 11:00:00", 95, 0, {{"G1", 1, 95}});
    postAndReverse("XS260315-2", "XS", "10|10|100|1|0|0|100002");

    // A level set by hand (no automatic upgrade) is left by the sale and by its cancel alike.
    jfYelj = "False";
    execSql("update jxc_hyxx set hy_sj=0,hl_sn='100001',hy_jf=50,hy_zjf=50,hy_ye=0,hy_zje=0 where hy_sn='100002'");
    addBill("XS260315-3", "100002", "2026-03-15 12:00:00", 95, 0, {{"G1", 1, 95}});
    postAndReverse("XS260315-3", "XS", "59|59|95|1|0|0|100001");
}

TEST_F(MemberPostingTest, StoredValuePaymentOnTopUpRule)
{
    jfJfgz = "0";
    execSql("update jxc_hyxx set hy_zhje=200 where hy_sn='100002'");
    addBill("XS1", "100002", "2026-03-15", 80, 80, {{"G1", 1, 80}});
    postAndReverse("XS1", "XS", "0|0|80|1|120|0|100002", "||");
}

TEST_F(MemberPostingTest, SpecialPriceBillChangesNothingAndItsCancelNeither)
{
    sysParams.offersEarnPoints = false;
    addBill("XS1", "100002", "2026-03-15", 50, 0, {{"TJ", 1, 50}});
    // The cancel of such a bill used to take a visit and the amount off the member.
    postAndReverse("XS1", "XS", "0|0|0|0|0|0|100002");
}

// A refund takes its amount off the spend its sale put there, even when it
// takes back offer goods alone (which earn nothing): the spend then agrees
// with the member's bills (120 - 20). A sale of offer goods alone added
// nothing, and its refund takes nothing.
TEST_F(MemberPostingTest, RefundOfOfferGoodsAloneTakesItsAmountOffTheSpend)
{
    sysParams.offersEarnPoints = false;
    const auto refund = [&](const QString &djh, const QString &sale, double zje) {
        addBill(djh, "100002", "2026-03-16", -zje, 0, {{"TJ", -1, -zje}});
        execSql("update jxc_posxssp set gl_djh2=? where gl_djh=?", {sale, djh});
    };
    addBill("XS1", "100002", "2026-03-15", 120, 0, {{"G1", 1, 100}, {"TJ", 1, 20}});
    updateHyXf("XS1", "100002", "XS");
    const QString sold = memberFigures("100002"); // points of the 100 only, spend 120, one visit
    QStringList spent = sold.split('|');
    ASSERT_EQ(spent.value(2), "120");
    spent[2] = "100";
    refund("XT1", "XS1", 20);
    updateHyXf("XT1", "100002", "XT");
    EXPECT_EQ(memberFigures("100002"), spent.join('|'));
    EXPECT_EQ(queryScalar("select sum(pos_yfje) from jxc_posxsd where hy_sn='100002'"), "100"); // as 会员消费统计 sums
    updateHyXf("XT1", "100002", "unXT");
    EXPECT_EQ(memberFigures("100002"), sold);

    addBill("XS2", "100002", "2026-03-15", 50, 0, {{"TJ", 1, 50}});
    updateHyXf("XS2", "100002", "XS");
    ASSERT_EQ(memberFigures("100002"), sold);
    refund("XT2", "XS2", 50);
    postAndReverse("XT2", "XT", sold);
}

// A bill's refunds take off at most the visit it gave, however they are
// split: two partial refunds, or an offer line refunded to the card and
// then the rest. Cancelled again, each refund gives back what it took.
TEST_F(MemberPostingTest, RefundsTakeOffAtMostTheVisitTheBillGave)
{
    sysParams.offersEarnPoints = false;
    struct Refund {
        const char *gSn;
        double sl, zje, czk;
    };
    const struct {
        const char *what;
        std::vector<Refund> refunds;
    } cases[] = {
        {"two partial refunds", {{"G1", 1, 50, 0}, {"G1", 1, 50, 0}}},
        {"offer line to the card, then the rest", {{"TJ", 1, 20, 20}, {"G1", 2, 100, 0}}},
    };
    const auto visits = [&] { return queryScalar("select hy_cs from jxc_hyxx where hy_sn='100002'"); };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString sale = QStringLiteral("XS%1").arg(++n);
        addBill(sale, "100002", "2026-03-15", 120, 0, {{"G1", 2, 100}, {"TJ", 1, 20}});
        updateHyXf(sale, "100002", "XS");
        ASSERT_EQ(visits(), "1");
        QStringList refunds;
        for (const Refund &r : c.refunds) {
            const QString djh = QStringLiteral("XT%1").arg(++n);
            addBill(djh, "100002", "2026-03-16", -r.zje, -r.czk, {{r.gSn, -r.sl, -r.zje}});
            execSql("update jxc_posxssp set gl_djh2=? where gl_djh=?", {sale, djh});
            updateHyXf(djh, "100002", "XT");
            EXPECT_EQ(visits(), "0");
            refunds << djh;
        }
        // Cancelled as the cancel does it: the reversal, then the bill goes.
        for (auto it = refunds.rbegin(); it != refunds.rend(); ++it) {
            updateHyXf(*it, "100002", "unXT");
            execSql("delete from jxc_posxsd where gl_djh=?", {*it});
        }
        EXPECT_EQ(visits(), "1");
        updateHyXf(sale, "100002", "unXS");
        EXPECT_EQ(visits(), "0");
    }
}

TEST_F(MemberPostingTest, SpecialPointsStayOutOfMultiples)
{
    jfDbjf = "2";
    jfDbrq1 = "2026-03-01";
    jfDbrq2 = "2026-03-31";
    addBill("XS1", "100002", "2026-03-15", 130, 0, {{"G1", 1, 100}, {"SP", 3, 30}});
    // 100 / 10 = 10, doubled in the period = 20, plus 3 x 5 = 15 special points.
    postAndReverse("XS1", "XS", "35|35|130|1|0|0|100002", "35|35|0");

    // Special-points goods alone earn their points by pieces (the amount left
    // was 0, which used to end the posting with nothing at all), and a
    // discount line below them takes no points away.
    addBill("XS2", "100002", "2026-03-15", 30, 0, {{"SP", 3, 30}});
    postAndReverse("XS2", "XS", "15|15|30|1|0|0|100002", "15|15|0");
    addBill("XS3", "100002", "2026-03-15", 20, 0, {{"SP", 3, 30}, {"G1", 1, -10}});
    postAndReverse("XS3", "XS", "15|15|20|1|0|0|100002", "15|15|0");
}

TEST_F(MemberPostingTest, BirthdayWindowAndItsPrecedence)
{
    jfSrjfbs = "3";
    jfSrjflx = "1";
    jfSrjfts = "3";
    jfDbjf = "2";
    jfDbrq1 = "2026-06-01";
    jfDbrq2 = "2026-07-31";
    struct Case {
        const char *date;
        const char *figures;
    };
    // Birthday 07-01: three days off is a hit (x3, the period's x2 suppressed), four days is not (x2).
    const Case cases[] = {{"2026-06-28", "30|30|100|1|0|0|100002"}, {"2026-07-04", "30|30|100|1|0|0|100002"},
                          {"2026-06-27", "20|20|100|1|0|0|100002"}, {"2026-07-05", "20|20|100|1|0|0|100002"}};
    int n = 0;
    for (const Case &c : cases) {
        const QString djh = QStringLiteral("XS%1").arg(++n);
        addBill(djh, "100002", c.date, 100, 0, {{"G1", 1, 100}});
        postAndReverse(djh, "XS", c.figures);
    }
    jfSrjflx = "0";
    addBill("XS9", "100002", "2026-07-01", 100, 0, {{"G1", 1, 100}});
    postAndReverse("XS9", "XS", "30|30|100|1|0|0|100002");
}

TEST_F(MemberPostingTest, ReturnTakesPointsOffWithoutRemainder)
{
    jfYelj = "True";
    execSql("update jxc_hyxx set hy_jf=50, hy_zjf=50, hy_zje=309, hy_cs=3, hy_ye=9, hy_zhje=20 where hy_sn='100002'");
    const QString before = memberFigures("100002");
    addBill("XT1", "100002", "2026-03-15", -95, -20, {{"G1", -1, -95}});
    // Points of 95 without the carried 9: 9 points off.
    updateHyXf("XT1", "100002", "XT");
    EXPECT_EQ(memberFigures("100002"), "41|41|214|2|20|4|100002");
    EXPECT_EQ(rowsText(openSelect("select pos_bcjf,pos_zjf,pos_jfye from jxc_posxsd")), "-9|41|0");
    // The till credits the refund to the card; cancelling the return takes it off again.
    execSql("update jxc_hyxx set hy_zhje=hy_zhje+20 where hy_sn='100002'");
    updateHyXf("XT1", "100002", "unXT");
    EXPECT_EQ(memberFigures("100002"), before);
}

TEST_F(MemberPostingTest, SpendToCashReward)
{
    execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100002','返现',1,1,100,5)");
    execSql("update jxc_hyxx set hh_sn='100002' where hy_sn='100002'");
    addBill("XS1", "100002", "2026-03-15", 250, 0, {{"G1", 1, 250}});
    postAndReverse("XS1", "XS", "25|25|250|1|10|0|100002", "25|25|10");
}

// A bill of 75.00 earns 7 points and 7 of stored value (1 for every 10
// spent); refunded in parts, the parts take back together what the bill
// gave (36 + 39: 3 + 4, not 3 + 3 with 1 kept for nothing; three pieces of
// 25: 2 + 3 + 2), and the spend all the 75. A refund cancelled gives back
// what it took and taken again takes the same.
TEST_F(MemberPostingTest, RefundsInPartsTakeBackTogetherWhatTheBillGave)
{
    execSql("insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values ('100002','返现',1,1,10,1)");
    execSql("update jxc_hyxx set hh_sn='100002' where hy_sn='100002'");
    const struct {
        const char *what;
        std::vector<BillLine> sold;
        std::vector<BillLine> refunds; // one line each
        const char *pointsBack;
    } cases[] = {
        {"36 then 39", {{"G1", 1, 36}, {"G2", 1, 39}}, {{"G1", 1, 36}, {"G2", 1, 39}}, "3 4"},
        {"20 then 55", {{"G1", 1, 20}, {"G2", 1, 55}}, {{"G1", 1, 20}, {"G2", 1, 55}}, "2 5"},
        {"three pieces of 25", {{"G1", 3, 75}}, {{"G1", 1, 25}, {"G1", 1, 25}, {"G1", 1, 25}}, "2 3 2"},
        {"the cents of 37.50 twice", {{"G1", 2, 75}}, {{"G1", 1, 37.5}, {"G1", 1, 37.5}}, "3 4"},
    };
    // The level follows the points, as it does for any bill.
    const auto figures = [&] { return memberFigures("100002").section('|', 0, 5); };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        execSql("update jxc_hyxx set hy_jf=0,hy_zjf=0,hy_zje=0,hy_cs=0,hy_zhje=0,hy_ye=0 where hy_sn='100002'");
        const QString before = figures();
        const QString sale = QStringLiteral("XS%1").arg(++n);
        addBill(sale, "100002", "2026-03-15", 75, 0, c.sold);
        updateHyXf(sale, "100002", "XS");
        ASSERT_EQ(figures(), "7|7|75|1|7|0");
        QStringList back, refunds, after;
        for (const BillLine &l : c.refunds) {
            const QString djh = QStringLiteral("XT%1").arg(++n);
            addBill(djh, "100002", "2026-03-16", -l.zje, 0, {{l.gSn, -l.sl, -l.zje}});
            execSql("update jxc_posxssp set gl_djh2=? where gl_djh=?", {sale, djh});
            updateHyXf(djh, "100002", "XT");
            back << numText(-queryScalar("select pos_bcjf from jxc_posxsd where gl_djh=?", {djh}).toDouble());
            refunds << djh;
            after << figures();
        }
        EXPECT_EQ(back.join(' '), c.pointsBack);
        EXPECT_EQ(figures(), before);
        // The last refund cancelled and made again; then every refund cancelled.
        updateHyXf(refunds.last(), "100002", "unXT");
        EXPECT_EQ(figures(), after.value(after.size() - 2));
        updateHyXf(refunds.last(), "100002", "XT");
        EXPECT_EQ(figures(), before);
        for (auto it = refunds.rbegin(); it != refunds.rend(); ++it) {
            updateHyXf(*it, "100002", "unXT");
            execSql("delete from jxc_posxsd where gl_djh=?", {*it});
        }
        EXPECT_EQ(figures(), "7|7|75|1|7|0");
    }
}

TEST_F(MemberPostingTest, LevelFollowsTotalPointsAndComesBackOnReversal)
{
    execSql("insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx) values ('100003','高级',0.9,1000,999999)");
    execSql("update jxc_hyfl set hl_jfsx=999 where hl_sn='100002'");
    execSql("update jxc_hyxx set hy_jf=995, hy_zjf=995 where hy_sn='100002'");
    addBill("XS1", "100002", "2026-03-15", 100, 0, {{"G1", 1, 100}});
    postAndReverse("XS1", "XS", "1005|1005|100|1|0|0|100003");
}

TEST_F(MemberPostingTest, DecimalAmountPerPointNeverFails)
{
    jfMfje = "7.5";
    jfYelj = "True";
    addBill("XS1", "100002", "2026-03-15", 100, 0, {{"G1", 1, 100}});
    updateHyXf("XS1", "100002", "XS");
    // 100 / 7.5 = 13 points; the remainder of 100 over 7.5 is 2.5.
    EXPECT_EQ(memberFigures("100002"), "13|13|100|1|0|2.5|100002");
}

TEST_F(MemberPostingTest, SeveralPlansDueAtOneSaleAddTheirSum)
{
    addPlan("XF260101-1", "100002", 2, 10, 100, "2026-02-20");
    addPlan("XF260101-2", "100002", 2, 30, 90, "2026-01-31");
    addPlan("XF260101-3", "100002", 4, 5, 50, "2026-03-14");
    addPlan("XF260101-4", "100002", 2, 10, 100, "2026-03-01"); // released this month already
    addBill("XS260315-1", "100002", "2026-03-15 09:00:00", 10, 0, {{"G1", 1, 10}});
    const QString plans = rowsText(openSelect("select gl_djh,xf_zsrq,hs_zsje from jxc_hyxf order by id"));

    updateHyXf("XS260315-1", "100002", "XS");
    EXPECT_EQ(memberFigures("100002"), "1|1|10|1|45|0|100002"); // 10 + 30 + 5 released
    EXPECT_EQ(queryScalar("select pos_zftype from jxc_posxsd where gl_djh='XS260315-1'"), "1");
    EXPECT_EQ(rowsText(openSelect("select xf_je,hs_zsfs,xf_zt,xf_note from jxc_hyxf where hs_zsfs<0 order by id")),
              "10|-2|XS260315-1本月消费到账|XF260101-1该单据充值按月消费赠送，本次消费赠送：1个月\n"
              "30|-2|XS260315-1本月消费到账|XF260101-2该单据充值按月消费赠送，本次消费赠送：1个月\n"
              "5|-4|XS260315-1今天消费到账|XF260101-3该单据充值按天消费赠送，本次消费赠送：1天");
    EXPECT_EQ(rowsText(openSelect("select hs_zsje,xf_zsrq from jxc_hyxf where hs_zsfs>0 order by id")),
              "90|2026-03-15\n60|2026-03-15\n45|2026-03-15\n100|2026-03-01");

    updateHyXf("XS260315-1", "100002", "unXS");
    EXPECT_EQ(memberFigures("100002"), "0|0|0|0|0|0|100002");
    EXPECT_EQ(queryScalar("select count(*) from jxc_hyxf where hs_zsfs<0"), "0");
    EXPECT_EQ(rowsText(openSelect("select hs_zsje from jxc_hyxf order by id")), "100\n90\n50\n100");
    EXPECT_FALSE(plans.isEmpty());
}

TEST_F(MemberPostingTest, BillsPostedBeforeTheFiguresWereKeptReverseAsBefore)
{
    // A sale posted by an older release: its bill has no figures of the posting.
    addPlan("XF1", "100002", 2, 10, 100, "2026-02-10");
    addBill("XS1", "100002", "2026-03-15", 95, 5, {{"G1", 1, 95}});
    execSql("update jxc_posxsd set pos_bcjf=9, pos_zjf=9, pos_jfye=0 where gl_djh='XS1'");
    execSql("update jxc_hyxx set hy_jf=9, hy_zjf=9, hy_zje=95, hy_cs=1, hy_zhje=15 where hy_sn='100002'");
    execSql("insert into jxc_hyxf (gl_djh,hy_sn,xf_rq,xf_je,xf_zsrq,hs_zsfs) values ('XS1','100002','2026-03-15',10,"
            "'2026-03-15',-2)");
    execSql("update jxc_hyxf set xf_zsrq='2026-03-15', hs_zsje=90 where gl_djh='XF1'");
    updateHyXf("XS1", "100002", "unXS");
    // Points, spend and a visit off, the card payment back, the instalment taken back (the only bill of the month).
    EXPECT_EQ(memberFigures("100002"), "0|0|0|0|10|0|100002");
    EXPECT_EQ(rowsText(openSelect("select xf_zsrq,hs_zsje from jxc_hyxf")), "2026-02-15|100");
}

TEST_F(MemberPostingTest, CancelOfATillSaleReversesThroughTheHook)
{
    setMemberReversalHook(&reversalHook);
    addBill("XS1", "100002", "2026-03-15", 95, 0, {{"G1", 1, 95}});
    updateHyXf("XS1", "100002", "XS");
    EXPECT_EQ(memberFigures("100002"), "9|9|95|1|0|0|100002");
    execSql("insert into jxc_lsxsd (gl_djh,hy_sn,ls_xsrq,ls_status,ls_dhbz,a_name,ck_sn,kh_sn) values "
            "('XS1','100002','2026-03-15',1,1,'admin','100001','100001')");
    ScriptedPrompter ask;
    ask.answerAllYes(true);
    EXPECT_EQ(unCheckXs("XS1", ask), UnCheckResult::Cancelled);
    setMemberReversalHook(nullptr);
    EXPECT_EQ(memberFigures("100002"), "0|0|0|0|0|0|100002");
    EXPECT_EQ(queryScalar("select count(*) from jxc_posxsd"), "0");
}

TEST_F(MemberPostingTest, SmallRoutines)
{
    EXPECT_EQ(getHyfl("0"), "100001");
    EXPECT_EQ(getHyfl("5"), "100002");
    EXPECT_EQ(getHyfl("-1"), "100001");
    execSql("update jxc_hyfl set hl_jfxx=10 where hl_sn='100002'");
    EXPECT_EQ(getHyflAfter("100002", 3), "");           // below every level, automatic upgrade
    EXPECT_EQ(getHyflAfter("100002", 12), "100002");
    execSql("update jxc_hyxx set hy_sj=0, hl_sn='100009' where hy_sn='100002'");
    EXPECT_EQ(getHyflAfter("100002", 3), "100009");     // without upgrade: the member's level

    EXPECT_EQ(nextHyBh("jxc_hyxx", "hy_bh"), "100001"); // "0000" and "8001" are not six digits
    addMember("100003", "123456");
    addMember("100004", "12A456");
    addMember("100005", "1234567");
    EXPECT_EQ(nextHyBh("jxc_hyxx", "hy_bh"), "123457");
    execSql("update jxc_hyxx set hy_bh='000123' where hy_sn='100003'");
    EXPECT_EQ(nextHyBh("jxc_hyxx", "hy_bh"), "100001");
}

TEST_F(MemberPostingTest, HousekeepingOfTheTill)
{
    addBill("GD1", "100001", "2026-03-14 18:00:00", 10, 0, {{"G1", 1, 10}}, "gd");
    addBill("GD2", "100001", "2026-03-15 08:00:00", 10, 0, {{"G1", 1, 10}}, "gd");
    addBill("XS1", "100001", "2026-03-01", 10, 0, {{"G1", 1, 10}});
    sysParams.holdsTodayOnly = false;
    clearPosGd();
    EXPECT_EQ(queryScalar("select count(*) from jxc_posxsd"), "3");
    sysParams.holdsTodayOnly = true;
    clearPosGd();
    EXPECT_EQ(rowsText(openSelect("select distinct gl_djh from jxc_posxssp order by gl_djh")), "GD2\nXS1");

    execSql("update jxc_goods set g_tjsp=1, g_tjqx=1, g_ks='2026-03-01', g_js='2026-03-14' where g_sn='G1'");
    execSql("update jxc_goods set g_tjsp=1, g_tjqx=1, g_ks='2026-03-01', g_js='2026-03-15' where g_sn='G2'");
    clearExpiredTjsp();
    EXPECT_EQ(rowsText(openSelect("select g_sn,g_tjsp,g_js from jxc_goods where g_sn in ('G1','G2') order by g_sn")),
              "G1|False|\nG2|True|2026-03-15");
}

// ---------------------------------------------------------------- release at sign-in

class ReleaseTest : public MemberTest {
protected:
    void SetUp() override
    {
        MemberTest::SetUp();
        addMember("100002", "8001");
        addMember("100003", "8002");
    }
    QString balances() { return rowsText(openSelect("select hy_zhje from jxc_hyxx where hy_sn<>'100001' order by hy_sn")); }
    QString plans() { return rowsText(openSelect("select hs_zsje,xf_zsrq from jxc_hyxf where hs_zsfs>0 order by id")); }
};

TEST_F(ReleaseTest, MonthlyPlansOnlyFromTheTenth)
{
    // Last release three months ago, bonus left for two periods.
    addPlan("XF251215-1", "100002", 1, 10, 25, "2025-12-15");
    setToday(2026, 3, 9);
    ASSERT_TRUE(releaseCzzs());
    EXPECT_EQ(balances(), "0\n0");
    setToday(2026, 3, 10);
    ASSERT_TRUE(releaseCzzs());
    EXPECT_EQ(balances(), "20\n0");
    EXPECT_EQ(plans(), "5|2026-03-10");
    EXPECT_EQ(rowsText(openSelect("select gl_djh,xf_je,xf_zt,xf_note,hs_zsfs from jxc_hyxf where hs_zsfs<0")),
              "XF26031010001|20|按月到账|XF251215-1该单据充值按月赠送，本次赠送：2个月|-1");
    ASSERT_TRUE(releaseCzzs()); // a second sign-in the same day credits nothing more
    EXPECT_EQ(balances(), "20\n0");
}

TEST_F(ReleaseTest, KindsAndMonthBoundaries)
{
    // Month differences count boundaries: 31 January to 1 March is two months.
    addPlan("P1", "100002", 1, 10, 100, "2026-01-31");
    addPlan("P2", "100002", 2, 10, 100, "2026-01-31"); // on purchase: February is forfeited
    addPlan("P3", "100003", 3, 1, 100, "2026-02-27");  // daily: two days
    addPlan("P4", "100003", 4, 2, 5, "2026-02-20");    // daily on purchase: clamps at 0
    setToday(2026, 3, 1);
    ASSERT_TRUE(releaseCzzs());
    // Before the 10th no monthly credit; the daily plan credits 2 days.
    EXPECT_EQ(balances(), "0\n2");
    EXPECT_EQ(plans(), "100|2026-01-31\n90|2026-02-01\n98|2026-03-01\n0|2026-02-28");
    setToday(2026, 3, 10);
    ASSERT_TRUE(releaseCzzs());
    EXPECT_EQ(balances(), "20\n11");
}

TEST_F(ReleaseTest, FailureHalfWayLeavesEveryPlanAsItWas)
{
    addPlan("P1", "100002", 1, 10, 100, "2026-01-15");
    addPlan("P3", "100003", 3, 1, 100, "2026-03-10");
    setToday(2026, 3, 15);
    const QString before = rowsText(openSelect("select * from jxc_hyxf order by id")) + balances();
    db().execScript("create trigger t_fail before update of hy_zhje on jxc_hyxx begin select raise(abort,'磁盘已满'); end");
    EXPECT_FALSE(releaseCzzs());
    EXPECT_EQ(rowsText(openSelect("select * from jxc_hyxf order by id")) + balances(), before);
    EXPECT_TRUE(queryScalar("select log_note from jxc_log order by id desc limit 1").startsWith("会员储值分期赠送到账失败"));
    db().execScript("drop trigger t_fail");
    ASSERT_TRUE(releaseCzzs());
    EXPECT_EQ(balances(), "20\n5");
}

// Two programs signing in at the same moment: each runs the release in its
// own process on the same file; the plan is credited once.
TEST_F(ReleaseTest, TwoSignInsAtOnceCreditOnce)
{
    addPlan("P1", "100002", 1, 10, 100, "2026-01-15");
    db().close();
    QList<QProcess *> procs;
    for (int i = 0; i < 2; ++i) {
        auto *p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HV_RELEASE_DB", dataDir() + "jxc.mdb");
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=ReleaseChild.*", "--gtest_also_run_disabled_tests"});
        procs << p;
    }
    for (QProcess *p : procs) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().toStdString();
        delete p;
    }
    db().open(dataDir() + "jxc.mdb", false);
    EXPECT_EQ(balances(), "20\n0");
    EXPECT_EQ(queryScalar("select count(*) from jxc_hyxf where hs_zsfs=-1"), "1");
}

TEST(ReleaseChild, DISABLED_SignIn)
{
    const QString path = qEnvironmentVariable("HV_RELEASE_DB");
    if (path.isEmpty()) GTEST_SKIP();
    dataModule();
    db().setBusyTimeout(20000);
    db().open(path, false);
    setFixedNow(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    adminName = "admin";
    EXPECT_TRUE(releaseCzzs());
    db().close();
}
