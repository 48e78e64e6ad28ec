// Audits of split and bundle documents: the ledger rows, stock, averages,
// batches, month figures and cost differences they write, refusals and
// failures that change nothing, and the built cancels that give the book back.
#include "tests/support/posting_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "base/sql_conn.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "engine/post_docs.h"
#include "engine/post_split_docs.h"
#include "engine/un_check.h"

namespace {

using Part = SplitPart;

class SplitDocTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        adminSn = "100001";
        roleSn = kAdminRole;
        // P1 at 30 in batch "A-1/2" of the first warehouse; P2 and P3 at 5; P2 also in the second.
        addReceipt({"CJ24030110001", "2024-03-01 09:00", W1, {}, 550, 550},
                   {{P1, 10, 10, 30, 300, -1, "A-1/2", "2026-01"}, {P2, 20, 20, 5, 100}, {P3, 30, 30, 5, 150}});
        ASSERT_EQ(auditCj("CJ24030110001"), "");
        addReceipt({"CJ24030110002", "2024-03-01 10:00", W2, {}, 100, 100}, {{P2, 20, 20, 5, 100}});
        ASSERT_EQ(auditCj("CJ24030110002"), "");
        for (const QString &ck : {W1, W2}) execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2024-04',?,0,0)", {ck});
    }
    void TearDown() override
    {
        EXPECT_EQ(ask.pending(), 0);
        resetLoginState();
        PostingTest::TearDown();
    }

    ScriptedPrompter ask;

    QString auditOf(const QString &djh, qint64 id) { return djh.startsWith("CF") ? auditCf(id, djh) : auditKb(id, djh); }
    // The book without the links the audit gives the lines and without the
    // stock and batch rows a posting created and its cancel left at 0.
    QString book()
    {
        execSql("delete from jxc_tkc where ifnull(t_sl,0)=0");
        execSql("delete from jxc_kcsp where ifnull(kc_sl,0)=0 and g_sn<>'00000000'");
        return PostingTest::book({"jxc_cfd.idck", "jxc_cfsp.idck", "jxc_kbd.idck", "jxc_kbsp.idck"});
    }
    QString lastLog() { return text("select log_note from jxc_log order by id desc limit 1"); }
    double kc(const QString &g, const QString &ck) { return num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {g, ck}); }
    double batch(const QString &g, const QString &ck, const QString &ph)
    {
        return num("select sum(t_sl) from jxc_tkc where g_sn=? and ck_sn=? and ifnull(t_ph,'')=?", {g, ck, ph});
    }
    double pjjj(const QString &g) { return num("select g_pjjj from jxc_goods where g_sn=?", {g}); }
    double gkc(const QString &g) { return num("select g_kc from jxc_goods where g_sn=?", {g}); }
    double month(const QString &ck, const char *col = "js_sl")
    {
        return num(QStringLiteral("select %1 from jxc_kcjs where js_rq='2024-04' and ck_sn=?").arg(col), {ck});
    }
};

const UnCheckOptions quiet{.confirm = false};

