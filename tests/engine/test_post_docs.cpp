#include "tests/support/posting_fixture.h"
#include "base/numbers.h"
#include "engine/balances.h"
#include "engine/ledger_walk.h"
#include "engine/line_numbers.h"
#include "engine/post_docs.h"
#include "books/data_module.h"
#include "books/login_state.h"

#include <QFile>
#include <QRandomGenerator>
#include <cmath>
#include <limits>

class PostDocsTest : public PostingTest {
protected:
    QString row(const QString &sql, const Params &p = {})
    {
        const ResultSet rs = openSelect(sql, p);
        if (rs.isEmpty()) return QStringLiteral("<none>");
        QStringList cells;
        for (int c = 0; c < rs.colCount(); ++c) cells << rs.text(0, c);
        return cells.join(QLatin1Char('|'));
    }
    QString kcsp(const QString &g, const QString &ck = W1)
    {
        return row("select kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {g, ck});
    }
    // A receipt of stock to start from, audited.
    void stock(const QString &djh, const QString &date, const std::vector<Line> &lines)
    {
        double total = 0;
        for (const Line &l : lines) total += l.zje;
        addReceipt({djh, date, W1, {}, total, total}, lines);
        ASSERT_EQ(auditCj(djh), "");
    }
};

TEST_F(PostDocsTest, ReceiptSettledLaterWithBoxesBatchesDiscountLineAndGoodsNotYetTakenIn)
{
    const QString n = "CJ24060110001";
    addReceipt({n, "2024-06-01 09:00", W1, {}, 1110, 0, 0, 0, 0, 1},
               {{P1, 10, 10, 100, 1000, -1, "B1", "2026-01-01"},
                {P3, 2, 20, 50, 100},
                {P2, 5, 5, 6, 30, -1, {}, {}, 0, 0},
                {"00000000", 0, 0, 0, -20}});
    ASSERT_EQ(auditCj(n), "");

    EXPECT_EQ(row("select j_status,j_checker,j_chkrq from jxc_jhd where gl_djh=?", {n}), "1|admin|2024-06-30");
    EXPECT_EQ(row("select xj_je,xj_dlx,xj_kmmc,xj_chk from jxc_xjyh where gl_djh=?", {n}), "0|采购进货|现金|1");
    EXPECT_EQ(row("select k_yfje,k_sfje,k_ljje,k_type,k_djlx,k_djtxt from jxc_ysyfk where gl_djh=?", {n}),
              "1110|0|1110|ghs|CJ|采购进货单");
    EXPECT_EQ(num("select ghs_lwje from jxc_ghsxx where ghs_sn=?", {SUP}), 1110);
    EXPECT_EQ(num("select count(*) from jxc_fpdjb"), 0); // invoice tracking off

    // One ledger row per line, the discount line included; per base unit.
    EXPECT_EQ(num("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='cj'", {n}), 4);
    EXPECT_EQ(row("select gl_sl,gl_dj,gl_sysl,gl_je from jxc_goodslist where gl_djh=? and g_sn=?", {n, P3}), "20|5|2|100");
    EXPECT_EQ(num("select count(*) from jxc_jhsp where gl_djh=? and id2=id", {n}), 4);

    EXPECT_EQ(kcsp(P1), "10|10|0|100|1000");
    EXPECT_EQ(kcsp(P3), "20|20|0|5|100");
    EXPECT_EQ(kcsp(P2), "0|5|0|6|30"); // booked, not yet taken in
    EXPECT_EQ(kcsp("00000000"), "0|0|0|0|");
    EXPECT_EQ(num("select count(*) from jxc_kcsp where g_sn='00000000'"), 2);
    EXPECT_EQ(row("select g_kc,g_cgpl,g_scjj,g_pjjj,ghs_sn from jxc_goods where g_sn=?", {P1}), "10|1|100|100|100001");
    EXPECT_EQ(row("select g_kc,g_pjjj from jxc_goods where g_sn=?", {P2}), "0|6");
    EXPECT_EQ(row("select g_kc,g_cgpl from jxc_goods where g_sn='00000000'"), "0|0");
    EXPECT_EQ(row("select t_sl,t_yxq,t_jhrq from jxc_tkc where g_sn=? and t_ph='B1'", {P1}), "10|2026-01-01|2024-06-30");
    EXPECT_EQ(num("select t_sl from jxc_tkc where g_sn=?", {P2}), 5);
    EXPECT_EQ(num("select u_cgpl from jxc_user where u_sn=?", {STAFF}), 1);
    EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1"), "审核采购进货单" + n + "，共3种商品");
}

TEST_F(PostDocsTest, ReceiptSettledOnTheDocumentWithInvoiceFreightAndOrder)
{
    setParam("cs_kp", "1");
    setParam("cs_cs007", "1");
    execSql("insert into jxc_ysyfk (k_ghskh,k_type,k_rq,k_yfje,k_sfje,k_qcje,k_ljje,gl_djh) "
            "values (?,'ghs','2024-05-01',200,0,0,200,'CJ24050110001')",
            {SUP});
    execSql("insert into jxc_cgsp (gl_djh,g_sn,jh_sl,jh_rksl,jh_qxsl) values ('CD24050110001',?,10,4,0)", {P1});
    const qint64 orderLine = db().lastInsertId();
    execSql("update jxc_cgsp set id2=id");

    const QString n = "CJ24060110001";
    Doc d{n, "2024-06-01 09:00", W1, {}, 600, 550, 600, 30, 0, 0, "我方付运费"};
    Line l{P1, 6, 6, 100, 600};
    l.id3 = orderLine;
    addReceipt(d, {l});
    ASSERT_EQ(auditCj(n), "");

    // Settled on the document: the payable is the amount paid, the balance stays.
    EXPECT_EQ(row("select k_yfje,k_sfje from jxc_ysyfk where gl_djh=?", {n}), "550|550");
    EXPECT_EQ(num("select ghs_lwje from jxc_ghsxx where ghs_sn=?", {SUP}), 200);
    EXPECT_EQ(row("select fp_yfje,fp_kpje,fp_ljje,fp_no,fp_check,fp_chkrq from jxc_fpdjb where gl_djh=?", {n}),
              "550|600|-50|FP1|True|2024-06-01 09:00");
    EXPECT_EQ(row("select fy_je,fy_lx,fy_note,fy_kmmc from jxc_yyfy where gl_djh=?", {n}),
              "-30|运费|采购单" + n + "产生的运费|现金");
    EXPECT_EQ(num("select count(*) from jxc_xjyh where gl_djh=?", {n}), 2);
    EXPECT_EQ(getXjyhLjje(CASH), "-580");
    EXPECT_EQ(row("select jh_rksl,jh_qxsl from jxc_cgsp where id=?", {orderLine}), "10|1");
}

TEST_F(PostDocsTest, PurchaseReturnOfBoxesAndOfThePseudoProduct)
{
    stock("CJ24060110001", "2024-06-01", {{P3, 5, 50, 50, 250, -1, "B3"}});
    const double before = num("select ghs_lwje from jxc_ghsxx where ghs_sn=?", {SUP});
    const QString n = "CT24060510001";
    addPurchaseReturn({n, "2024-06-05", W1, {}, -150, -100, 0, 0, 0, 0},
                      {{P3, 3, 30, 50, 150, -1, "B3"}, {"00000000", 1, 1, 0, 0}});
    ASSERT_EQ(auditCt(n), "");

    EXPECT_EQ(row("select xj_je,xj_dlx from jxc_xjyh where gl_djh=?", {n}), "100|采购退货");
    EXPECT_EQ(num("select ghs_lwje from jxc_ghsxx where ghs_sn=?", {SUP}), before - 50);
    EXPECT_EQ(row("select gl_sl,gl_dj,gl_je,gl_zje,gl_sysl from jxc_goodslist where gl_djh=? and g_sn=?", {n, P3}),
              "-30|5|-150|-150|-3");
    EXPECT_EQ(kcsp(P3), "20|20|0|5|100");
    EXPECT_EQ(row("select g_kc,g_cgpl,g_pjjj from jxc_goods where g_sn=?", {P3}), "20|0|5");
    EXPECT_EQ(num("select t_sl from jxc_tkc where g_sn=? and t_ph='B3'", {P3}), 20);
    EXPECT_EQ(kcsp("00000000").left(4), "-1|-");
    EXPECT_EQ(num("select u_cgpl from jxc_user where u_sn=?", {STAFF}), 2);
    EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1"), "增加采购退货单" + n + "，共2种商品");
}

TEST_F(PostDocsTest, SaleWithBoxesGiftDiscountMissingStockRowAndOrder)
{
    setParam("cs_cs008", "1");
    csKc = "1"; // the sale takes more than the warehouse holds
    stock("CJ24060110001", "2024-06-01", {{P3, 3, 30, 50, 150, -1, "B3"}, {P1, 2, 2, 100, 200}});
    execSql("insert into jxc_xssp (gl_djh,g_sn,ls_sl,ls_cksl,ls_dhbz) values ('XD24060110001',?,2,0,0)", {P3});
    const qint64 orderLine = db().lastInsertId();
    execSql("update jxc_xssp set id2=id");

    const QString n = "XS24060210001";
    Line boxes{P3, 2, 24, 120, 240, -1, "B3", {}, 120, 0}; // 2 boxes of 12, not yet shipped
    boxes.id3 = orderLine;
    Line gift{P1, 1, 1, 0, 0, -1, {}, {}, 100};
    gift.gift = "赠品";
    addSale({n, "2024-06-02 10:00", W1, {}, 280, 280},
            {boxes, gift, {"00000000", 0, 0, 0, -20}, {P2, 3, 3, 20, 60, -1, {}, {}, 30}});
    ASSERT_EQ(auditXs(n), "");

    EXPECT_EQ(row("select xj_je,xj_dlx,ghs_sn from jxc_xjyh where gl_djh=?", {n}), "280|商品销售|100001");
    EXPECT_EQ(row("select k_yfje,k_sfje,k_djtxt from jxc_ysyfk where gl_djh=?", {n}), "280|280|商品销售单");
    EXPECT_EQ(num("select kh_lwje from jxc_khxx where kh_sn=?", {CUS}), 0);
    EXPECT_EQ(num("select ls_lr from jxc_lsxsd where gl_djh=?", {n}), 30);
    EXPECT_EQ(row("select gl_sl,gl_dj,gl_cbj,gl_zcb,gl_lr from jxc_goodslist where gl_djh=? and g_sn=?", {n, P3}),
              "24|10|5|120|120");
    EXPECT_EQ(text("select g_name from jxc_goodslist where gl_djh=? and g_sn=?", {n, P1}), "血压计赠品");
    EXPECT_EQ(num("select gl_lr from jxc_goodslist where gl_djh=? and g_sn='00000000'", {n}), -20);

    EXPECT_EQ(kcsp(P3), "30|6|24|5|30");        // booked out, not yet shipped
    EXPECT_EQ(kcsp(P1), "1|1|1|100|100");       // the gift leaves stock at cost
    // No stock row before: created negative; no cost history, so the
    // shortfall is valued at the cost the sale took it at (30 for 3), not at
    // the price.
    EXPECT_EQ(kcsp(P2), "-3|-3|3|10|-30");
    EXPECT_EQ(kcsp("00000000"), "0|0|0|0|");
    EXPECT_EQ(row("select g_kc,g_xspl from jxc_goods where g_sn=?", {P3}), "30|1");
    EXPECT_EQ(num("select t_sl from jxc_tkc where g_sn=? and t_ph='B3'", {P3}), 6);
    EXPECT_EQ(num("select u_xspl from jxc_user where u_sn=?", {STAFF}), 1);
    EXPECT_EQ(row("select ls_cksl,ls_dhbz from jxc_xssp where id=?", {orderLine}), "2|1");
    EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1"), "审核销售单" + n + "，共3种商品");
}

TEST_F(PostDocsTest, SalesReturnSettledOnTheDocumentWithANewBatch)
{
    stock("CJ24060110001", "2024-06-01", {{P2, 10, 10, 12, 120}});
    const QString n = "XT24060310001";
    addSalesReturn({n, "2024-06-03", W1, {}, -100, -80, 0, 0, 0, 0}, {{P2, 5, 5, 20, 100, -1, "B7", {}, 60}});
    ASSERT_EQ(auditXt(n), "");

    EXPECT_EQ(row("select gl_sl,gl_je,gl_zcb,gl_lr,gl_sysl from jxc_goodslist where gl_djh=?", {n}), "-5|-100|-60|-40|5");
    EXPECT_EQ(num("select th_lr from jxc_xsthd where gl_djh=?", {n}), -40);
    EXPECT_EQ(kcsp(P2), "15|15|-5|12|180");
    EXPECT_EQ(row("select t_sl,t_jhrq from jxc_tkc where g_sn=? and t_ph='B7'", {P2}), "5|2024-06-30");
    EXPECT_EQ(row("select xj_je,xj_dlx from jxc_xjyh where gl_djh=?", {n}), "-80|顾客退货");
    EXPECT_EQ(num("select kh_lwje from jxc_khxx where kh_sn=?", {CUS}), -20);
    EXPECT_EQ(row("select g_kc,g_xspl from jxc_goods where g_sn=?", {P2}), "15|1");
    EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1"), "审核销售退货单" + n + "，共1种商品");
}

TEST_F(PostDocsTest, BackDatedSaleWalksEachPairOnceWithTheSameResult)
{
    stock("CJ24050110001", "2024-05-01", {{P1, 20, 20, 10, 200}, {P2, 20, 20, 5, 100}});
    stock("CJ24060110001", "2024-06-01", {{P1, 10, 10, 13, 130}});
    addSale({"XS24060210001", "2024-06-02", W1, {}, 0, 0}, {{P1, 4, 4, 20, 80, -1, {}, {}, 40}});
    ASSERT_EQ(auditXs("XS24060210001"), "");
    // Dated before the later rows, two lines of each product.
    addSale({"XS24052010001", "2024-05-20", W1, {}, 0, 0},
            {{P1, 3, 3, 20, 60, -1, {}, {}, 30}, {P2, 1, 1, 9, 9, -1, {}, {}, 5}, {P1, 2, 2, 20, 40, -1, {}, {}, 20},
             {P2, 1, 1, 9, 9, -1, {}, {}, 5}});
    ASSERT_EQ(auditXs("XS24052010001"), "");
    const QString posted = snapshot();
    recalcGoodsListAll();
    EXPECT_EQ(snapshot(), posted);
    EXPECT_EQ(ledger(P1, W1).last(), "21/" + numText(240.0 / 21) + "/240");
}

TEST_F(PostDocsTest, RefusalsChangeNothing)
{
    addReceipt({"CJ24060110001", "2024-06-01", W1, {}, 10, 10}, {{P1, 1, 1, 10, 10}, {"99999999", 1, 1, 5, 5}});
    addSale({"XS24060110001", "2024-06-01", W1, "999999", 10, 10}, {{P1, 1, 1, 10, 10}});
    const QString before = snapshot();
    EXPECT_EQ(auditCj("CJ24060110001"),
              "单据CJ24060110001中的商品“99999999”在商品资料中已不存在，不能审核！\r\n\r\n请先修改或删除该商品。");
    EXPECT_EQ(auditXs("XS24060110001"), "单据XS24060110001的经手人、往来单位或仓库资料已不存在，不能审核！");
    EXPECT_EQ(auditCt("CT24060110001"), "单据CT24060110001不存在，不能审核！");
    EXPECT_EQ(snapshot(), before);

    execSql("delete from jxc_jhsp where g_sn='99999999'");
    ASSERT_EQ(auditCj("CJ24060110001"), "");
    const QString audited = snapshot();
    EXPECT_EQ(auditCj("CJ24060110001"), "单据CJ24060110001已审核，不能重复审核！");
    EXPECT_EQ(snapshot(), audited);
}

// Two operators saved receipts under one number: opB 1,000 units first, then
// the signed-in operator 1 unit. Whichever is audited first, each audit posts
// exactly the document it names; a document moved to a fresh number meanwhile
// is refused with its new number and posts once audited under it.
TEST_F(PostDocsTest, TwoOperatorsOnOneNumberEachAuditPostsItsOwnDocument)
{
    const QString n = "CJ24060110001", moved = "CJ24060110002";
    for (const bool ownFirst : {true, false}) {
        SCOPED_TRACE(ownFirst ? "own document audited first" : "other operator's document audited first");
        for (const char *t : {"jxc_jhd", "jxc_jhsp", "jxc_goodslist", "jxc_kcsp", "jxc_xjyh", "jxc_ysyfk", "jxc_tkc"})
            execSql(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        addReceipt({n, "2024-06-01", W1, {}, 10000, 10000}, {{P1, 1000, 1000, 10, 10000}});
        execSql("update jxc_jhd set a_name='opB'");
        execSql("update jxc_jhsp set a_name='opB'");
        addReceipt({n, "2024-06-01", W1, {}, 10, 10}, {{P1, 1, 1, 10, 10}});
        const qint64 theirs = qint64(num("select id from jxc_jhd where a_name='opB'"));
        const qint64 own = qint64(num("select id from jxc_jhd where a_name='admin'"));
        auto stock = [&] { return num("select ifnull(sum(kc_sl),0) from jxc_kcsp where g_sn=?", {P1}); };

        // By number alone the document is not named: refused, nothing changes.
        const QString before = snapshot();
        EXPECT_EQ(auditCj(n), kNumberShared.arg(n).arg(2));
        EXPECT_EQ(snapshot(), before);

        if (ownFirst) {
            // opB saved first and keeps the number: the own document moves
            // and is refused with its new number; opB's stays pending.
            EXPECT_EQ(auditCj(own, n), kRenumbered.arg(n, moved));
            EXPECT_EQ(num("select count(*) from jxc_goodslist"), 0);
            EXPECT_EQ(stock(), 0);
            EXPECT_EQ(text("select a_name||':'||j_status from jxc_jhd where id=?", {theirs}), "opB:0");
            ASSERT_EQ(auditCj(own, moved), "");
            EXPECT_EQ(stock(), 1);
            ASSERT_EQ(auditCj(theirs, n), "");
        } else {
            ASSERT_EQ(auditCj(theirs, n), "");
            EXPECT_EQ(stock(), 1000);
            EXPECT_EQ(text("select gl_djh||':'||j_status from jxc_jhd where id=?", {own}), moved + ":0");
            EXPECT_EQ(auditCj(own, n), kRenumbered.arg(n, moved));
            EXPECT_EQ(stock(), 1000);
            ASSERT_EQ(auditCj(own, moved), "");
        }
        EXPECT_EQ(stock(), 1001);
        EXPECT_EQ(text("select group_concat(gl_djh||':'||gl_sl,' ') from (select * from jxc_goodslist order by gl_djh)"),
                  n + ":1000 " + moved + ":1");
        EXPECT_EQ(text("select group_concat(gl_djh||':'||a_name||':'||j_status,' ') from (select * from jxc_jhd order by id)"),
                  n + ":opB:1 " + moved + ":admin:1");
        EXPECT_EQ(auditCj(theirs, n), "单据" + n + "已审核，不能重复审核！");
        EXPECT_EQ(auditCj(qint64(999999), n), "单据" + n + "不存在，不能审核！");
    }
}

// Headers saved without a status (older books) are pending like status 0:
// the audit posts the caller's own document, never the other operator's.
TEST_F(PostDocsTest, HeadersWithoutStatusAreRenumberedLikePendingOnes)
{
    const QString n = "CJ24060110001", moved = "CJ24060110002";
    addReceipt({n, "2024-06-01", W1, {}, 10000, 10000}, {{P1, 1000, 1000, 10, 10000}});
    execSql("update jxc_jhd set a_name='opB'");
    execSql("update jxc_jhsp set a_name='opB'");
    addReceipt({n, "2024-06-01", W1, {}, 10, 10}, {{P1, 1, 1, 10, 10}});
    execSql("update jxc_jhd set j_status=null");
    const qint64 own = qint64(num("select id from jxc_jhd where a_name='admin'"));
    EXPECT_EQ(auditCj(own, n), kRenumbered.arg(n, moved));
    EXPECT_EQ(num("select count(*) from jxc_goodslist"), 0);
    ASSERT_EQ(auditCj(own, moved), "");
    EXPECT_EQ(num("select ifnull(sum(kc_sl),0) from jxc_kcsp where g_sn=?", {P1}), 1);
    EXPECT_EQ(text("select group_concat(gl_djh||':'||ifnull(j_status,'-'),' ') from (select * from jxc_jhd order by id)"),
              n + ":- " + moved + ":1");
}

// Quantities and prices no column carries exactly are refused naming the
// line: by the save-time check the forms call, and again by the audit of
// lines stored anyway (NaN is stored as NULL and only the save sees it).
// Nothing is written; the stock rows stay equal to the ledger.
TEST_F(PostDocsTest, ImpossibleQuantitiesAndPricesAreRefusedAtSaveAndAudit)
{
    stock("CJ24050110001", "2024-05-01", {{P1, 10, 10, 10, 100}});
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *kind, *what;
        double sl, dj;
        const char *shown;
    };
    const Case cases[] = {
        {"CJ", "数量", 1e17 + 1, 1, "1e+17"}, {"CJ", "数量", inf, 1, "Inf"},    {"CJ", "单价", 2, -inf, "-Inf"},
        {"CJ", "数量", nan, 1, "NaN"},        {"XS", "数量", 1e15, 1, "1e+15"},  {"XS", "单价", 1, 3e300, "3e+300"},
        {"CT", "数量", -1e16, 1, "-1e+16"},   {"XT", "数量", inf, 1, "Inf"},
    };
    auto ledgerEqualsStock = [&] {
        for (const QString &g : {P1, P2})
            EXPECT_EQ(num("select ifnull(sum(case when gl_flag in ('xs','xt') then -gl_sl else gl_sl end),0) "
                          "from jxc_goodslist where g_sn=? and ck_sn=?", {g, W1}),
                      num("select ifnull(sum(kc_zsl),0) from jxc_kcsp where g_sn=? and ck_sn=?", {g, W1}))
                << g.toStdString();
    };
    int seq = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.shown);
        const QString kind = QString::fromLatin1(c.kind);
        const QString line = QStringLiteral("第2行的") + QString::fromUtf8(c.what) + QStringLiteral("“") +
                             QString::fromLatin1(c.shown) + QStringLiteral("”不是有效的数值（绝对值须小于90万亿）");
        // Save: the first line is fine, the second is refused.
        EXPECT_EQ(lineNumbersRefusal(1, {{"数量", 1}, {"单价", 10}}), "");
        EXPECT_EQ(lineNumbersRefusal(2, {{"数量", c.sl}, {"单价", c.dj}}), line + "，不能保存！");

        // Audit of the lines stored anyway.
        const QString n = kind + QStringLiteral("2406011000") + QString::number(++seq);
        const double amount = c.sl * c.dj;
        const std::vector<Line> lines = {{P2, 1, 1, 10, 10}, {P1, c.sl, c.sl, c.dj, amount}};
        if (kind == "CJ") addReceipt({n, "2024-06-01", W1, {}, 10, 10}, lines);
        if (kind == "CT") addPurchaseReturn({n, "2024-06-01", W1, {}, -10, -10}, lines);
        if (kind == "XS") addSale({n, "2024-06-01", W1, {}, 10, 10}, lines);
        if (kind == "XT") addSalesReturn({n, "2024-06-01", W1, {}, -10, -10}, lines);
        const QString before = snapshot();
        const QString res = kind == "CJ" ? auditCj(n) : kind == "CT" ? auditCt(n) : kind == "XS" ? auditXs(n) : auditXt(n);
        // A NaN is stored as NULL: the audit sees a line without quantity.
        EXPECT_EQ(res, "单据" + n + (std::isnan(c.sl) ? QString(line).replace("NaN", "空") : line) + "，不能审核！");
        EXPECT_EQ(snapshot(), before);
        ledgerEqualsStock();
    }
    EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W1}), 10);
}