TEST_F(SplitDocTest, SplitBooksSourceOutResultsInAndTheCostDifference)
{
    const QString n = "CF24040110001";
    const qint64 id = addSplitDoc(n, {P1, W1, 2, 30, 0, "A-1/2", "2026-01"},
                          {{P2, W1, 5, 5, 25, "R-1"}, {P3, W2, 1, 40, 40, "N1", "2027-05"}});
    const QString before = book();
    const double p1 = gkc(P1), p3 = gkc(P3);

    ASSERT_EQ(auditCf(id, n), "");
    const ResultSet rows = openSelect("select g_sn,ck_sn,gl_sl,gl_dj,gl_zje,gl_je,ghs_name,gl_sysl,t_ph,gl_flag,gl_note,"
                                      "u_name,gl_checker from jxc_goodslist where gl_djh=? order by id", {n});
    ASSERT_EQ(rows.rowCount(), 3);
    const struct { QString g, ck; double sl, dj, zje; const char *ghs; QString ph; double sysl; } want[] = {
        {P1, W1, -2, 30, -60, "被拆分出库", "A-1/2", 2}, {P2, W1, 5, 5, 25, "拆分入库", "R-1", 5},
        {P3, W2, 1, 40, 40, "拆分入库", "N1", 1}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows.text(i, 0), want[i].g);
        EXPECT_EQ(rows.text(i, 1), want[i].ck);
        EXPECT_DOUBLE_EQ(rows.num(i, 2), want[i].sl);
        EXPECT_DOUBLE_EQ(rows.num(i, 3), want[i].dj);
        EXPECT_DOUBLE_EQ(rows.num(i, 4), want[i].zje);
        EXPECT_DOUBLE_EQ(rows.num(i, 5), want[i].zje);
        EXPECT_EQ(rows.text(i, 6), QString::fromUtf8(want[i].ghs));
        EXPECT_DOUBLE_EQ(rows.num(i, 7), want[i].sysl);
        EXPECT_EQ(rows.text(i, 8), want[i].ph);
        EXPECT_EQ(rows.text(i, 9), "cf");
        EXPECT_EQ(rows.text(i, 10), "备注");
        EXPECT_EQ(rows.text(i, 12), "admin");
    }
    // The source's batch, typed with a slash, loses the split quantity; the results' batches are created.
    EXPECT_EQ(batch(P1, W1, "A-1/2"), 8);
    EXPECT_EQ(batch(P2, W1, "R-1"), 5);
    EXPECT_EQ(batch(P3, W2, "N1"), 1);
    EXPECT_EQ(kc(P1, W1), 8);
    // A result without a stock row gets one at its price.
    EXPECT_EQ(kc(P3, W2), 1);
    EXPECT_EQ(num("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {P3, W2}), 40);
    EXPECT_EQ(gkc(P1), p1 - 2);
    EXPECT_EQ(gkc(P3), p3 + 1);
    // The month's figures of each warehouse follow the rows.
    EXPECT_EQ(month(W1), 3);
    EXPECT_EQ(month(W1, "js_zje"), -35);
    EXPECT_EQ(month(W2), 1);
    EXPECT_EQ(text("select fy_lx||'/'||fy_sc||'/'||fy_je||'/'||fy_flag||'/'||fy_note||'/'||fy_kmmc||'/'||fy_chk||'/'||"
                   "de_sn||'/'||fy_rq||'/'||u_sn from jxc_yyfy where gl_djh=?", {n}),
              "费用/费用/5/1/拆分单" + n + "成本差额/现金/1/100001/2024-04-01 09:00/" + STAFF);
    EXPECT_EQ(num("select count(*) from jxc_xjyh where gl_djh=?", {n}), 0);
    EXPECT_EQ(lastLog(), "增加已审核商品拆分单" + n + "，共3种商品");
    EXPECT_EQ(text("select cf_status||'/'||cf_checker||'/'||cf_chkrq||'/'||(idck=id) from jxc_cfd where id=?", {id}),
              "1/admin/2024-06-30/1");
    EXPECT_EQ(num("select count(*) from jxc_cfsp where gl_djh=? and idck=id", {n}), 2);

    // Audited: left alone, without a word.
    const QString posted = snapshot();
    EXPECT_EQ(auditCf(id, n), "");
    EXPECT_EQ(snapshot(), posted);

    ASSERT_EQ(unCheckCf(n, ask, quiet), UnCheckResult::Cancelled);
    EXPECT_EQ(bookDiff(book(), before), "");
}

TEST_F(SplitDocTest, BundleRecomputesTheComponentsAverageNotTheBundleProducts)
{
    const QString n = "KB24040110001";
    execSql("update jxc_goods set g_pjjj=99 where g_sn in (?,?)", {P2, P3});
    execSql("update jxc_goods set g_pjjj=77 where g_sn=?", {P1});
    const qint64 id = addSplitDoc(n, {P1, W1, 1, 60, 0, "K1", "2027-01"},
                          {{P2, W1, 2, 5, 10}, {P3, W1, 4, 5, 20}, {P2, W2, 6, 5, 30}});
    const double p1 = gkc(P1), p2 = gkc(P2);

    ASSERT_EQ(auditKb(id, n), "");
    const ResultSet rows = openSelect("select g_sn,ck_sn,gl_sl,gl_zje,ghs_name from jxc_goodslist where gl_djh=? order by id", {n});
    ASSERT_EQ(rows.rowCount(), 4);
    EXPECT_EQ(rows.text(0, 0) + "/" + rows.text(0, 2) + "/" + rows.text(0, 3) + "/" + rows.text(0, 4), P1 + "/1/60/捆绑入库");
    EXPECT_EQ(rows.text(3, 1) + "/" + rows.text(3, 2) + "/" + rows.text(3, 3) + "/" + rows.text(3, 4), W2 + "/-6/-30/被捆绑出库");
    EXPECT_EQ(num("select count(*) from jxc_yyfy where gl_djh=?", {n}), 0);
    EXPECT_EQ(pjjj(P2), 5);
    EXPECT_EQ(pjjj(P3), 5);
    EXPECT_EQ(pjjj(P1), 77);
    EXPECT_EQ(gkc(P1), p1 + 1);
    EXPECT_EQ(gkc(P2), p2 - 8);
    EXPECT_EQ(batch(P1, W1, "K1"), 1);
    EXPECT_EQ(kc(P2, W2), 14);
    EXPECT_EQ(month(W1), -5);
    EXPECT_EQ(month(W2), -6);
    EXPECT_EQ(lastLog(), "增加已审核商品捆绑单" + n + "，共4种商品");
}

TEST_F(SplitDocTest, PostThenCancelGivesTheBookBackForBothKinds)
{
    // Later business of the same products keeps the walk honest.
    addSale({"XS24060110001", "2024-06-01 09:00", W1, {}, 0, 0}, {{P2, 1, 1, 8, 8, -1, {}, {}, 5}});
    ASSERT_EQ(auditXs("XS24060110001"), "");
    struct Case {
        const char *djh;
        Part head;
        std::vector<Part> lines;
    };
    const Case cases[] = {
        {"CF24040110001", {P1, W1, 2, 30, 0, "A-1/2", "2026-01"}, {{P2, W1, 5, 7, 35, "R-1"}, {P3, W2, 2, 11, 22}}},
        {"KB24040110001", {P3, W2, 2, 17.5, 0, "K1"}, {{P2, W1, 3, 5, 15}, {P1, W1, 1, 30, 30, "A-1/2", "2026-01"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.djh);
        const QString n = c.djh;
        const qint64 id = addSplitDoc(n, c.head, c.lines);
        const QString before = book();
        ASSERT_EQ(auditOf(n, id), "");
        ASSERT_NE(book(), before);
        const UnCheckResult r = n.startsWith("CF") ? unCheckCf(n, ask, quiet) : unCheckKb(n, ask, quiet);
        ASSERT_EQ(r, UnCheckResult::Cancelled);
        EXPECT_EQ(bookDiff(book(), before), "");
    }
}

// A product nothing was held of, its average and its stock row's cost at 0:
// a split yields 2 of it at 2.5, a bundle makes 2 of it at 2.5. Each cancel
// gives back the 0 that stood, in the product and in the stock row.
TEST_F(SplitDocTest, CancelGivesBackTheCostsItChanged)
{
    const QString P4 = "10010009";
    execSql("insert into jxc_goods (g_sn,g_name,g_kc,g_pjjj,g_cgpl,g_xspl,g_zhxs,g_jj) values (?,'新品',0,0,0,0,1,0)", {P4});
    const auto costs = [&] {
        return text("select g_pjjj from jxc_goods where g_sn=?", {P4}) + "/" +
               text("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {P4, W1});
    };
    struct Case {
        const char *djh;
        Part head;
        std::vector<Part> lines;
    };
    const Case cases[] = {
        {"CF24040110001", {P2, W1, 1, 5, 0}, {{P4, W1, 2, 2.5, 5}}},
        {"KB24040110001", {P4, W1, 2, 2.5, 0}, {{P2, W1, 1, 5, 5}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.djh);
        const QString n = c.djh;
        const qint64 id = addSplitDoc(n, c.head, c.lines);
        const QString before = book();
        execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl,kc_zcb) values (?,?,0,0,0,0,0)", {P4, W1});
        ASSERT_EQ(costs(), "0/0");
        ASSERT_EQ(auditOf(n, id), "");
        EXPECT_EQ(num("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {P4, W1}), 2.5);
        ASSERT_EQ(n.startsWith("CF") ? unCheckCf(n, ask, quiet) : unCheckKb(n, ask, quiet), UnCheckResult::Cancelled);
        EXPECT_EQ(costs(), "0/0");
        EXPECT_EQ(bookDiff(book(), before), "");
    }
}

// Each mend with the smallest book that shows it.
TEST_F(SplitDocTest, AverageAfterTheWalkAndRoundedCostDifference)
{
    // P2 holds 20 at 5 in each warehouse; 20 more at 15 into the second: that
    // warehouse's cost is 10, the average over both (100 + 400) / 60.
    const qint64 a = addSplitDoc("CF24040110001", {P1, W1, 1, 300, 0, "A-1/2", "2026-01"}, {{P2, W2, 20, 15, 300}});
    ASSERT_EQ(auditCf(a, "CF24040110001"), "");
    EXPECT_EQ(num("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {P2, W2}), 10);
    EXPECT_EQ(pjjj(P2), 8.33);

    // 3 at 3.333 is 9.999 against 10.00 of results: dust below the total decimals books nothing.
    const qint64 b = addSplitDoc("CF24040110002", {P1, W1, 3, 3.333, 0, "A-1/2", "2026-01"}, {{P3, W1, 2, 5, 10}});
    ASSERT_EQ(auditCf(b, "CF24040110002"), "");
    EXPECT_EQ(num("select count(*) from jxc_yyfy where gl_djh='CF24040110002'"), 0);

    // A month without figures for the warehouse is left without them.
    const qint64 c = addSplitDoc("CF24050110001", {P1, W1, 1, 30, 0, "A-1/2", "2026-01"}, {{P3, W1, 6, 5, 30}}, "admin", "2024-05-01 09:00");
    ASSERT_EQ(auditCf(c, "CF24050110001"), "");
    EXPECT_EQ(num("select count(*) from jxc_kcjs where js_rq='2024-05'"), 0);
}

TEST_F(SplitDocTest, MissingRecordsAreRefusedAndOnlyTheIdentifiedDocumentPosts)
{
    struct Case {
        const char *djh;
        const char *breakIt;
        const char *refusal;
    };
    const Case cases[] = {
        {"CF24040110001", "update jxc_cfd set g_sn='99999999' where gl_djh='CF24040110001'", "“99999999”在商品资料中已不存在"},
        {"CF24040110002", "update jxc_cfd set u_sn='999999' where gl_djh='CF24040110002'", "经办人或仓库资料已不存在"},
        {"CF24040110003", "update jxc_cfsp set ck_sn='999999' where gl_djh='CF24040110003'", "仓库“999999”在仓库资料中已不存在"},
        {"KB24040110001", "update jxc_kbsp set g_sn='99999999' where gl_djh='KB24040110001'", "在商品资料中已不存在"},
        {"KB24040110002", "update jxc_kbd set ck_sn='999999' where gl_djh='KB24040110002'", "经办人或仓库资料已不存在"},
        {"KB24040110003", "update jxc_kbsp set kb_sl=1e300*1e300 where gl_djh='KB24040110003'", "不能审核！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.djh);
        const QString n = c.djh;
        const qint64 id = addSplitDoc(n, {P1, W1, 1, 30, 0, "A-1/2", "2026-01"}, {{P2, W1, 1, 30, 30}});
        execSql(c.breakIt);
        const QString before = snapshot();
        const QString refusal = auditOf(n, id);
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << refusal.toStdString();
        EXPECT_EQ(snapshot(), before);
    }

    // Two operators saved a split under one number: only the audited one's lines post.
    const QString n = "CF24040210001";
    const qint64 mine = addSplitDoc(n, {P1, W1, 1, 30, 0, "A-1/2", "2026-01"}, {{P2, W1, 6, 5, 30}});
    addSplitDoc(n, {P3, W1, 1, 5, 0}, {{P2, W1, 1, 5, 5}}, "clerk");
    ASSERT_EQ(auditCf(mine, n), "");
    EXPECT_EQ(text("select group_concat(g_sn||':'||gl_sl) from jxc_goodslist where gl_djh=?", {n}), P1 + ":-1," + P2 + ":6");
    const QString moved = text("select gl_djh from jxc_cfd where a_name='clerk'");
    EXPECT_NE(moved, n);
    EXPECT_EQ(text("select gl_djh from jxc_cfsp where a_name='clerk'"), moved);
}

TEST_F(SplitDocTest, AFailureHalfWayLeavesTheBookAsItWas)
{
    const char *whens[] = {"before insert on jxc_yyfy", "before update on jxc_tkc", "before update on jxc_kcjs"};
    int i = 0;
    for (const char *when : whens) {
        SCOPED_TRACE(when);
        const QString n = QStringLiteral("CF2404011000%1").arg(++i);
        const qint64 id = addSplitDoc(n, {P1, W1, 1, 30, 0, "A-1/2", "2026-01"}, {{P2, W1, 1, 40, 40}});
        execSql(QStringLiteral("create trigger boom %1 begin select raise(abort,'boom'); end").arg(when));
        const QString before = snapshot();
        EXPECT_THROW(auditCf(id, n), SqlError);
        execSql("drop trigger boom");
        EXPECT_EQ(snapshot(), before);
    }
}

// Where negative stock is refused, what leaves is tested batch by batch, as
// for every other kind: at the audit the split's product and the bundle's
// parts, at the cancel what the audit brought in. The products' totals
// would allow each of them.
TEST_F(SplitDocTest, BatchesAreTestedAtTheAuditAndTheCancelWhereNegativeStockIsRefused)
{
    csKc = "0";
    const QString head = QStringLiteral("该单据中至少一种商品库存批次不足，\r\n\r\n“");
    struct Case {
        const char *djh;
        Part head;
        std::vector<Part> lines;
        QString refusal;
    };
    const Case cases[] = {
        {"CF24040110001", {P1, W1, 2, 30, 0, "X9", "2026-01"}, {{P2, W1, 4, 15, 60}}, head + P1 + "”批号“X9”：不能拆分！"},
        {"CF24040110002", {P1, W1, 2, 30, 0, "A-1/2"}, {{P2, W1, 4, 15, 60}}, head + P1 + "”批号“A-1/2”：不能拆分！"},
        {"KB24040110001", {P3, W1, 1, 50, 0}, {{P2, W1, 5, 5, 25, "Q"}}, head + P2 + "”批号“Q”：不能捆绑！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.djh);
        const qint64 id = addSplitDoc(c.djh, c.head, c.lines);
        const QString before = snapshot();
        EXPECT_EQ(auditOf(c.djh, id), c.refusal);
        EXPECT_EQ(snapshot(), before);
        csKc = "1";
        EXPECT_EQ(auditOf(c.djh, id), "");
        csKc = "0";
    }

    // A split's part partly sold from its batch: its cancel would leave the batch at -3.
    const QString n = "CF24040210001";
    const qint64 id = addSplitDoc(n, {P1, W1, 1, 30, 0, "A-1/2", "2026-01"}, {{P2, W1, 5, 6, 30, "R-1"}});
    ASSERT_EQ(auditCf(id, n), "");
    addSale({"XS24040310001", "2024-04-03 09:00", W1, {}, 30, 30}, {{P2, 3, 3, 10, 30, -1, "R-1"}});
    ASSERT_EQ(auditXs("XS24040310001"), "");
    const QString before = snapshot();
    EXPECT_EQ(refusalOf([&] { unCheckCf(n, ask, quiet); }), "该单据中商品“" + P2 + "”批号“R-1”库存不足，不能取消审核！");
    EXPECT_EQ(snapshot(), before);
    csKc = "1";
    EXPECT_EQ(unCheckCf(n, ask, quiet), UnCheckResult::Cancelled);
    EXPECT_EQ(batch(P2, W1, "R-1"), -3);
}

} // namespace