TEST_F(PostDocsTest, FailureHalfWayLeavesTheFileAsItWas)
{
    addReceipt({"CJ24060110001", "2024-06-01", W1, {}, 10, 10}, {{P1, 1, 1, 10, 10, -1, "B1"}});
    // Batch stock is written after the cash, payable, ledger and stock rows.
    execSql("create trigger fail_tkc before insert on jxc_tkc begin select raise(abort,'injected'); end");
    const QString path = db().path();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    EXPECT_THROW(auditCj("CJ24060110001"), SqlError);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == before);
    EXPECT_EQ(num("select j_status from jxc_jhd"), 0);
}

TEST_F(PostDocsTest, BalancingLines)
{
    addReceipt({"CJ24060110001", "2024-06-01", W1, {}, 300, 299.98, 0, 0, 0, 0},
               {{P1, 1, 1, 100, 100}, {P2, 1, 1, 100, 100}, {P3, 1, 1, 100, 100}});
    balanceCjLines("CJ24060110001", 299.98, 300);
    // 0.02 over three lines: one cent each from the first two, none from the last.
    EXPECT_EQ(row("select j_yfje,j_sfje from jxc_jhd"), "299.98|299.98");
    EXPECT_EQ(row("select jh_zje,jh_taxdj,jh_dj,jh_je from jxc_jhsp where g_sn=?", {P1}), "99.99|99.99|99.99|99.99");
    EXPECT_EQ(row("select jh_zje,jh_taxdj,jh_dj,jh_je from jxc_jhsp where g_sn=?", {P3}), "100|100|100|100");

    // A difference less than a cent a line (0.01 over three lines at two decimals): one line takes it.
    addReceipt({"CJ24060110002", "2024-06-01", W1, {}, 300, 299.99, 0, 0, 0, 0},
               {{P1, 1, 1, 100, 100}, {P2, 1, 1, 100, 100}, {P3, 1, 1, 100, 100}});
    balanceCjLines("CJ24060110002", 299.99, 300);
    EXPECT_EQ(row("select j_yfje,j_sfje from jxc_jhd where gl_djh='CJ24060110002'"), "299.99|299.99");
    EXPECT_EQ(rowsText(openSelect("select jh_zje from jxc_jhsp where gl_djh='CJ24060110002' order by id")), "99.99\n100\n100");

    // Totals kept at two decimals while prices carry four: the shares are
    // taken at the totals' decimals, so no line amount ends in a fraction of
    // a cent and the lines still add up to the amount paid.
    setParam("cs_xsws", "4");
    setParam("cs_zjews", "1");
    setParam("cs_jews", "2");
    for (const char *djh : {"CJ24060110003", "CJ24060110004"}) {
        SCOPED_TRACE(djh);
        const double target = QString::fromLatin1(djh).endsWith('3') ? 299.99 : 299.9;
        addReceipt({djh, "2024-06-01", W1, {}, 300, target, 0, 0, 0, 0},
                   {{P1, 1, 1, 100, 100}, {P2, 1, 1, 100, 100}, {P3, 3, 3, 33.33, 100}});
        balanceCjLines(djh, target, 300);
        EXPECT_EQ(num("select count(*) from jxc_jhsp where gl_djh=? and (jh_zje<>round(jh_zje,2) or jh_je<>round(jh_je,2))",
                      {djh}),
                  0);
        EXPECT_EQ(num("select round(sum(jh_zje),8) from jxc_jhsp where gl_djh=?", {djh}), target);
    }

    // With a discount line: inserted once, then updated.
    setParam("cs_xsjgts", "1");
    addSale({"XS24060110001", "2024-06-01", W1, {}, 1000, 900}, {{P1, 10, 10, 100, 1000}});
    balanceXsLines("XS24060110001", 900, 1000);
    balanceXsLines("XS24060110001", 950, 1000);
    EXPECT_EQ(row("select count(*),sum(ls_zje),sum(ls_je) from jxc_lsxssp where g_sn='00000000'"), "1|-50|-50");
    EXPECT_EQ(row("select ls_yfje,ls_sfje from jxc_lsxsd"), "1000|900");

    // Spreading over gifts only changes nothing.
    setParam("cs_xsjgts", "0");
    Line gift{P2, 1, 1, 0, 10};
    gift.gift = "赠品";
    addSale({"XS24060110002", "2024-06-01", W1, {}, 10, 5}, {gift});
    const QString before = snapshot();
    balanceXsLines("XS24060110002", 5, 10);
    EXPECT_EQ(snapshot(), before);
}

// Lines balanced by the amount settled keep their total whole: at a rate of
// 0 the amount before tax is the total, with no "tax" left by the rounded
// price (1000 × 1.00 at 994.50: 0.99 × 1000 is 990; 3 × 10 at 29.99: 30),
// and the stock takes what was paid; at 13 % before tax and tax add up to
// the total. Under the discount line the goods lines keep their amounts.
TEST_F(PostDocsTest, BalancedLinesKeepTheirTotalAndTheStockTakesWhatWasPaid)
{
    const struct {
        double tax, qty, price, paid;
        const char *line; // jh_zje|jh_je|jh_taxje after balancing
    } cases[] = {
        {0, 1000, 1, 994.5, "994.5|994.5|0"},
        {0, 3, 10, 29.99, "29.99|29.99|0"},
        {13, 1000, 1, 994.5, "994.5|880.09|114.41"},
        {13, 3, 10, 29.99, "29.99|26.54|3.45"},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString djh = QStringLiteral("CJ2406011%1").arg(++n, 4, 10, QChar('0'));
        SCOPED_TRACE(djh.toStdString());
        const double total = c.qty * c.price;
        addReceipt({djh, "2024-06-01", W1, {}, total, c.paid, 0, 0, 0, 0}, {{P1, c.qty, c.qty, c.price, total}});
        execSql("update jxc_jhsp set jh_tax=? where gl_djh=?", {c.tax, djh});
        balanceCjLines(djh, c.paid, total);
        EXPECT_EQ(row("select jh_zje,jh_je,jh_taxje from jxc_jhsp where gl_djh=?", {djh}), c.line);
        ASSERT_EQ(auditCj(djh), "");
        // The stock takes the amount before tax: what was paid at a rate of 0.
        EXPECT_EQ(row("select gl_je from jxc_goodslist where gl_djh=?", {djh}), QString::fromLatin1(c.line).section('|', 1, 1));
    }
    // A sale spread at a rate of 0: 3 × 10 settled at 29.99.
    addSale({"XS24060110001", "2024-06-01", W1, {}, 30, 29.99, 0, 0, 0, 0}, {{P1, 3, 3, 10, 30}});
    balanceXsLines("XS24060110001", 29.99, 30);
    EXPECT_EQ(row("select ls_zje,ls_je,ls_taxje from jxc_lsxssp where gl_djh='XS24060110001'"), "29.99|29.99|0");
}

// What the lines hold above the amount settled is parted so that no line
// rises above its price: each gives its fair part, cut to the money
// places, and the cents left go one a line.
TEST_F(PostDocsTest, BalancingNeverRaisesALine)
{
    const struct {
        const char *jews; // total decimals ("": unrounded, two amount decimals)
        int lines;
        double each, target;
        const char *after;
    } cases[] = {
        // 7 items at 1.15 (8.05) settled at whole yuan.
        {"", 7, 1.15, 8, "1.14 1.14 1.14 1.14 1.14 1.15 1.15"},
        // 12 lines of 10 with 7 off, totals at whole yuan.
        {"0", 12, 10, 113, "9 9 9 9 9 9 9 10 10 10 10 10"},
        // A rest of 0.02 over four lines.
        {"", 4, 10, 39.98, "9.99 9.99 10 10"},
    };
    int seq = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.after);
        setParam("cs_zjews", c.jews[0] ? "1" : "0");
        setParam("cs_jews", c.jews[0] ? c.jews : "2");
        const QString djh = QStringLiteral("CJ2406011000") + QString::number(++seq);
        std::vector<Line> lines;
        for (int i = 0; i < c.lines; ++i) lines.push_back({P1, 1, 1, c.each, c.each});
        addReceipt({djh, "2024-06-01", W1, {}, c.lines * c.each, c.target, 0, 0, 0, 0}, lines);
        balanceCjLines(djh, c.target, c.lines * c.each);
        EXPECT_EQ(text("select group_concat(jh_zje,' ') from (select jh_zje from jxc_jhsp where gl_djh=? order by jh_zje,id)", {djh}),
                  c.after);
        EXPECT_NEAR(num("select sum(jh_zje) from jxc_jhsp where gl_djh=?", {djh}), c.target, 1e-9);
    }
}

// Random receipts and sales over the rates (0 and 13 %), the money places
// (0 to 4), totals rounded to them or not (then a line total may hold a
// place more, 4.5 × 24.601), both ways of balancing and one to a dozen
// lines, settled below their lines: every line keeps before tax + tax =
// total (the total itself at a rate of 0), none rises above what it was
// entered at or below 0, the lines with the discount line come to the
// amount settled, and a receipt's stock takes the amounts before tax.
TEST_F(PostDocsTest, BalancedLinesOnRandomDocumentsKeepTheirRules)
{
    QRandomGenerator rng(20261214);
    const QString goods[] = {P1, P2, P3};
    for (int n = 1; n <= 240; ++n) {
        const int places = int(rng.bounded(5));
        const bool spread = rng.bounded(2) == 0, sale = rng.bounded(2) == 0, rounded = rng.bounded(3) != 0;
        const double tax = rng.bounded(2) ? 13 : 0;
        setParam("cs_zjews", rounded ? "1" : "0");
        setParam("cs_jews", QString::number(places));
        setParam("cs_xsws", rounded ? "2" : QString::number(places));
        setParam("cs_xsjgts", spread ? "0" : "1");
        std::vector<Line> lines;
        double total = 0;
        for (int i = 0, count = 1 + int(rng.bounded(12)); i < count; ++i) {
            const double qty = (rounded ? 1 + rng.bounded(20) : 1 + rng.bounded(200) / 10.0),
                         price = (1 + rng.bounded(20000)) / 100.0;
            const double zje = roundN(qty * price, rounded ? places : 8);
            lines.push_back({goods[i % 3], qty, qty, price, zje});
            total = roundN(total + zje, 8);
        }
        const double unit = std::pow(10.0, -places);
        const double target = roundN(total - unit * (1 + rng.bounded(quint32(std::min(total / unit - 1, 5000.0)))), places);
        const QString djh = QStringLiteral("%1240601%2").arg(sale ? "XS" : "CJ").arg(20000 + n);
        SCOPED_TRACE(QStringLiteral("%1: %2 places%7, %3, tax %4, %5 → %6")
                         .arg(djh)
                         .arg(places)
                         .arg(spread ? "spread" : "discount line")
                         .arg(tax)
                         .arg(total)
                         .arg(target)
                         .arg(rounded ? "" : " unrounded")
                         .toStdString());
        const QString t = sale ? "jxc_lsxssp" : "jxc_jhsp", c = sale ? "ls" : "jh";
        if (sale) addSale({djh, "2024-06-01", W1, {}, total, target, 0, 0, 0, 0}, lines);
        else addReceipt({djh, "2024-06-01", W1, {}, total, target, 0, 0, 0, 0}, lines);
        execSql(QStringLiteral("update %1 set %2_tax=? where gl_djh=?").arg(t, c), {tax, djh});
        if (sale) balanceXsLines(djh, target, total);
        else balanceCjLines(djh, target, total);
        const ResultSet after =
            openSelect(QStringLiteral("select %2_zje,%2_je,%2_taxje from %1 where g_sn<>'00000000' and gl_djh=? order by id").arg(t, c),
                       {djh});
        ASSERT_EQ(after.rowCount(), int(lines.size()));
        QString broken;
        for (int i = 0; i < after.rowCount(); ++i) {
            const double zje = after.num(i, 0), je = after.num(i, 1), taxje = after.num(i, 2);
            if (zje > lines[size_t(i)].zje + 1e-9 || zje < -1e-9 || (!spread && zje != lines[size_t(i)].zje))
                broken += QStringLiteral(" line %1 moved from %2 to %3;").arg(i).arg(lines[size_t(i)].zje).arg(zje);
            if (spread && (std::fabs(je + taxje - zje) > 1e-9 || (tax == 0 && je != zje)))
                broken += QStringLiteral(" line %1: %2 + %3 tax where the total is %4;").arg(i).arg(je).arg(taxje).arg(zje);
        }
        EXPECT_EQ(broken, "");
        EXPECT_NEAR(num(QStringLiteral("select sum(%2_zje) from %1 where gl_djh=?").arg(t, c), {djh}), target, 1e-6);
        if (sale) continue;
        ASSERT_EQ(auditCj(djh), "");
        EXPECT_NEAR(num("select sum(gl_je) from jxc_goodslist where gl_djh=? and g_sn<>'00000000'", {djh}),
                    num("select sum(jh_je) from jxc_jhsp where gl_djh=? and g_sn<>'00000000'", {djh}), 1e-6);
    }
}

// A sale or sales return line kept without its unit's factor (an older
// line, or one typed as 0) is in pieces: the ledger takes its prices as
// they stand, not empty.
TEST_F(PostDocsTest, ALineWithoutItsFactorPostsItsPrices)
{
    setParam("cs_kc", "1");
    addSale({"XS24060110001", "2024-06-01", W1, {}, 30, 30}, {{P1, 3, 3, 10, 30, -1, {}, {}, 15}});
    addSalesReturn({"XT24060110001", "2024-06-01", W1, {}, -10, -10}, {{P1, 1, 1, 10, 10, -1, {}, {}, 5}});
    for (const char *t : {"jxc_lsxssp", "jxc_xsthsp"})
        execSql(QStringLiteral("update %1 set g_zhxs=null where g_sn=?").arg(QLatin1String(t)), {P1});
    ASSERT_EQ(auditXs("XS24060110001"), "");
    execSql("update jxc_xsthsp set g_zhxs=0 where g_sn=?", {P1});
    ASSERT_EQ(auditXt("XT24060110001"), "");
    EXPECT_EQ(rowsText(openSelect("select gl_flag,gl_dj,gl_taxdj from jxc_goodslist where gl_djh like 'X%' order by id")),
              "xs|10|10\nxt|10|10");
}

// After any mix of postings the stock rows and product totals are what the
// ledger gives.
TEST_F(PostDocsTest, StockRowsAgreeWithTheLedgerAfterEveryKindOfPosting)
{
    stock("CJ24060110001", "2024-06-01", {{P1, 10, 10, 10, 100, -1, "B1"}, {P2, 4, 4, 7, 28}});
    addSale({"XS24060210001", "2024-06-02", W1, {}, 60, 60}, {{P1, 3, 3, 20, 60, -1, "B1", {}, 30}});
    ASSERT_EQ(auditXs("XS24060210001"), "");
    addSalesReturn({"XT24060310001", "2024-06-03", W1, {}, -20, -20}, {{P1, 1, 1, 20, 20, -1, "B1", {}, 10}});
    ASSERT_EQ(auditXt("XT24060310001"), "");
    addPurchaseReturn({"CT24060410001", "2024-06-04", W1, {}, -7, -7}, {{P2, 1, 1, 7, 7}});
    ASSERT_EQ(auditCt("CT24060410001"), "");
    addReceipt({"CJ24052010001", "2024-05-20", W1, {}, 60, 60}, {{P1, 5, 5, 12, 60, -1, "B2"}}); // back-dated
    ASSERT_EQ(auditCj("CJ24052010001"), "");

    const ResultSet pairs = openSelect("select g_sn,ck_sn,kc_zsl,kc_cbj,kc_zcb from jxc_kcsp where g_sn<>'00000000'");
    ASSERT_EQ(pairs.rowCount(), 2);
    for (int r = 0; r < pairs.rowCount(); ++r) {
        const Params key = {pairs.text(r, 0), pairs.text(r, 1)};
        EXPECT_EQ(pairs.num(r, 2), num("select sum(case when gl_flag in ('xs','xt') then -gl_sl else gl_sl end) "
                                       "from jxc_goodslist where g_sn=? and ck_sn=?", key));
        EXPECT_EQ(pairs.text(r, 3) + "/" + pairs.text(r, 4),
                  text("select gl_pjjj||'/'||gl_kczje from jxc_goodslist where g_sn=? and ck_sn=? "
                       "order by gl_kdrq desc,id desc limit 1", key));
        EXPECT_EQ(num("select sum(t_sl) from jxc_tkc where g_sn=? and ck_sn=?", key), pairs.num(r, 2));
    }
    EXPECT_EQ(num("select g_kc from jxc_goods where g_sn=?", {P1}), 13);
    // The sale keeps the cost it was entered with (3 x 10): the back-dated
    // receipt moves the running figures, not the stored cost.
    EXPECT_EQ(ledger(P1, W1), QStringList({"5/12/60", "15/" + numText(160.0 / 15) + "/160", "12/" + numText(130.0 / 12) + "/130",
                                           "13/" + numText(140.0 / 13) + "/140"}));
    const QString posted = snapshot();
    recalcGoodsListAll();
    EXPECT_EQ(snapshot(), posted);
}

TEST_F(PostDocsTest, CostWalkRewritesTheCostOfSalesAndTheirDocuments)
{
    stock("CJ24060110001", "2024-06-01", {{P1, 10, 10, 10, 100}});
    addSale({"XS24060210001", "2024-06-02", W1, {}, 80, 80}, {{P1, 4, 4, 20, 80, -1, {}, {}, 99}});
    ASSERT_EQ(auditXs("XS24060210001"), "");
    EXPECT_EQ(num("select ls_lr from jxc_lsxsd"), -19);
    const QString first = text("select id from jxc_goodslist where g_sn=? order by gl_kdrq,id limit 1", {P1});
    recalcGoodsListCost(first, "1");
    EXPECT_EQ(text("select gl_cbj||'|'||gl_zcb||'|'||gl_lr from jxc_goodslist where gl_flag='xs'"), "10|40|40");
    EXPECT_EQ(text("select ls_cbj||'|'||ls_cbj2||'|'||ls_zcb from jxc_lsxssp"), "10|10|40");
    EXPECT_EQ(num("select ls_lr from jxc_lsxsd"), 40);
    EXPECT_EQ(ledger(P1, W1), QStringList({"10/10/100", "6/10/60"}));
    EXPECT_EQ(kcsp(P1).section('|', 3), "10|60");

    // The product on two lines of one sale (two batches): each line gets the
    // cost of its own ledger row. The batches were never received, so the
    // book allows negative stock for it.
    setParam("cs_kc", "1");
    addSale({"XS24060310001", "2024-06-03", W1, {}, 100, 100},
            {{P1, 3, 3, 20, 60, -1, "B1", {}, 99}, {P1, 2, 2, 20, 40, -1, "B2", {}, 99}});
    ASSERT_EQ(auditXs("XS24060310001"), "");
    recalcGoodsListCost(first, "1");
    EXPECT_EQ(text("select group_concat(ls_zcb,',') from (select ls_zcb from jxc_lsxssp where gl_djh='XS24060310001' "
                   "order by id)"),
              "30,20");
    EXPECT_EQ(num("select ls_lr from jxc_lsxsd where gl_djh='XS24060310001'"), 50);
    EXPECT_EQ(ledger(P1, W1).last(), "1/10/10");

    // A box of 10 whose line lost its factor (none, or 0): the line's cost
    // is by the box, its factor the base quantity over the quantity.
    for (const char *stored : {"null", "0"}) {
        SCOPED_TRACE(stored);
        addSale({"XS24060410001", "2024-06-04", W1, {}, 200, 200}, {{P1, 1, 10, 200, 200, -1, {}, {}, 99}});
        execSql(QStringLiteral("update jxc_lsxssp set g_zhxs=%1 where gl_djh='XS24060410001'").arg(QLatin1String(stored)));
        ASSERT_EQ(auditXs("XS24060410001"), "");
        recalcGoodsListCost(first, "1");
        EXPECT_EQ(text("select ls_cbj||'|'||ls_zcb from jxc_lsxssp where gl_djh='XS24060410001'"), "100|100");
        execSql("delete from jxc_goodslist where gl_djh='XS24060410001'");
        execSql("delete from jxc_lsxssp where gl_djh='XS24060410001'");
        execSql("delete from jxc_lsxsd where gl_djh='XS24060410001'");
        recalcGoodsListAll();
    }
}

// The money rows of each kind of document in both settlement modes, invoice
// tracking on, orders off; freight and packing where we pay them. Each case
// has its own partner that owes 100 and has 50 still to be invoiced.
TEST_F(PostDocsTest, MoneyRowsPerKindAndSettlementMode)
{
    setParam("cs_kp", "1");
    csKc = "1"; // returns and sales without stock: the money rows are what counts here
    execSql("insert into jxc_cgsp (gl_djh,g_sn,jh_sl,jh_rksl,jh_qxsl) values ('CD24050110001',?,10,0,0)", {P1});
    execSql("insert into jxc_xssp (gl_djh,g_sn,ls_sl,ls_cksl,ls_dhbz) values ('XD24050110001',?,10,0,0)", {P2});
    execSql("update jxc_cgsp set id2=id");
    execSql("update jxc_xssp set id2=id");
    const struct {
        const char *kind;
        int jsfs;
        double yfje, sfje, fpje;
        const char *yffs;
        const char *money;   // k_yfje|k_sfje|k_ljje (= the partner's balance)
        const char *invoice; // fp_sfje|fp_yfje|fp_kpje|fp_ljje|fp_chkrq
        double cash;         // the document's cash row
        int charges;         // freight and packing rows
    } cases[] = {
        {"CJ", 1, 1000, 900, 800, "我方付运费", "1000|900|200", "900|1000|800|250|2024-06-01 09:00", -900, 2},
        {"CJ", 0, 1000, 900, 800, "", "900|900|100", "900|900|800|150|2024-06-01 09:00", -900, 0},
        {"CT", 1, -500, -400, -300, "", "-500|-400|0", "-400|-500|-300|-150|2024-06-01 09:00", 400, 0},
        {"CT", 0, -500, -400, -300, "", "-500|-400|0", "-400|-500|-300|-150|2024-06-01 09:00", 400, 0},
        {"XS", 1, 1000, 900, 800, "对方付运费", "1000|900|200", "900|1000|800|250|2024-06-01", 900, 0},
        {"XS", 0, 1000, 900, 800, "我方付运费", "900|900|100", "900|900|800|150|2024-06-01", 900, 2},
        {"XT", 1, -500, -400, -300, "", "-500|-400|0", "-400|-500|-300|-150|2024-06-01 09:00", -400, 0},
        {"XT", 0, -500, -400, -300, "", "-500|-400|0", "-400|-500|-300|-150|2024-06-01 09:00", -400, 0},
    };
    int i = 0;
    for (const auto &c : cases) {
        const QString kind = QString::fromLatin1(c.kind), n = kind + "2406011000" + QString::number(++i);
        const bool purchase = kind.startsWith('C');
        const QString partner = "90000" + QString::number(i), type = purchase ? "ghs" : "kh";
        execSql(purchase ? "insert into jxc_ghsxx (ghs_sn,ghs_name) values (?,?)" : "insert into jxc_khxx (kh_sn,kh_name) values (?,?)",
                {partner, "单位" + QString::number(i)});
        execSql("insert into jxc_ysyfk (k_ghskh,k_type,k_rq,k_yfje,k_sfje,k_qcje,k_ljje,gl_djh) values (?,?,'2024-05-01',100,0,0,100,'OLD')",
                {partner, type});
        execSql("insert into jxc_fpdjb (fp_ghskh,fp_type,fp_rq,fp_yfje,fp_kpje,fp_qcje,fp_check,fp_ljje,gl_djh) "
                "values (?,?,'2024-05-01',50,0,0,1,50,'OLD')",
                {partner, type});
        Doc d{n, "2024-06-01 09:00", W1, partner, c.yfje, c.sfje, c.fpje, 30, 10, c.jsfs, QString::fromUtf8(c.yffs)};
        Line l{kind == "CJ" || kind == "CT" ? P1 : P2, 5, 5, 100, std::fabs(c.yfje)};
        l.id3 = kind == "CJ" || kind == "XS" ? 1 : 0; // imported from an order line
        QString res;
        if (kind == "CJ") addReceipt(d, {l}), res = auditCj(n);
        if (kind == "CT") addPurchaseReturn(d, {l}), res = auditCt(n);
        if (kind == "XS") addSale(d, {l}), res = auditXs(n);
        if (kind == "XT") addSalesReturn(d, {l}), res = auditXt(n);
        ASSERT_EQ(res, "") << n.toStdString();

        EXPECT_EQ(row("select k_yfje,k_sfje,k_ljje from jxc_ysyfk where gl_djh=?", {n}), QString::fromLatin1(c.money)) << n.toStdString();
        EXPECT_EQ(num(purchase ? "select ghs_lwje from jxc_ghsxx where ghs_sn=?" : "select kh_lwje from jxc_khxx where kh_sn=?",
                      {partner}),
                  QString::fromLatin1(c.money).section('|', 2).toDouble())
            << n.toStdString();
        EXPECT_EQ(row("select fp_sfje,fp_yfje,fp_kpje,fp_ljje,fp_chkrq from jxc_fpdjb where gl_djh=?", {n}),
                  QString::fromUtf8(c.invoice))
            << n.toStdString();
        EXPECT_EQ(num("select xj_je from jxc_xjyh where gl_djh=? and xj_dlx<>'费用付款'", {n}), c.cash) << n.toStdString();
        EXPECT_EQ(num("select count(*) from jxc_yyfy where gl_djh=?", {n}), c.charges) << n.toStdString();
        EXPECT_EQ(num("select count(*) from jxc_xjyh where gl_djh=? and xj_dlx='费用付款' and ghs_sn=?", {n, partner}),
                  c.charges)
            << n.toStdString();
        if (c.charges) {
            const QString word = purchase ? "采购单" : "销售单";
            EXPECT_EQ(row("select group_concat(fy_lx||':'||fy_je||':'||fy_note,',') from jxc_yyfy where gl_djh=?", {n}),
                      "运费:-30:" + word + n + "产生的运费,包装费:-10:" + word + n + "产生的包装费");
        }
    }
    // Orders off: no order line moves.
    EXPECT_EQ(num("select jh_rksl from jxc_cgsp"), 0);
    EXPECT_EQ(num("select ls_cksl from jxc_xssp"), 0);
    // The cash account holds every row: its balance is their sum.
    EXPECT_EQ(getXjyhLjje(CASH), QString::number(-900 * 2 + 400 * 2 + 900 * 2 - 400 * 2 - 40 * 2));
}

// The stock a receipt adds is its amount before tax as the line keeps it:
// at prices of 0, 2 or 4 places, totals rounded to 2 places or not,
// 2.5 x 1,219 adds 3,047.50 (not 3,048 at whole-unit prices) and a sale of
// 0.3 costing 365.70 leaves 2,681.80. The posting, the recalculation and
// the cost repair agree, and a second repair changes nothing.
TEST_F(PostDocsTest, StockValueKeepsTheAmountsOfItsLinesAtEveryPricePlace)
{
    int n = 0;
    for (const char *places : {"0", "2", "4"})
        for (const bool rounded : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 price places, totals %2").arg(places, rounded ? "to 2 places" : "not rounded").toStdString());
            Transaction scenario(db()); // rolled back
            setParam("cs_xsws", places);
            setParam("cs_zjews", rounded ? "1" : "0");
            setParam("cs_jews", rounded ? "2" : places);
            const QString cj = QStringLiteral("CJ2406011%1").arg(++n, 4, 10, QChar('0'));
            const QString xs = QStringLiteral("XS2406021%1").arg(n, 4, 10, QChar('0'));
            addReceipt({cj, "2024-06-01", W1, {}, 3047.5, 3047.5, 0, 0, 0, 0}, {{P1, 2.5, 2.5, 1219, 3047.5}});
            ASSERT_EQ(auditCj(cj), "");
            addSale({xs, "2024-06-02", W1, {}, 6, 6, 0, 0, 0, 0}, {{P1, 0.3, 0.3, 20, 6, -1, {}, {}, 365.7}});
            ASSERT_EQ(auditXs(xs), "");
            const auto values = [&] {
                return text("select group_concat(gl_kczje,'|') from (select gl_kczje from jxc_goodslist where g_sn=? and ck_sn=? "
                            "order by gl_kdrq,id)",
                            {P1, W1}) +
                       " / " + text("select kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W1});
            };
            EXPECT_EQ(values(), "3047.5|2681.8 / 2681.8");
            const QString posted = snapshot();
            recalcGoodsListAll();
            EXPECT_EQ(bookDiff(snapshot(), posted), "");
            const QString first = text("select id from jxc_goodslist where g_sn=? order by gl_kdrq,id limit 1", {P1});
            recalcGoodsListCost(first, "0");
            EXPECT_EQ(bookDiff(snapshot(), posted), "");
            recalcGoodsListCost(first, "0");
            recalcGoodsListAll();
            EXPECT_EQ(bookDiff(snapshot(), posted), "");
        }
}
