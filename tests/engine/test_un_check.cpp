// Cancelling audits: post then cancel gives back every figure of the book,
// refusals change nothing, and the questions go through a scripted prompter
// the way the callers expect.
#include "tests/support/posting_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/workstation.h"
#include "base/numbers.h"
#include "base/refusal.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "engine/balances.h"
#include "engine/collections.h"
#include "engine/fix_doc_no.h"
#include "engine/header_edit.h"
#include "engine/ledger_walk.h"
#include "engine/post_docs.h"
#include "engine/stock_repair.h"
#include "engine/stock_rows.h"
#include "engine/un_check.h"
#include "engine/un_check_common.h"
#include "stock/opening_stock.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QSet>
#include <limits>

namespace {

// A stock movement as the document forms post it.
struct Mv {
    QString gSn;
    QString ck;
    double q;       // signed as the form signs gl_sl
    double je = 0;  // value of the movement
    QString ph = {};
    qint64 id2 = 0;
    QString fdmc = {};
};

using Cancel = UnCheckResult (*)(const QString &, Prompter &, const UnCheckOptions &);
constexpr UnCheckResult kCancelled = UnCheckResult::Cancelled;

class UnCheckTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        adminSn = "100001";
        roleSn = kAdminRole;
        // Stock of every product in both warehouses, dated before everything.
        seedReceipt("CJ24030110001", "2024-03-01 09:00", W1, {{P1, 10, 10, 100, 1000, -1, "B1"}, {P2, 20, 20, 5, 100}, {P3, 10, 10, 50, 500}});
        seedReceipt("CJ24030110002", "2024-03-01 10:00", W2, {{P1, 10, 10, 100, 1000, -1, "B1"}, {P2, 20, 20, 5, 100}, {P3, 10, 10, 50, 500}});
    }
    void TearDown() override
    {
        EXPECT_EQ(ask.pending(), 0);
        resetLoginState();
        setMemberReversalHook(nullptr);
        PostingTest::TearDown();
    }

    ScriptedPrompter ask;
    // A bulk run's options: no confirmation per document (most tests).
    const UnCheckOptions quiet{.confirm = false};

    void seedReceipt(const QString &djh, const QString &date, const QString &ck, const std::vector<Line> &lines)
    {
        double total = 0;
        for (const Line &l : lines) total += l.zje;
        addReceipt({djh, date, ck, {}, total, total}, lines);
        ASSERT_EQ(auditCj(djh), "");
    }

    // Every table but the log, without the columns a posting leaves behind on
    // purpose: staff counters, the last purchase price and supplier of a
    // product, the line links and margins the postings stamp, the
    // point-of-sale mark of a sale.
    QString book()
    {
        static const QSet<QString> skip = {
            "jxc_user.u_cgpl", "jxc_user.u_xspl", "jxc_goods.g_scjj", "jxc_goods.ghs_sn", "jxc_jhsp.id2",
            "jxc_jhsp.jh_qxsl", "jxc_lsxssp.id2", "jxc_lsxssp.ls_qxsl", "jxc_lsxsd.ls_lr", "jxc_xsthd.th_lr",
            "jxc_lsxsd.ls_dhbz"};
        return PostingTest::book(skip);
    }
    int logCount() { return int(num("select count(*) from jxc_log")); }
    QString lastLog() { return text("select log_note from jxc_log order by id desc limit 1"); }

    // A stock document posted the way its form does: ledger rows, stock,
    // product total, walk, average, batch.
    void postStock(const QString &djh, const QString &flag, const QString &date, const std::vector<Mv> &mv)
    {
        Transaction tx(db());
        const bool out = flag == "ly" || flag == "lt" || flag == "jh";
        const bool batch = flag != "jh" && flag != "hh";
        const bool average = flag == "sc" || flag == "st" || flag == "kb" || flag == "cf";
        for (const Mv &m : mv) {
            execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_je,gl_zje,gl_dj,gl_zcb,id2,"
                    "gl_fdmc,t_ph,t_yxq,t_scrq,t_mjph) values (?,?,?,?,?,?,?,?,?,?,?,?,?,'','','')",
                    {flag, djh, date, m.gSn, m.ck, m.q, m.je, m.je, m.q != 0 ? std::abs(m.je / m.q) : 0.0, m.je, m.id2,
                     m.fdmc, m.ph});
            const QString id = QString::number(db().lastInsertId());
            // The kinds that average keep the average that stood, as their postings do.
            if (average) execSql("update jxc_goodslist set gl_cbj=(select g_pjjj from jxc_goods where g_sn=?) where id=?", {m.gSn, id});
            const double s = out ? -m.q : m.q;
            execSql("update jxc_kcsp set kc_sl=kc_sl+?,kc_zsl=kc_zsl+? where ck_sn=? and g_sn=?", {s, s, m.ck, m.gSn});
            if (flag != "db") execSql("update jxc_goods set g_kc=g_kc+? where g_sn=?", {s, m.gSn});
            // Department returns count on their requisition line, loan returns on their loan line.
            // (the return line's own quantity, in its unit, as the audit counts it)
            if (flag == "lt")
                execSql("update jxc_bmlysp set ly_hhsl=ly_hhsl+ifnull((select sum(r.ly_sl) from jxc_bmlysp r "
                        "where r.gl_djh=? and r.id2=?),0) where id=?",
                        {djh, m.id2, m.id2});
            if (flag == "hh")
                execSql(QStringLiteral("update jxc_khjhsp set %1=%1+? where id=?").arg(m.fdmc == "hh" ? "jh_hhsl" : "jh_xssl"),
                        {m.q, m.id2});
            if (flag == "pd" || flag == "cf" || flag == "kb")
                execSql("update jxc_kcjs set js_sl=js_sl+?,js_zje=js_zje+? where js_rq=? and ck_sn=?",
                        {m.q, m.je, date.left(7), m.ck});
            recalcGoodsList(id, "0");
            // A split averages the parts it receives, a bundle the parts it takes.
            if (average && (flag == "cf" ? m.q > 0 : flag == "kb" ? m.q < 0 : true))
                setAverage(m.gSn, std::abs(m.je / m.q), "g_kc=g_kc", {});
            if (batch) {
                if (out) subTkcsl(m.gSn, m.ck, numText(m.q), "", m.ph, "", "");
                else addTkcsl(m.gSn, m.ck, numText(m.q), "", m.ph, "", "");
            }
        }
        tx.commit();
    }
    // Header of a stock document, pending; audit() marks it audited.
    void header(const QString &table, const QString &prefix, const QString &djh, const QString &extraCols = {},
                const Params &extra = {})
    {
        Params p{djh};
        p << extra;
        QString marks = "?";
        for (int i = 0; i < extra.size(); ++i) marks += ",?";
        execSql(QStringLiteral("insert into %1 (gl_djh,%2_status,a_name%3) values (%4,0,'admin'%5)")
                    .arg(table, prefix, extraCols.isEmpty() ? "" : "," + extraCols, "?", extra.isEmpty() ? "" : marks.mid(1)),
                p);
    }
    void audit(const QString &table, const QString &prefix, const QString &djh)
    {
        execSql(QStringLiteral("update %1 set %2_status=1,%2_checker='admin',%2_chkrq='2024-06-30' where gl_djh=?")
                    .arg(table, prefix),
                {djh});
    }
};

// ---------------------------------------------------------------- purchase and sales documents

TEST_F(UnCheckTest, PostThenCancelGivesBackTheBookForEveryTradeKind)
{
    setParam("cs_kp", "1");
    setParam("cs_cs007", "1");
    setParam("cs_cs008", "1");
    // Later business the back-dated documents push around.
    addSale({"XS24060110001", "2024-06-01 09:00", W1, {}, 500, 200}, {{P1, 2, 2, 250, 500, -1, "B1", {}, 200}});
    ASSERT_EQ(auditXs("XS24060110001"), "");
    seedReceipt("CJ24060110001", "2024-06-01 10:00", W1, {{P2, 10, 10, 5, 50}});
    addRegistration("SK24060210001", CUS, "2024-06-02 08:00", 100, 0);
    ASSERT_TRUE(checkSk("SK24060210001"));
    execSql("insert into jxc_cgsp (gl_djh,g_sn,jh_sl,jh_rksl,jh_qxsl) values ('CD24030110001',?,10,4,0)", {P1});
    execSql("update jxc_cgsp set id2=id");
    const qint64 orderLine = db().lastInsertId();
    execSql("insert into jxc_xssp (gl_djh,g_sn,ls_sl,ls_cksl,ls_dhbz) values ('XD24030110001',?,10,1,0)", {P1});
    execSql("update jxc_xssp set id2=id");
    const qint64 saleOrderLine = db().lastInsertId();

    struct Case {
        const char *djh;
        Cancel cancel;
    };
    Doc cj{"CJ24040110001", "2024-04-01 09:00", W1, {}, 705, 300, 705, 30, 0, 1, QStringLiteral("我方付运费")};
    addReceipt(cj, {{P1, 5, 5, 120, 600, -1, "B1", {}, 0, -1, {}, orderLine}, {P3, 2, 20, 50, 110}, {"00000000", 0, 0, 0, -5}});
    addPurchaseReturn({"CT24040210001", "2024-04-02 09:00", W2, {}, -210, -100, -210, 0, 0, 1},
                      {{P1, 2, 2, 100, 200, -1, "B1"}, {P2, 2, 2, 5, 10}});
    Doc xs{"XS24040310001", "2024-04-03 09:00", W1, {}, 680, 680, 680, 0, 12, 0, QStringLiteral("我方付运费")};
    addSale(xs, {{P1, 3, 3, 200, 600, -1, "B1", {}, 300, -1, {}, saleOrderLine},
                 {P2, 1, 1, 0, 0, -1, {}, {}, 5, -1, QStringLiteral("赠品")},
                 {"00000000", 0, 0, 0, 80}});
    addSalesReturn({"XT24040410001", "2024-04-04 09:00", W1, {}, -250, -250, -250, 0, 0, 0},
                   {{P1, 1, 1, 250, 250, -1, "B1", {}, 100}});
    const Case cases[] = {{"CJ24040110001", unCheckCj}, {"CT24040210001", unCheckCt},
                          {"XS24040310001", unCheckXs}, {"XT24040410001", unCheckXt}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.djh);
        const QString djh = QString::fromLatin1(c.djh);
        const QString before = book();
        const double xsplBefore = num("select g_xspl from jxc_goods where g_sn=?", {P1});
        const QString prefix = djh.left(2);
        const QString err = prefix == "CJ" ? auditCj(djh) : prefix == "CT" ? auditCt(djh) : prefix == "XS" ? auditXs(djh) : auditXt(djh);
        ASSERT_EQ(err, "");
        ASSERT_NE(book(), before);
        const int logs = logCount();
        EXPECT_EQ(c.cancel(djh, ask, quiet), kCancelled);
        if (prefix == "XT") {
            // A return counts as a sale of the product, and its cancel leaves the count.
            EXPECT_EQ(num("select g_xspl from jxc_goods where g_sn=?", {P1}), xsplBefore + 1);
            execSql("update jxc_goods set g_xspl=g_xspl-1 where g_sn=?", {P1});
        }
        EXPECT_EQ(bookDiff(book(), before), "");
        EXPECT_EQ(logCount(), logs + 1);
    }
    EXPECT_EQ(lastLog(), "取消审核商品退货单XT24040410001");
    // The collection registered earlier is still there with its cash row.
    EXPECT_EQ(num("select count(*) from jxc_xjyh where gl_djh='SK24060210001'"), 1);
}

TEST_F(UnCheckTest, CollectionsAgainstTheDocumentStayAndTheirBalancesFollow)
{
    const QString n = "XS24040310001";
    addSale({n, "2024-04-03 09:00", W1, {}, 300, 0}, {{P1, 1, 1, 300, 300, -1, "B1", {}, 100}});
    ASSERT_EQ(auditXs(n), "");
    addRegistration("SK24040510001", CUS, "2024-04-05 10:00", 200, 1, QStringLiteral("银行"), n);
    ASSERT_TRUE(checkSk("SK24040510001"));
    // A cash row whose note merely names the sale is not the sale's.
    execSql("insert into jxc_xjyh (xj_rq,gl_djh,xj_je,xj_kmmc,xj_note,xj_chk,xj_ljje) "
            "values ('2024-04-06','QT24040610001',7,'现金',?,'1',0)",
            {"备注 " + n});
    recalcXjyh(CASH, "2024-04-06");
    ASSERT_EQ(unCheckXs(n, ask, quiet), kCancelled);
    EXPECT_EQ(num("select count(*) from jxc_ysyfk where gl_djh='SK24040510001' or gl_djh2='SK24040510001'"), 2);
    EXPECT_EQ(num("select count(*) from jxc_ysyfk_dj where gl_djh='SK24040510001' and k_check=1"), 1);
    EXPECT_EQ(num("select count(*) from jxc_goodslist where gl_djh2='SK24040510001'"), 1);
    EXPECT_EQ(num("select count(*) from jxc_xjyh where gl_djh='QT24040610001'"), 1);
    EXPECT_EQ(num("select count(*) from jxc_goodslist where gl_djh=?", {n}), 0);
    // The customer now owes minus the collection and its write-off.
    EXPECT_EQ(num("select kh_lwje from jxc_khxx where kh_sn=?", {CUS}), -201);
    EXPECT_EQ(text("select xj_ljje from jxc_xjyh where xj_kmmc='银行' order by xj_rq desc,id desc limit 1"), "200");
    EXPECT_EQ(text("select xj_ljje from jxc_xjyh where xj_kmmc=? order by xj_rq desc,id desc limit 1", {CASH}), "-3193");
}

// The amount collected later against a sale stays on its header with the
// collection: audited again, the sale owes what the customer's balance says.
TEST_F(UnCheckTest, CancelKeepsTheAmountCollectedAgainstTheDocument)
{
    const QString n = "XS24040310001";
    addSale({n, "2024-04-03 09:00", W1, {}, 300, 0}, {{P2, 1, 1, 300, 300, -1, {}, {}, 5}});
    ASSERT_EQ(auditXs(n), "");
    // A collection of 200 against the sale, as the collection form registers it.
    addRegistration("SK24040510001", CUS, "2024-04-05 10:00", 200, 0, CASH, n);
    ASSERT_TRUE(checkSk("SK24040510001"));
    execSql("update jxc_lsxsd set ls_hkje=ifnull(ls_hkje,0)+200 where gl_djh=?", {n});
    ASSERT_EQ(unCheckXs(n, ask, quiet), kCancelled);
    EXPECT_EQ(num("select ls_hkje from jxc_lsxsd where gl_djh=?", {n}), 200);
    ASSERT_EQ(auditXs(n), "");
    EXPECT_EQ(num("select ls_yfje-ls_sfje-ifnull(ls_yhje,0)-ls_hkje from jxc_lsxsd where gl_djh=?", {n}), 100);
    EXPECT_EQ(num("select kh_lwje from jxc_khxx where kh_sn=?", {CUS}), 100);
}

// Two lines of one product in a warehouse without earlier history: the
// cancel gives back the product's average that stood before the receipt,
// and the warehouse it leaves without rows keeps no cost.
TEST_F(UnCheckTest, CancelOfAWarehousesOnlyRowsLeavesItWithoutCost)
{
    const QString g = "10010009";
    execSql("insert into jxc_goods (g_sn,g_name,g_kc,g_pjjj,g_cgpl,g_xspl,g_zhxs,g_jj) values (?,'新品',0,0,0,0,1,0)", {g});
    seedReceipt("CJ24040110001", "2024-04-01 09:00", W2, {{g, 10, 10, 10, 100}});
    const QString cj = "CJ24040210001";
    addReceipt({cj, "2024-04-02 09:00", W1, {}, 500, 500}, {{g, 10, 10, 20, 200}, {g, 10, 10, 30, 300}});
    ASSERT_EQ(auditCj(cj), "");
    ASSERT_EQ(num("select g_pjjj from jxc_goods where g_sn=?", {g}), 20);
    ASSERT_EQ(unCheckCj(cj, ask, quiet), kCancelled);
    EXPECT_EQ(text("select kc_sl||'/'||kc_cbj||'/'||kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {g, W1}), "0/0/0");
    EXPECT_EQ(num("select g_pjjj from jxc_goods where g_sn=?", {g}), 10);
}

TEST_F(UnCheckTest, RefusalsChangeNothingAndWriteNoLog)
{
    const QString cj = "CJ24040110001";
    addReceipt({cj, "2024-04-01 09:00", W1, {}, 600, 600}, {{P1, 5, 5, 120, 600, -1, "B1"}});
    ASSERT_EQ(auditCj(cj), "");
    execSql("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,rcgl) values ('100002','采购',?,?,?,?)",
            {QString(60, '0'), QString(60, '0'), QString(60, '0'), QString(60, '0')});
    execSql("insert into jxc_admin (a_sn,a_name,r_sn) values ('100002','clerk','100002')");
    const QString before = snapshot();
    // The refusal's exact text, nothing asked, nothing changed (the log included).
    auto refused = [&](const QString &text, Cancel cancel, const QString &djh, const QString &was) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(refusalOf([&] { cancel(djh, ask, {}); }), text);
        EXPECT_TRUE(ask.asked().empty());
        EXPECT_EQ(snapshot(), was);
    };
    // No right.
    adminSn = "100002";
    adminName = "clerk";
    roleSn = "100002";
    refused("您没有取消审核采购进货单的权限！", unCheckCj, cj, before);
    refused("您没有取消审核库存调拨单的权限！", unCheckDb, "DB24040110001", before);
    // The right, but another auditor whose role lacks it.
    execSql("update jxc_role set cggl=? where r_sn='100002'", {QString(60, '1')});
    execSql("insert into jxc_admin (a_sn,a_name,r_sn) values ('100003','boss','100002')");
    execSql("update jxc_jhd set j_checker='other' where gl_djh=?", {cj});
    execSql("insert into jxc_admin (a_sn,a_name,r_sn) values ('100004','other','100003')");
    refused("单据：" + cj + "，的审核人：other\r\n\r\n不允许其他人取消审核！", unCheckCj, cj, snapshot());
    // Warehouse records block even the administrator.
    adminSn = "100001";
    adminName = "admin";
    roleSn = kAdminRole;
    execSql("update jxc_jhd set j_checker='admin' where gl_djh=?", {cj});
    execSql("insert into jxc_rksp (gl_djh,g_sn,rk_sl) values (?,?,1)", {cj, P1});
    refused("该单据" + cj +
                "已有入库信息，不能取消审核！\r\n\r\n请在商品入库单中删除该单据的所有信息，\r\n\r\n然后再取消审核！",
            unCheckCj, cj, snapshot());
    execSql("delete from jxc_rksp");
    // Stock short (5 of P1 went out of W1 since): refused with cs_kc off,
    // after the confirmation; a question with it on, No declines.
    addSale({"XS24050110001", "2024-05-01", W1, {}, 0, 0}, {{P1, 12, 12, 1, 12, -1, "B1", {}, 1200}});
    ASSERT_EQ(auditXs("XS24050110001"), "");
    const QString sold = snapshot();
    csKc = "0";
    EXPECT_EQ(refusalOf([&] { unCheckCj(cj, ask, quiet); }), "该单据中至少一种商品库存不足，\r\n\r\n“" + P1 + "”：不能出库！");
    csKc = "1";
    ask.expect("出库将会出现负库存，是否继续？", false);
    EXPECT_EQ(unCheckCj(cj, ask, quiet), UnCheckResult::Declined);
    ASSERT_EQ(ask.asked().size(), 1u);
    EXPECT_EQ(ask.asked()[0].text, "该单据中至少一种商品库存不足，\r\n\r\n“" + P1 + "”：出库将会出现负库存，是否继续？");
    EXPECT_EQ(ask.asked()[0].caption, "信息提醒");
    ask.expect("您的操作将取消当前选中的已审核单据：" + cj + "，确认吗？", false);
    EXPECT_EQ(unCheckCj(cj, ask, {}), UnCheckResult::Declined);
    EXPECT_EQ(ask.asked().back().caption, "信息提醒");
    EXPECT_EQ(snapshot(), sold);
    // Yes to both goes on; the warehouse goes negative.
    ask.expect("确认吗？", true).expect("是否继续？", true);
    EXPECT_EQ(unCheckCj(cj, ask, {}), kCancelled);
    EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W1}), -2);
}

TEST_F(UnCheckTest, FailureHalfWayChangesNothing)
{
    const QString cj = "CJ24040110001";
    addReceipt({cj, "2024-04-01 09:00", W1, {}, 600, 100}, {{P1, 5, 5, 120, 600, -1, "B1"}});
    ASSERT_EQ(auditCj(cj), "");
    // The payable rows go after the stock, batches, header and cash rows.
    execSql("create trigger fail_ysyfk before delete on jxc_ysyfk begin select raise(abort,'injected'); end");
    const QString before = snapshot();
    EXPECT_THROW(unCheckCj(cj, ask, quiet), SqlError);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(UnCheckTest, AuditorRuleLetsAnotherOperatorCancelWhenTheCheckersRoleMayToo)
{
    const QString cj = "CJ24040110001";
    addReceipt({cj, "2024-04-01 09:00", W1, {}, 100, 100}, {{P2, 1, 1, 100, 100}});
    ASSERT_EQ(auditCj(cj), "");
    execSql("insert into jxc_role (r_sn,r_name,cggl) values ('100002','采购',?)", {QString(60, '1')});
    execSql("insert into jxc_admin (a_sn,a_name,r_sn) values ('100002','clerk','100002')");
    adminSn = "100002";
    adminName = "clerk";
    roleSn = "100002";
    // "admin" audited it; his role holds cggl 3.
    EXPECT_EQ(unCheckCj(cj, ask, quiet), kCancelled);
    EXPECT_EQ(num("select j_status from jxc_jhd where gl_djh=?", {cj}), 0);
    EXPECT_EQ(lastLog(), "取消审核采购进货单" + cj);
    EXPECT_EQ(text("select a_name from jxc_log order by id desc limit 1"), "clerk");
}

TEST_F(UnCheckTest, DateEditorKeepsTheReturnAuditedWithoutRightTest)
{
    const QString ct = "CT24040210001";
    addPurchaseReturn({ct, "2024-04-02 09:00", W1, {}, -100, -100}, {{P2, 2, 2, 50, 100}});
    ASSERT_EQ(auditCt(ct), "");
    execSql("insert into jxc_role (r_sn,r_name,cggl) values ('100002','采购',?)", {QString(60, '0')});
    execSql("insert into jxc_admin (a_sn,a_name,r_sn) values ('100002','clerk','100002')");
    execSql("update jxc_thd set th_checker='clerk'");
    adminSn = "100002";
    adminName = "clerk";
    roleSn = "100002";
    EXPECT_EQ(unCheckCt(ct, ask, {.confirm = false, .keepAuditedHeader = true}), kCancelled);
    EXPECT_EQ(text("select th_status||th_checker from jxc_thd where gl_djh=?", {ct}), "1clerk");
    EXPECT_EQ(num("select count(*) from jxc_goodslist where gl_djh=?", {ct}), 0);
    EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {P2, W1}), 20);
    // Posted again under the same number, as the editor does.
    checkCt(ct);
    EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {P2, W1}), 18);
}

TEST_F(UnCheckTest, PendingCopyOfAnotherWorkstationIsRenumberedWithItsLines)
{
    const QString cj = "CJ24040110001";
    addReceipt({cj, "2024-04-01 09:00", W1, {}, 100, 100}, {{P2, 1, 1, 100, 100}});
    ASSERT_EQ(auditCj(cj), "");
    // Saved meanwhile by "clerk" under the same number, and a stale copy of admin's.
    execSql("insert into jxc_jhd (gl_djh,j_jhrq,j_status,a_name) values (?,'2024-04-01 11:00',0,'clerk')", {cj});
    execSql("insert into jxc_jhsp (gl_djh,g_sn,jh_sl,jh_zsl,a_name) values (?,?,3,3,'clerk')", {cj, P3});
    execSql("insert into jxc_jhd (gl_djh,j_jhrq,j_status,a_name) values (?,'2024-04-01 09:00',0,'admin')", {cj});
    ASSERT_EQ(unCheckCj(cj, ask, quiet), kCancelled);
    EXPECT_EQ(text("select group_concat(a_name||':'||j_status) from jxc_jhd where gl_djh=?", {cj}), "admin:0");
    EXPECT_EQ(text("select group_concat(g_sn) from jxc_jhsp where gl_djh=?", {cj}), P2);
    EXPECT_EQ(text("select gl_djh from jxc_jhsp where g_sn=? and a_name='clerk'", {P3}), "CJ24040110002");
    EXPECT_EQ(text("select a_name from jxc_jhd where gl_djh='CJ24040110002'"), "clerk");
}

TEST_F(UnCheckTest, NothingPostedUnderTheNumberIsLeftAlone)
{
    addReceipt({"CJ24040110001", "2024-04-01 09:00", W1, {}, 100, 100}, {{P2, 1, 1, 100, 100}});
    const QString before = snapshot();
    // Nothing is asked either.
    EXPECT_EQ(unCheckCj("CJ24040110001", ask, {}), UnCheckResult::NothingToCancel);
    EXPECT_EQ(unCheckBs("BS24040110001", ask, {}), UnCheckResult::NothingToCancel);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(UnCheckTest, ExchangeGivesBackItsStockAndMoneyRows)
{
    const QString n = "XH24040110001";
    execSql("insert into jxc_xshhd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_status,a_name) values (?,?,?,'2024-04-01 09:00',0,'admin')",
            {n, CUS, W1});
    const QString before = book();
    // Posted as its (absent) form would: two out, one back, a receivable and a cash row.
    audit("jxc_xshhd", "ls", n);
    execSql("insert into jxc_lsxsd (gl_djh,kh_sn,ls_status) values (?,?,1)", {n, CUS});
    execSql("insert into jxc_ysyfk (gl_djh,k_ghskh,k_type,k_rq,k_yfje,k_sfje,k_qcje,k_ljje) values (?,?,'kh','2024-04-01 09:00',30,0,0,0)",
            {n, CUS});
    recalcYsyfk(CUS, "kh", "2024-04-01 09:00");
    execSql("insert into jxc_xjyh (gl_djh,xj_rq,xj_je,xj_kmmc,xj_chk,xj_ljje) values (?,'2024-04-01 09:00',20,?,'1',0)", {n, CASH});
    recalcXjyh(CASH, "2024-04-01 09:00");
    for (const auto &[g, q] : {std::pair{P1, 2.0}, std::pair{P2, -1.0}}) {
        execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_je,gl_zcb) values (?,?,'2024-04-01 09:00',?,?,?,?,?)",
                {q > 0 ? "xs" : "xt", n, g, W1, q, q * 150, q * 100});
        const QString id = QString::number(db().lastInsertId());
        execSql("update jxc_kcsp set kc_sl=kc_sl-?,kc_zsl=kc_zsl-?,kc_xssl=kc_xssl+? where g_sn=? and ck_sn=?", {q, q, q, g, W1});
        execSql("update jxc_goods set g_kc=g_kc-?,g_xspl=g_xspl+1 where g_sn=?", {q, g});
        recalcGoodsList(id, "0");
    }
    ASSERT_NE(book(), before);
    EXPECT_EQ(unCheckXh(n, ask, quiet), kCancelled);
    EXPECT_EQ(bookDiff(book(), before), "");
    EXPECT_EQ(lastLog(), "取消审核商品换货单" + n);
}

// A sale or return made at the point of sale for a member: the member's
// points and stored value go back first, then the point-of-sale copies.
TEST_F(UnCheckTest, PointOfSaleDocumentsGiveBackTheMemberThenLoseTheirCopies)
{
    static QStringList calls;
    calls.clear();
    setMemberReversalHook([](const QString &djh, const QString &hySn, const QString &mode) {
        calls << djh + "/" + hySn + "/" + mode + "/" + queryScalar("select count(*) from jxc_posxssp where gl_djh=?", {djh});
    });
    struct Case {
        const char *djh, *mark, *mode;
        Cancel cancel;
    };
    const Case cases[] = {
        {"XS24040310001", "update jxc_lsxsd set ls_dhbz=1,hy_sn='H001' where gl_djh=?", "unXS", unCheckXs},
        {"XT24040410001", "update jxc_xsthd set th_qk=5,hy_sn='H001' where gl_djh=?", "unXT", unCheckXt},
    };
    addSale({cases[0].djh, "2024-04-03 09:00", W1, {}, 150, 150}, {{P2, 1, 1, 150, 150, -1, {}, {}, 5}});
    addSalesReturn({cases[1].djh, "2024-04-04 09:00", W1, {}, -150, -150}, {{P2, 1, 1, 150, 150, -1, {}, {}, 5}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.djh);
        const QString n = c.djh;
        ASSERT_EQ(n.startsWith("XS") ? auditXs(n) : auditXt(n), "");
        execSql(c.mark, {n});
        execSql("insert into jxc_posxsd (gl_djh,hy_sn) values (?,'H001')", {n});
        execSql("insert into jxc_posxssp (gl_djh,g_sn) values (?,?)", {n, P2});
        calls.clear();
        ASSERT_EQ(c.cancel(n, ask, quiet), kCancelled);
        EXPECT_EQ(calls, QStringList{n + "/H001/" + c.mode + "/1"});
        EXPECT_EQ(num("select count(*) from jxc_posxsd where gl_djh=?", {n}) + num("select count(*) from jxc_posxssp where gl_djh=?", {n}), 0);
    }
    EXPECT_EQ(text("select ls_dhbz||'/'||ls_status from jxc_lsxsd where gl_djh=?", {cases[0].djh}), "0/0");
    EXPECT_EQ(text("select th_qk||'/'||th_status from jxc_xsthd where gl_djh=?", {cases[1].djh}), "0/0");
    // Without a member nothing is asked of the member subsystem; the copies still go.
    addSale({"XS24040510001", "2024-04-05 09:00", W1, {}, 150, 150}, {{P2, 1, 1, 150, 150, -1, {}, {}, 5}});
    ASSERT_EQ(auditXs("XS24040510001"), "");
    execSql("update jxc_lsxsd set ls_dhbz=1 where gl_djh='XS24040510001'");
    execSql("insert into jxc_posxsd (gl_djh) values ('XS24040510001')");
    calls.clear();
    EXPECT_EQ(unCheckXs("XS24040510001", ask, quiet), kCancelled);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(num("select count(*) from jxc_posxsd"), 0);
}

// Without the member subsystem nobody gives a member's points and stored
// value back: such a document is refused; one without a member is not.
TEST_F(UnCheckTest, PointOfSaleDocumentOfAMemberIsRefusedWithoutTheMemberHook)
{
    setMemberReversalHook(nullptr); // the program installs the member subsystem's at start
    struct Case {
        const char *djh, *mark;
        Cancel cancel;
    };
    const Case cases[] = {
        {"XS24040310001", "update jxc_lsxsd set ls_dhbz=1,hy_sn=? where gl_djh=?", unCheckXs},
        {"XT24040410001", "update jxc_xsthd set th_qk=5,hy_sn=? where gl_djh=?", unCheckXt},
    };
    addSale({cases[0].djh, "2024-04-03 09:00", W1, {}, 150, 150}, {{P2, 1, 1, 150, 150, -1, {}, {}, 5}});
    addSalesReturn({cases[1].djh, "2024-04-04 09:00", W1, {}, -150, -150}, {{P2, 1, 1, 150, 150, -1, {}, {}, 5}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.djh);
        const QString n = c.djh;
        ASSERT_EQ(n.startsWith("XS") ? auditXs(n) : auditXt(n), "");
        execSql(c.mark, {"H001", n});
        execSql("insert into jxc_posxsd (gl_djh,hy_sn) values (?,'H001')", {n});
        const QString before = snapshot();
        EXPECT_EQ(refusalOf([&] { c.cancel(n, ask, {}); }), "会员积分和储值无法退回，不能取消审核！");
        EXPECT_TRUE(ask.asked().empty());
        EXPECT_EQ(snapshot(), before);
        execSql(c.mark, {"", n});
        EXPECT_EQ(c.cancel(n, ask, quiet), kCancelled);
        EXPECT_EQ(num("select count(*) from jxc_posxsd where gl_djh=?", {n}), 0);
    }
}

// A cancelled return taken from a receipt's (sale's) line loses its link,
// and the source document is open for returns again while any of its lines
// is not wholly moved in (out) or taken back.
TEST_F(UnCheckTest, CancelledReturnOpensItsSourceForReturnsAgain)
{
    struct Case {
        const char *source, *ret, *srcHeader, *srcLines, *crk, *qxsl, *retHeader, *retLines;
        double moved;
        int crkAfter;
    };
    const Case cases[] = {
        {"CJ24040110001", "CT24040210001", "jxc_jhd", "jxc_jhsp", "j_crk", "jh_qxsl", "jxc_thd", "jxc_thsp", 4, 0},
        {"CJ24040110002", "CT24040210002", "jxc_jhd", "jxc_jhsp", "j_crk", "jh_qxsl", "jxc_thd", "jxc_thsp", -1, 1},
        {"XS24040110001", "XT24040210001", "jxc_lsxsd", "jxc_lsxssp", "ls_crk", "ls_qxsl", "jxc_xsthd", "jxc_xsthsp", 4, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ret);
        const bool purchase = QString::fromLatin1(c.source).startsWith("CJ");
        const Line line{P1, 10, 10, 10, 100, -1, {}, {}, 50, c.moved};
        if (purchase) {
            addReceipt({c.source, "2024-04-01 09:00", W1, {}, 100, 100}, {line});
            ASSERT_EQ(auditCj(c.source), "");
            addPurchaseReturn({c.ret, "2024-04-02 09:00", W1, {}, -20, -20}, {{P1, 2, 2, 10, 20}});
        } else {
            addSale({c.source, "2024-04-01 09:00", W1, {}, 100, 100}, {line});
            ASSERT_EQ(auditXs(c.source), "");
            addSalesReturn({c.ret, "2024-04-02 09:00", W1, {}, -20, -20}, {{P1, 2, 2, 10, 20, -1, "B1", {}, 10}});
        }
        const qint64 id2 = qint64(num(QStringLiteral("select id2 from %1 where gl_djh=?").arg(c.srcLines), {c.source}));
        ASSERT_GT(id2, 0);
        execSql(QStringLiteral("update %1 set id2=? where gl_djh=?").arg(c.retLines), {id2, c.ret});
        execSql(QStringLiteral("update %1 set th_note=? where gl_djh=?").arg(c.retHeader), {c.source, c.ret});
        execSql(QStringLiteral("update %1 set %2=1 where gl_djh=?").arg(c.srcHeader, c.crk), {c.source});
        execSql(QStringLiteral("update %1 set %2=2 where gl_djh=?").arg(c.srcLines, c.qxsl), {c.source});
        ASSERT_EQ(purchase ? auditCt(c.ret) : auditXt(c.ret), "");
        // The posting itself leaves a return's ledger rows unlinked; a row
        // written linked to the source line is what the cancel looks for.
        execSql("update jxc_goodslist set id2=? where gl_djh=?", {id2, c.ret});
        ASSERT_EQ(purchase ? unCheckCt(c.ret, ask, quiet) : unCheckXt(c.ret, ask, quiet), kCancelled);
        EXPECT_EQ(num(QStringLiteral("select %1 from %2 where gl_djh=?").arg(c.qxsl, c.srcLines), {c.source}), 0);
        EXPECT_EQ(num(QStringLiteral("select id2 from %1 where gl_djh=?").arg(c.retLines), {c.ret}), 0);
        EXPECT_EQ(text(QStringLiteral("select th_note from %1 where gl_djh=?").arg(c.retHeader), {c.ret}), "");
        EXPECT_EQ(num(QStringLiteral("select %1+0 from %2 where gl_djh=?").arg(c.crk, c.srcHeader), {c.source}), c.crkAfter);
    }
}

// A sale whose goods an audited return took back is kept until the return
// is cancelled, whichever way the return names it: cancelling it first would
// give the returned goods back twice (10 received, 4 sold, 2 back: 8, and 12
// after such a cancel). A pending return does not keep it.
TEST_F(UnCheckTest, SaleIsKeptWhileAnAuditedReturnTookItsGoodsBack)
{
    const QString xs = "XS24040310001", xt = "XT24040410001";
    const auto stock = [&] { return num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W1}); };
    const QString refusal = "销售退货单" + xt + "已退回该销售单的商品，\r\n\r\n请先取消该退货单的审核，" + xs + " 不能取消审核！";
    struct Case {
        const char *what, *link;
    } cases[] = {
        {"lines name the sale", "update jxc_xsthsp set gl_djh2=? where gl_djh=?"},
        {"lines name the sale's line",
         "update jxc_xsthsp set id2=(select id2 from jxc_lsxssp where gl_djh=?) where gl_djh=?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        addSale({xs, "2024-04-03 09:00", W1, {}, 400, 400}, {{P1, 4, 4, 100, 400, -1, "B1", {}, 400}});
        ASSERT_EQ(auditXs(xs), "");
        addSalesReturn({xt, "2024-04-04 09:00", W1, {}, -200, -200}, {{P1, 2, 2, 100, 200, -1, "B1", {}, 200}});
        execSql(QString::fromLatin1(c.link), {xs, xt});
        // Pending, the return keeps nothing.
        ASSERT_EQ(unCheckXs(xs, ask, {.confirm = false, .askOnly = true}), kCancelled);
        ASSERT_EQ(auditXt(xt), "");
        ASSERT_EQ(stock(), 8);
        const QString before = snapshot();
        EXPECT_EQ(refusalOf([&] { unCheckXs(xs, ask, {}); }), refusal);
        EXPECT_TRUE(ask.asked().empty());
        EXPECT_EQ(snapshot(), before);
        // The return first, then the sale: the stock as received.
        ASSERT_EQ(unCheckXt(xt, ask, quiet), kCancelled);
        ASSERT_EQ(unCheckXs(xs, ask, quiet), kCancelled);
        EXPECT_EQ(stock(), 10);
        execSql("delete from jxc_lsxsd");
        execSql("delete from jxc_lsxssp");
        execSql("delete from jxc_xsthd");
        execSql("delete from jxc_xsthsp");
    }
}

// The check is made again under the write lock: a return another
// workstation audits while the operator answers the question keeps the sale.
TEST_F(UnCheckTest, ReturnAuditedMeanwhileKeepsTheSale)
{
    const QString xs = "XS24040310001", xt = "XT24040410001";
    addSale({xs, "2024-04-03 09:00", W1, {}, 400, 400}, {{P1, 4, 4, 100, 400, -1, "B1", {}, 400}});
    ASSERT_EQ(auditXs(xs), "");
    addSalesReturn({xt, "2024-04-04 09:00", W1, {}, -200, -200}, {{P1, 2, 2, 100, 200, -1, "B1", {}, 200}});
    execSql("update jxc_xsthsp set gl_djh2=? where gl_djh=?", {xs, xt});
    Workstation b;
    ask.expect("确认吗？", true).meanwhile([&] { b.run([&] { ASSERT_EQ(auditXt(xt), ""); }); });
    const QString refused = refusalOf([&] { unCheckXs(xs, ask, {}); });
    EXPECT_TRUE(refused.startsWith("销售退货单" + xt)) << refused.toStdString();
    EXPECT_EQ(num("select ls_status from jxc_lsxsd where gl_djh=?", {xs}), 1);
    EXPECT_EQ(num("select count(*) from jxc_goodslist where gl_djh=?", {xs}), 1);
    EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W1}), 8);
}

// The header editor cancels and posts a return again in one go: a return
// taken from a receipt's (sale's) line keeps its link, the source's returned
// quantity, its returned-whole mark and the stock as they were, and the mark
// follows the return to the number of a new date, audited or pending.
TEST_F(UnCheckTest, HeaderEditKeepsAReturnsLinkToItsSource)
{
    struct Case {
        const char *source, *ret, *srcHeader, *srcLines, *crk, *qxsl, *th, *fdmc, *retHeader, *retLines, *newNo;
        bool audited;
    };
    const Case cases[] = {
        {"CJ24040110001", "CT24040210001", "jxc_jhd", "jxc_jhsp", "j_crk", "jh_qxsl", "j_th", "j_dhdid", "jxc_thd",
         "jxc_thsp", "CT24040510001", true},
        {"XS24040110001", "XT24040210001", "jxc_lsxsd", "jxc_lsxssp", "ls_crk", "ls_qxsl", "ls_th", "ls_fdmc", "jxc_xsthd",
         "jxc_xsthsp", "XT24040510001", true},
        {"CJ24040110002", "CT24040210002", "jxc_jhd", "jxc_jhsp", "j_crk", "jh_qxsl", "j_th", "j_dhdid", "jxc_thd",
         "jxc_thsp", "CT24040510002", false},
        {"XS24040110002", "XT24040210002", "jxc_lsxsd", "jxc_lsxssp", "ls_crk", "ls_qxsl", "ls_th", "ls_fdmc", "jxc_xsthd",
         "jxc_xsthsp", "XT24040510002", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ret);
        const bool purchase = QString::fromLatin1(c.source).startsWith("CJ");
        // Every line moves the seeded batch B1, so the later sales find it in stock.
        const Line line{P1, 10, 10, 10, 100, -1, QStringLiteral("B1"), {}, 50, 4};
        if (purchase) {
            addReceipt({c.source, "2024-04-01 09:00", W1, {}, 100, 100}, {line});
            ASSERT_EQ(auditCj(c.source), "");
            addPurchaseReturn({c.ret, "2024-04-02 09:00", W1, {}, -20, -20}, {{P1, 2, 2, 10, 20, -1, "B1"}});
        } else {
            addSale({c.source, "2024-04-01 09:00", W1, {}, 100, 100}, {line});
            ASSERT_EQ(auditXs(c.source), "");
            addSalesReturn({c.ret, "2024-04-02 09:00", W1, {}, -20, -20}, {{P1, 2, 2, 10, 20, -1, "B1", {}, 10}});
        }
        const qint64 id2 = qint64(num(QStringLiteral("select id2 from %1 where gl_djh=?").arg(c.srcLines), {c.source}));
        ASSERT_GT(id2, 0);
        execSql(QStringLiteral("update %1 set id2=?,gl_djh2=?,idck=? where gl_djh=?").arg(c.retLines), {id2, c.source, id2, c.ret});
        execSql(QStringLiteral("update %1 set %2=1,%3=1,%4=? where gl_djh=?").arg(c.srcHeader, c.crk, c.th, c.fdmc),
                {c.ret, c.source});
        execSql(QStringLiteral("update %1 set %2=2 where gl_djh=?").arg(c.srcLines, c.qxsl), {c.source});
        if (c.audited) {
            ASSERT_EQ(purchase ? auditCt(c.ret) : auditXt(c.ret), "");
            // A ledger row written linked to the source line, as the cancel knows them.
            execSql("update jxc_goodslist set id2=? where gl_djh=?", {id2, c.ret});
        }
        const auto links = [&](const QString &no) {
            return text(QStringLiteral("select (select group_concat(%1||'/'||%2||'/'||ifnull(%3,0)||'/'||%4) from %5 where gl_djh=?)"
                                       "||'|'||(select group_concat(%6) from %7 where gl_djh=?)"
                                       "||'|'||(select group_concat(id2||'/'||gl_djh2||'/'||idck) from %8 where gl_djh=?)"
                                       "||'|'||ifnull((select group_concat(ifnull(id2,0)) from jxc_goodslist where gl_djh=?),'')")
                            .arg(c.th, c.fdmc, c.crk, "gl_djh", c.srcHeader, c.qxsl, c.srcLines, c.retLines),
                        {c.source, c.source, no, no});
        };
        const QString linked = QStringLiteral("1/%1/1/%2|2|%3/%2/%3|%4")
                                   .arg(c.ret, c.source, QString::number(id2), c.audited ? QString::number(id2) : QString());
        ASSERT_EQ(links(c.ret), linked);
        const QString before = book();

        // Saved as it stands: the number stays, and so does everything else.
        hedit::Header open = hedit::load(c.ret);
        ASSERT_EQ(open.audited, c.audited);
        hedit::Header e = open;
        if (c.audited) ask.expect(QStringLiteral("确认吗？"), true);
        EXPECT_EQ(hedit::save(open, e, ask), c.ret);
        EXPECT_EQ(links(c.ret), linked);
        // A sales return posted again counts once more as a sale of the
        // product, as a cancel and audit do.
        if (c.audited && !purchase) execSql("update jxc_goods set g_xspl=g_xspl-1 where g_sn=?", {P1});
        // The rows posted again are new rows.
        const auto withoutIds = [](QString b) { return b.replace(QRegularExpression(QStringLiteral(":id=\\d+\\|")), ":"); };
        EXPECT_EQ(bookDiff(withoutIds(book()), withoutIds(before)), "");

        // A new date: the source's mark names the new number.
        open = hedit::load(c.ret);
        e = open;
        e.storedDate = QStringLiteral("2024-04-05");
        e.no = hedit::numberForDate(open, e.storedDate);
        ASSERT_EQ(e.no, c.newNo);
        if (c.audited) ask.expect(QStringLiteral("确认吗？"), true);
        EXPECT_EQ(hedit::save(open, e, ask), c.newNo);
        EXPECT_EQ(links(c.newNo), QString(linked).replace(c.ret, c.newNo));
    }
}

// Three postings that each move the product's average (receipts, a
// production receipt), cancelled in every order: once all three are
// cancelled the average that stood before the first stands again, not the
// stock rows' average (W1 10 @ 9, W2 10 @ 10.66 with 8 sold from W2: 9.83
// stood, the rows give 9.28).
TEST_F(UnCheckTest, AveragesComeBackOnceEveryPostingIsCancelledInAnyOrder)
{
    const QString g = "10010009";
    execSql("insert into jxc_goods (g_sn,g_name,g_kc,g_pjjj,g_cgpl,g_xspl,g_zhxs,g_jj) values (?,'新品',0,0,0,0,1,0)", {g});
    seedReceipt("CJ24030190001", "2024-03-01 09:00", W1, {{g, 10, 10, 9, 90}});
    seedReceipt("CJ24030290001", "2024-03-02 09:00", W2, {{g, 10, 10, 10.66, 106.6}});
    addSale({"XS24030390001", "2024-03-03 09:00", W2, {}, 80, 80}, {{g, 8, 8, 10, 80, -1, {}, {}, 8 * 10.66}});
    ASSERT_EQ(auditXs("XS24030390001"), "");
    const double stood = num("select g_pjjj from jxc_goods where g_sn=?", {g});
    ASSERT_EQ(stood, 9.83);
    ask.answerAllYes(true);
    std::vector<int> order{0, 1, 2};
    int round = 0;
    do {
        SCOPED_TRACE(QStringLiteral("%1%2%3").arg(order[0]).arg(order[1]).arg(order[2]).toStdString());
        const QString tag = QString::number(10000 + 10 * ++round);
        const QString docs[] = {"CJ240401" + tag + "1", "SC240402" + tag + "2", "CJ240403" + tag + "3"};
        seedReceipt(docs[0], "2024-04-01 09:00", W1, {{g, 10, 10, 12, 120}});
        header("jxc_scrkd", "sc", docs[1], "ck_sn,sc_rq", {W2, "2024-04-02 09:00"});
        audit("jxc_scrkd", "sc", docs[1]);
        postStock(docs[1], "sc", "2024-04-02 09:00", {{g, W2, 4, 4 * 22.1}});
        seedReceipt(docs[2], "2024-04-03 09:00", W1, {{g, 6, 6, 15.5, 93}});
        ASSERT_NE(num("select g_pjjj from jxc_goods where g_sn=?", {g}), stood);
        for (int i : order) ASSERT_EQ(unCheckDoc(docs[i], ask, quiet), kCancelled) << docs[i].toStdString();
        EXPECT_EQ(num("select g_pjjj from jxc_goods where g_sn=?", {g}), stood);
    } while (std::next_permutation(order.begin(), order.end()));
}

// A sale, a sales return, damage or a requisition cancelled after a later
// receipt moved the average: the average is what a book without it holds,
// as its twin product that never had it shows (10 @ 10, 5 out, 5 @ 12:
// 10.67, not 11.00), and cancelling the later receipt too gives back what
// stood before it.
TEST_F(UnCheckTest, ACancelBeforeALaterReceiptLeavesTheAverageOfABookWithoutIt)
{
    const char *const kinds[] = {"XS", "XT", "BS", "LY"};
    int i = 0;
    for (const char *kind : kinds) {
        SCOPED_TRACE(kind);
        const QString g = QStringLiteral("2001%1").arg(2 * i, 4, 10, QChar('0'));
        const QString twin = QStringLiteral("2001%1").arg(2 * i + 1, 4, 10, QChar('0'));
        const QString tag = QString::number(1001 + 10 * i++);
        const auto pjjj = [&](const QString &p) { return num("select g_pjjj from jxc_goods where g_sn=?", {p}); };
        for (const QString &p : {g, twin}) {
            execSql("insert into jxc_goods (g_sn,g_name,g_kc,g_pjjj,g_cgpl,g_xspl,g_zhxs,g_jj) values (?,'新品',0,0,0,0,1,0)", {p});
            seedReceipt("CJ240401" + tag + p.right(1), "2024-04-01 09:00", W1, {{p, 10, 10, 10, 100}});
        }
        const QString n = QString::fromLatin1(kind) + "240402" + tag + "0";
        const QString date = "2024-04-02 09:00";
        if (QLatin1String(kind) == QLatin1String("XS")) {
            addSale({n, date, W1, {}, 100, 100}, {{g, 5, 5, 20, 100, -1, {}, {}, 50}});
            ASSERT_EQ(auditXs(n), "");
        } else if (QLatin1String(kind) == QLatin1String("XT")) {
            addSalesReturn({n, date, W1, {}, -100, -100}, {{g, 5, 5, 20, 100, -1, {}, {}, 50}});
            ASSERT_EQ(auditXt(n), "");
        } else if (QLatin1String(kind) == QLatin1String("BS")) {
            header("jxc_bsd", "bs", n);
            audit("jxc_bsd", "bs", n);
            postStock(n, "bs", date, {{g, W1, -5, -50}});
        } else {
            header("jxc_bmlyd", "ly", n);
            audit("jxc_bmlyd", "ly", n);
            postStock(n, "ly", date, {{g, W1, 5, 50}});
        }
        for (const QString &p : {g, twin}) seedReceipt("CJ240403" + tag + p.right(1), "2024-04-03 09:00", W1, {{p, 5, 5, 12, 60}});
        ASSERT_NE(pjjj(g), pjjj(twin));
        ASSERT_EQ(unCheckDoc(n, ask, quiet), kCancelled);
        EXPECT_EQ(pjjj(g), pjjj(twin));
        EXPECT_EQ(pjjj(twin), 10.67);
        for (const QString &p : {g, twin}) ASSERT_EQ(unCheckDoc("CJ240403" + tag + p.right(1), ask, quiet), kCancelled);
        EXPECT_EQ(pjjj(g), 10);
        EXPECT_EQ(pjjj(twin), 10);
    }
}

// A sale or damage written after the later receipt changes what each
// warehouse holds but not the average: the cancel leaves the average the receipt
// gave a book without the cancelled sale, not the one the stock gives now.
TEST_F(UnCheckTest, ACancelLeavesTheAverageTheLaterReceiptGaveWhateverMovedSince)
{
    const char *const later[] = {"XS", "BS"};
    int i = 0;
    for (const char *kind : later) {
        SCOPED_TRACE(kind);
        const QString g = QStringLiteral("2002%1").arg(2 * i, 4, 10, QChar('0'));
        const QString twin = QStringLiteral("2002%1").arg(2 * i + 1, 4, 10, QChar('0'));
        const QString tag = QString::number(1001 + 10 * i++);
        const auto pjjj = [&](const QString &p) { return num("select g_pjjj from jxc_goods where g_sn=?", {p}); };
        for (const QString &p : {g, twin}) {
            execSql("insert into jxc_goods (g_sn,g_name,g_kc,g_pjjj,g_cgpl,g_xspl,g_zhxs,g_jj) values (?,'新品',0,0,0,0,1,0)", {p});
            seedReceipt("CJ240401" + tag + p.right(1), "2024-04-01 09:00", W1, {{p, 10, 10, 10, 100}});
            seedReceipt("CJ240401" + tag + p.right(1) + "2", "2024-04-01 10:00", W2, {{p, 10, 10, 20, 200}});
        }
        const QString sale = "XS240402" + tag + "0";
        addSale({sale, "2024-04-02 09:00", W1, {}, 100, 100}, {{g, 5, 5, 20, 100, -1, {}, {}, 50}});
        ASSERT_EQ(auditXs(sale), "");
        for (const QString &p : {g, twin}) {
            seedReceipt("CJ240403" + tag + p.right(1), "2024-04-03 09:00", W1, {{p, 5, 5, 12, 60}});
            const QString n = QString::fromLatin1(kind) + "240404" + tag + p.right(1);
            if (QLatin1String(kind) == QLatin1String("XS")) {
                addSale({n, "2024-04-04 09:00", W2, {}, 300, 300}, {{p, 10, 10, 30, 300, -1, {}, {}, 200}});
                ASSERT_EQ(auditXs(n), "");
            } else {
                header("jxc_bsd", "bs", n);
                audit("jxc_bsd", "bs", n);
                postStock(n, "bs", "2024-04-04 09:00", {{p, W2, -10, -200}});
            }
        }
        ASSERT_EQ(pjjj(g), 15.5);
        ASSERT_EQ(pjjj(twin), 14.4);
        ASSERT_EQ(unCheckDoc(sale, ask, quiet), kCancelled);
        EXPECT_EQ(pjjj(g), 14.4);
    }
}

// What a cancel leaves as the posting made it, by design.
TEST_F(UnCheckTest, WhatACancelLeavesBehind)
{
    const QString cj = "CJ24040110001", xs = "XS24040210001";
    execSql("insert into jxc_goods (g_sn,g_name,g_kc,g_pjjj,g_cgpl,g_xspl,g_zhxs,g_jj) values ('10010009','新品',0,7,0,0,1,7)");
    addReceipt({cj, "2024-04-01 09:00", W1, {}, 120, 120}, {{"10010009", 10, 10, 12, 120, -1, "N1"}});
    ASSERT_EQ(auditCj(cj), "");
    addSale({xs, "2024-04-02 09:00", W1, {}, 50, 50}, {{P2, 1, 1, 50, 50, -1, {}, {}, 5}});
    ASSERT_EQ(auditXs(xs), "");
    const double cgpl = num("select u_cgpl from jxc_user where u_sn=?", {STAFF});
    const double xspl = num("select u_xspl from jxc_user where u_sn=?", {STAFF});
    ASSERT_EQ(unCheckCj(cj, ask, quiet), kCancelled);
    ASSERT_EQ(unCheckXs(xs, ask, quiet), kCancelled);
    // Staff counters, the product's last purchase price and the sale's margin stay.
    EXPECT_EQ(num("select u_cgpl from jxc_user where u_sn=?", {STAFF}), cgpl);
    EXPECT_EQ(num("select u_xspl from jxc_user where u_sn=?", {STAFF}), xspl);
    EXPECT_EQ(num("select g_scjj from jxc_goods where g_sn='10010009'"), 12);
    EXPECT_EQ(num("select ls_lr from jxc_lsxsd where gl_djh=?", {xs}), 45);
    // The average that stood before the receipt is back.
    EXPECT_EQ(num("select g_pjjj from jxc_goods where g_sn='10010009'"), 7);
    // Stock and batch rows the posting created stay, at zero.
    EXPECT_EQ(text("select kc_sl||'/'||kc_zsl from jxc_kcsp where g_sn='10010009' and ck_sn=?", {W1}), "0/0");
    EXPECT_EQ(num("select t_sl from jxc_tkc where g_sn='10010009' and t_ph='N1'"), 0);
}

// ---------------------------------------------------------------- stock, production, requisition and loan documents

TEST_F(UnCheckTest, PostThenCancelGivesBackTheBookForEveryStockKind)
{
    execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2024-04',?,0,0)", {W1});
    // Later business of the same products.
    addSale({"XS24060110001", "2024-06-01 09:00", W1, {}, 0, 0}, {{P1, 1, 1, 150, 150, -1, "B1", {}, 100}});
    ASSERT_EQ(auditXs("XS24060110001"), "");
    execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_hhsl) values ('LY24030510001',?,4,2)", {P2});
    const qint64 lyLine = db().lastInsertId();
    execSql("insert into jxc_khjhsp (gl_djh,g_sn,jh_sl,jh_hhsl,jh_xssl) values ('JH24030510001',?,5,3,1)", {P3});
    const qint64 loanLine = db().lastInsertId();

    struct Case {
        const char *djh, *table, *prefix, *flag;
        std::vector<Mv> mv;
        Cancel cancel;
        const char *log;
    };
    const Case cases[] = {
        {"DB24040110001", "jxc_kcdbd", "db", "db", {{P1, W1, -2, -200, "B1"}, {P1, W2, 2, 200, "B1"}}, unCheckDb, "取消审核库存调拨单"},
        {"BS24040110001", "jxc_bsd", "bs", "bs", {{P2, W1, -3, -15}}, unCheckBs, "取消审核商品报损单"},
        {"BY24040110001", "jxc_byd", "by", "by", {{P3, W2, 4, 200}}, unCheckBy, "取消审核商品报溢单"},
        {"CF24040110001", "jxc_cfd", "cf", "cf", {{P3, W1, -1, -50}, {P2, W1, 10, 50}}, unCheckCf, "取消审核商品拆分单"},
        {"KB24040110001", "jxc_kbd", "kb", "kb", {{P2, W1, -10, -50}, {P3, W1, 1, 60}}, unCheckKb, "取消审核商品捆绑单"},
        {"PD24040110001", "jxc_kcpd", "pd", "pd", {{P2, W1, -1, -5, {}, 7}}, unCheckPd, "取消审核库存盘点单："},
        {"SC24040110001", "jxc_scrkd", "sc", "sc", {{P3, W1, 2, 130}}, unCheckSc, "取消审核生产入库单"},
        {"ST24040110001", "jxc_scrkd", "sc", "st", {{P3, W1, -1, -50}}, unCheckSt, "取消审核生产退库单"},
        {"LY24040110001", "jxc_bmlyd", "ly", "ly", {{P2, W2, 3, 15}}, unCheckLy, "取消审核部门领用单"},
        {"LT24040110001", "jxc_bmlyd", "ly", "lt", {{P2, W2, -1, -5, {}, lyLine}}, unCheckLt, "取消审核部门退回单"},
        {"JH24040110001", "jxc_khjh", "jh", "jh", {{P3, W2, 2, 100}}, unCheckJh, "取消审核客户借货单"},
        {"HH24040110001", "jxc_khjh", "jh", "hh", {{P3, W2, 1, 50, {}, loanLine, "hh"}}, unCheckHh, "取消审核客户还货单"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.djh);
        const QString djh = QString::fromLatin1(c.djh);
        header(c.table, c.prefix, djh);
        if (QString(c.flag) == "pd") {
            execSql("update jxc_kcpd set pd_rq='2024-04-01',ck_sn=? where gl_djh=?", {W1, djh});
            execSql("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,id2) values (?,?,19,7)", {djh, P2});
        }
        if (QString(c.flag) == "lt") {
            execSql("update jxc_bmlyd set ck_sn=? where gl_djh=?", {W2, djh});
            execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,id2) values (?,?,1,?)", {djh, P2, lyLine});
        }
        if (QString(c.flag) == "db") {
            execSql("update jxc_kcdbd set ck_out=?,ck_in=? where gl_djh=?", {W1, W2, djh});
            execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl,t_ph) values (?,?,2,2,'B1')", {djh, P1});
        }
        const QString before = book();
        audit(c.table, c.prefix, djh);
        postStock(djh, c.flag, "2024-04-01 12:00", c.mv);
        ASSERT_NE(book(), before);
        const int logs = logCount();
        EXPECT_EQ(c.cancel(djh, ask, quiet), kCancelled);
        EXPECT_EQ(bookDiff(book(), before), "");
        EXPECT_EQ(logCount(), logs + 1);
        EXPECT_EQ(lastLog(), QString::fromUtf8(c.log) + djh);
    }
}

TEST_F(UnCheckTest, TransferBackIsShortWhenTheReceivingWarehouseSold)
{
    const QString db = "DB24040110001";
    header("jxc_kcdbd", "db", db, "ck_out,ck_in", {W1, W2});
    execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl) values (?,?,5,5)", {db, P2});
    audit("jxc_kcdbd", "db", db);
    postStock(db, "db", "2024-04-01 12:00", {{P2, W1, -5, -25}, {P2, W2, 5, 25}});
    addSale({"XS24050110001", "2024-05-01", W2, {}, 0, 0}, {{P2, 22, 22, 6, 132, -1, {}, {}, 110}});
    ASSERT_EQ(auditXs("XS24050110001"), "");
    const QString before = snapshot();
    csKc = "0";
    EXPECT_EQ(refusalOf([&] { unCheckDb(db, ask, quiet); }), "该单据中至少一种商品库存不足，\r\n\r\n“" + P2 + "”：不能出库！");
    EXPECT_EQ(snapshot(), before);
    csKc = "1";
    ask.expect("是否继续？", true);
    EXPECT_EQ(unCheckDb(db, ask, quiet), kCancelled);
    EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {P2, W2}), -2);
    EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {P2, W1}), 20);
}

// Receive 6 in B2 and 4 in B3, return 3 of B2: the receipt's cancel would
// leave B2 at -3 while the product's total still covers it. Where negative
// stock is refused the cancel is refused naming the batch and nothing
// changes; where it is allowed the total decides.
TEST_F(UnCheckTest, ReceiptCancelIsRefusedWhenItsBatchWasPartlyReturned)
{
    const QString cj = "CJ24040110001";
    seedReceipt(cj, "2024-04-01 09:00", W1, {{P1, 6, 6, 100, 600, -1, "B2"}, {P1, 4, 4, 100, 400, -1, "B3"}});
    addPurchaseReturn({"CT24040210001", "2024-04-02", W1, {}, 300, 300}, {{P1, 3, 3, 100, 300, -1, "B2"}});
    ASSERT_EQ(auditCt("CT24040210001"), "");
    const QString before = snapshot();
    csKc = "0";
    EXPECT_EQ(refusalOf([&] { unCheckCj(cj, ask, quiet); }), "该单据中商品“" + P1 + "”批号“B2”库存不足，不能取消审核！");
    EXPECT_EQ(snapshot(), before);
    csKc = "1";
    EXPECT_EQ(unCheckCj(cj, ask, quiet), kCancelled);
    EXPECT_EQ(num("select t_sl from jxc_tkc where g_sn=? and ck_sn=? and t_ph='B2'", {P1, W1}), -3);
}

TEST_F(UnCheckTest, StocktakeIsKeptOnlyByLaterMovementsOfItsProductsInItsWarehouse)
{
    const QString pd = "PD24040110001";
    header("jxc_kcpd", "pd", pd, "pd_rq,ck_sn", {"2024-04-01", W1});
    execSql("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,id2) values (?,?,19,7)", {pd, P2});
    audit("jxc_kcpd", "pd", pd);
    postStock(pd, "pd", "2024-04-01", {{P2, W1, -1, -5, {}, 7}});
    // Same day, other product, other warehouse: none of them keeps it.
    addSale({"XS24040110001", "2024-04-01 18:00", W1, {}, 0, 0}, {{P2, 1, 1, 6, 6, -1, {}, {}, 5}});
    ASSERT_EQ(auditXs("XS24040110001"), "");
    addSale({"XS24040210001", "2024-04-02 09:00", W1, {}, 0, 0}, {{P1, 1, 1, 6, 6, -1, "B1", {}, 100}});
    ASSERT_EQ(auditXs("XS24040210001"), "");
    addSale({"XS24040210002", "2024-04-02 09:00", W2, {}, 0, 0}, {{P2, 1, 1, 6, 6, -1, {}, {}, 5}});
    ASSERT_EQ(auditXs("XS24040210002"), "");
    // A later sale of the counted product in the warehouse does.
    addSale({"XS24040310001", "2024-04-03 09:00", W1, {}, 0, 0}, {{P2, 1, 1, 6, 6, -1, {}, {}, 5}});
    ASSERT_EQ(auditXs("XS24040310001"), "");
    const QString before = snapshot();
    ask.expect("您的操作将取消当前的单据，确认吗？", true);
    EXPECT_EQ(refusalOf([&] { unCheckPd(pd, ask, {}); }),
              "在【2024-04-01】日期之后盘点商品已发生业务，\r\n\r\n单号为：【XS24040310001】，\r\n\r\n该盘点单 " + pd + " 不能撤销！");
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(unCheckXs("XS24040310001", ask, quiet), kCancelled);
    EXPECT_EQ(unCheckPd(pd, ask, quiet), kCancelled);
    EXPECT_EQ(num("select pd_status from jxc_kcpd"), 0);
}

TEST_F(UnCheckTest, DepartmentReturnScrapAndLoanReturn)
{
    execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_hhsl) values ('LY24030510001',?,4,2)", {P2});
    const qint64 lyLine = db().lastInsertId();
    // A department return brought 2 back to the requisition line.
    const QString lt = "LT24040110001";
    header("jxc_bmlyd", "ly", lt, "ck_sn,ly_rq", {W1, "2024-04-01"});
    execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,id2) values (?,?,2,?)", {lt, P2, lyLine});
    audit("jxc_bmlyd", "ly", lt);
    postStock(lt, "lt", "2024-04-01", {{P2, W1, -2, -10, {}, lyLine}});
    ASSERT_EQ(num("select ly_hhsl from jxc_bmlysp where id=?", {lyLine}), 4);
    ASSERT_EQ(unCheckLt(lt, ask, quiet), kCancelled);
    EXPECT_EQ(num("select ly_hhsl from jxc_bmlysp where id=?", {lyLine}), 2);
    // Scrap: no ledger rows; the requisition lines stay, the header goes back.
    const QString lf = "LF24040110001";
    header("jxc_bmlyd", "ly", lf, "ck_sn,ly_rq", {W1, "2024-04-01"});
    execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,id2) values (?,?,1,?)", {lf, P2, lyLine});
    audit("jxc_bmlyd", "ly", lf);
    EXPECT_EQ(unCheckDoc(lf, ask, quiet), kCancelled);
    EXPECT_EQ(num("select ly_status from jxc_bmlyd where gl_djh=?", {lf}), 0);
    EXPECT_EQ(num("select ly_hhsl from jxc_bmlysp where id=?", {lyLine}), 2);
    // Loan return: counts fall, never below 0; the return stays, pending.
    execSql("insert into jxc_khjhsp (gl_djh,g_sn,jh_sl,jh_hhsl,jh_xssl) values ('JH24030510001',?,5,1,2)", {P3});
    const qint64 loanLine = db().lastInsertId();
    const QString hh = "HH24040110001";
    header("jxc_khjh", "jh", hh);
    execSql("insert into jxc_khjhsp (gl_djh,g_sn,jh_sl) values (?,?,3)", {hh, P3});
    audit("jxc_khjh", "jh", hh);
    postStock(hh, "hh", "2024-04-01", {{P3, W1, 2, 100, {}, loanLine, "hh"}, {P3, W1, 1, 50, {}, loanLine, "xs"}});
    ASSERT_EQ(text("select jh_hhsl||'/'||jh_xssl from jxc_khjhsp where id=?", {loanLine}), "3/3");
    execSql("update jxc_khjhsp set jh_hhsl=1 where id=?", {loanLine});
    EXPECT_EQ(unCheckHh(hh, ask, quiet), kCancelled);
    EXPECT_EQ(text("select jh_hhsl||'/'||jh_xssl from jxc_khjhsp where id=?", {loanLine}), "0/2");
    EXPECT_EQ(num("select jh_status from jxc_khjh where gl_djh=?", {hh}), 0);
    EXPECT_EQ(num("select count(*) from jxc_khjhsp where gl_djh=?", {hh}), 1);
    EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {P3, W1}), 10);
}

TEST_F(UnCheckTest, RightsOfProductionReceiptsAndReturnsAreSeparate)
{
    execSql("insert into jxc_role (r_sn,r_name,cggl) values ('100002','生产',?)", {QString(8, '1') + "1000"});
    execSql("insert into jxc_admin (a_sn,a_name,r_sn) values ('100002','clerk','100002')");
    for (const char *n : {"SC24040110001", "ST24040110001"}) {
        header("jxc_scrkd", "sc", n, "ck_sn,sc_rq", {W1, "2024-04-01"});
        audit("jxc_scrkd", "sc", n);
        postStock(n, QString(n).startsWith("SC") ? "sc" : "st", "2024-04-01", {{P3, W1, QString(n).startsWith("SC") ? 1.0 : -1.0, 50}});
    }
    adminSn = "100002";
    adminName = "clerk";
    roleSn = "100002";
    EXPECT_EQ(unCheckSc("SC24040110001", ask, quiet), kCancelled);
    EXPECT_EQ(refusalOf([&] { unCheckSt("ST24040110001", ask, quiet); }), "您没有取消审核生产退库单的权限！");
}

// Each cancel is guarded by its own position: a role that holds every right
// of the module but that one is refused with the document's name.
TEST_F(UnCheckTest, EveryCancelTestsItsOwnRight)
{
    struct Case {
        Cancel cancel;
        const char *djh, *module;
        int position;
        const char *name;
    };
    const Case cases[] = {
        {unCheckCj, "CJ24040110009", "cggl", 3, "采购进货单"},  {unCheckCt, "CT24040110009", "cggl", 6, "采购退货单"},
        {unCheckXs, "XS24040110009", "xsgl", 3, "商品销售单"},  {unCheckXt, "XT24040110009", "xsgl", 6, "销售退货单"},
        {unCheckXh, "XH24040110009", "xsgl", 3, "商品换货单"},  {unCheckDb, "DB24040110009", "kcgl", 4, "库存调拨单"},
        {unCheckPd, "PD24040110009", "kcgl", 7, "库存盘点单"},  {unCheckCf, "CF24040110009", "kcgl", 16, "商品拆分单"},
        {unCheckKb, "KB24040110009", "kcgl", 16, "商品捆绑单"}, {unCheckBs, "BS24040110009", "kcgl", 10, "商品报损单"},
        {unCheckBy, "BY24040110009", "kcgl", 10, "商品报溢单"}, {unCheckSc, "SC24040110009", "cggl", 9, "生产入库单"},
        {unCheckSt, "ST24040110009", "cggl", 12, "生产退库单"}, {unCheckLy, "LY24040110009", "xsgl", 9, "部门领用单"},
        {unCheckLt, "LT24040110009", "xsgl", 12, "部门退回单"}, {unCheckLt, "LF24040110009", "xsgl", 12, "部门退回单"},
        {unCheckJh, "JH24040110009", "rcgl", 4, "客户借货单"},  {unCheckHh, "HH24040110009", "rcgl", 4, "客户还货单"},
    };
    execSql("insert into jxc_admin (a_sn,a_name,r_sn) values ('100002','clerk','100002')");
    adminSn = "100002";
    adminName = "clerk";
    roleSn = "100002";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.djh);
        QString lacking(60, '1');
        lacking[c.position - 1] = '0';
        execSql("delete from jxc_role where r_sn='100002'");
        execSql(QStringLiteral("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,rcgl) values ('100002','clerk',?,?,?,?)"),
                {c.module == QLatin1String("cggl") ? lacking : QString(60, '1'),
                 c.module == QLatin1String("xsgl") ? lacking : QString(60, '1'),
                 c.module == QLatin1String("kcgl") ? lacking : QString(60, '1'),
                 c.module == QLatin1String("rcgl") ? lacking : QString(60, '1')});
        EXPECT_EQ(refusalOf([&] { c.cancel(QString::fromLatin1(c.djh), ask, {}); }),
                  QStringLiteral("您没有取消审核") + QString::fromUtf8(c.name) + QStringLiteral("的权限！"));
    }
}

// ---------------------------------------------------------------- impossible quantities

// A book written before impossible lines were refused can hold posted lines
// of 1e17 units or an infinity: adding 1e17 to 10 units stored 1e17, and
// subtracting it again left 0. The cancel of every kind that moves stock
// leaves each stock row at what the ledger holds and the stock that was there
// before (quantity on hand, book quantity, sold quantity, product total).
TEST_F(UnCheckTest, CancelOfAnImpossibleLineLeavesEveryStockRowAtTheLedger)
{
    csKc = "1";
    ask.answerAllYes(true);
    const double inf = std::numeric_limits<double>::infinity();
    execSql("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,id2) values ('PD24040110001',?,1,7)", {P1});
    auto figures = [&] {
        return text("select group_concat(g_sn||'/'||ck_sn||':'||ifnull(kc_sl,'-')||'/'||ifnull(kc_zsl,'-')||'/'||"
                    "ifnull(kc_xssl,'-'),' ') from (select * from jxc_kcsp order by id)") +
               " goods " + text("select group_concat(g_sn||':'||ifnull(g_kc,'-'),' ') from (select * from jxc_goods order by id)");
    };
    auto stockEqualsLedger = [&] {
        const ResultSet rs = openSelect("select g_sn,ck_sn,kc_zsl from jxc_kcsp where g_sn<>'00000000'");
        for (int r = 0; r < rs.rowCount(); ++r)
            EXPECT_EQ(rs.num(r, 2), num("select total(case when gl_flag in ('xs','xt','ly','lt','jh','dh') then -gl_sl "
                                        "else gl_sl end) from jxc_goodslist where g_sn=? and ck_sn=?",
                                        {rs.text(r, 0), rs.text(r, 1)}))
                << rs.text(r, 0).toStdString() << "/" << rs.text(r, 1).toStdString();
    };
    ASSERT_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W1}), 10);

    // Trading documents are posted with one unit of P1 and then given the
    // line an earlier version posted: quantity q in base units as the ledger
    // row carries it (returns negative), price dj; `taken` false: a receipt
    // not yet taken in.
    struct Case {
        const char *djh, *table, *prefix, *flag;
        double q, dj = 1;
        bool taken = true;
        std::vector<Mv> mv = {}; // stock kinds: the movements, posted as their forms do
    };
    const Case cases[] = {
        {"CJ24040110001", "", "", "cj", 1e17 + 1},
        {"CJ24040110002", "", "", "cj", 1e17, 1, false},
        {"CJ24040110003", "", "", "cj", 1, 3e300},
        {"CT24040110001", "", "", "ct", -1e17},
        {"XS24040110001", "", "", "xs", inf},
        {"XT24040110001", "", "", "xt", -1e16},
        {"DB24040110001", "jxc_kcdbd", "db", "db", 0, 1, true, {{P1, W1, -1e17, -1e17}, {P1, W2, 1e17, 1e17}}},
        {"BS24040110001", "jxc_bsd", "bs", "bs", 0, 1, true, {{P1, W1, -inf, -50}}},
        {"BY24040110001", "jxc_byd", "by", "by", 0, 1, true, {{P1, W1, 1e17 + 1, 100}}},
        {"CF24040110001", "jxc_cfd", "cf", "cf", 0, 1, true, {{P1, W1, -1e17, -100}, {P2, W1, 1e17, 100}}},
        {"KB24040110001", "jxc_kbd", "kb", "kb", 0, 1, true, {{P2, W1, -1e16, -100}, {P1, W1, 1e16, 100}}},
        {"PD24040110001", "jxc_kcpd", "pd", "pd", 0, 1, true, {{P1, W1, 1e17, 100, {}, 7}}},
        {"SC24040110001", "jxc_scrkd", "sc", "sc", 0, 1, true, {{P1, W1, inf, 100}}},
        {"ST24040110001", "jxc_scrkd", "sc", "st", 0, 1, true, {{P1, W1, -1e17, -100}}},
        {"LY24040110001", "jxc_bmlyd", "ly", "ly", 0, 1, true, {{P1, W1, 1e17, 100}}},
        {"LT24040110001", "jxc_bmlyd", "ly", "lt", 0, 1, true, {{P1, W1, -1e17, -100}}},
        {"JH24040110001", "jxc_khjh", "jh", "jh", 0, 1, true, {{P1, W1, 1e17, 100}}},
        {"HH24040110001", "jxc_khjh", "jh", "hh", 0, 1, true, {{P1, W1, 1e17, 100, {}, 0, "hh"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.djh);
        const QString n = QString::fromLatin1(c.djh), flag = QString::fromLatin1(c.flag);
        const QString before = figures();
        if (c.mv.empty()) {
            const Line one{P1, 1, 1, 1, 1, -1, {}, {}, 0, c.taken ? -1.0 : 0.0};
            if (flag == "cj") addReceipt({n, "2024-04-01 12:00", W1, {}, 1, 1}, {one});
            if (flag == "ct") addPurchaseReturn({n, "2024-04-01 12:00", W1, {}, -1, -1}, {one});
            if (flag == "xs") addSale({n, "2024-04-01 12:00", W1, {}, 1, 1}, {one});
            if (flag == "xt") addSalesReturn({n, "2024-04-01 12:00", W1, {}, -1, -1}, {one});
            const QString res = flag == "cj" ? auditCj(n) : flag == "ct" ? auditCt(n) : flag == "xs" ? auditXs(n) : auditXt(n);
            ASSERT_EQ(res, "");
            // What the posting of the impossible line would have added on top.
            const double was = num("select gl_sl from jxc_goodslist where gl_djh=? and g_sn=?", {n, P1});
            const double s = flag == "xs" || flag == "xt" ? -1 : 1;
            execSql("update jxc_goodslist set gl_sl=?,gl_dj=? where gl_djh=? and g_sn=?", {c.q, c.dj, n, P1});
            if (flag == "cj") execSql("update jxc_jhsp set jh_sl=?,jh_zsl=?,jh_dj=? where gl_djh=?", {c.q, c.q, c.dj, n});
            if (flag == "xs") execSql("update jxc_lsxssp set ls_sl=?,ls_zsl=? where gl_djh=?", {c.q, c.q, n});
            const QString taken = c.taken ? "(kc_sl-?)+?" : "kc_sl+0*?*?";
            execSql("update jxc_kcsp set kc_zsl=(kc_zsl-?)+?,kc_sl=" + taken + ",kc_xssl=kc_xssl+" +
                        (s < 0 ? "(-?)+?" : "0*?*?") + " where g_sn=? and ck_sn=?",
                    {s * was, s * c.q, s * was, s * c.q, was, c.q, P1, W1});
            if (c.taken) execSql("update jxc_goods set g_kc=(g_kc-?)+? where g_sn=?", {s * was, s * c.q, P1});
        } else {
            header(c.table, c.prefix, n);
            if (flag == "db") {
                execSql("update jxc_kcdbd set ck_out=?,ck_in=? where gl_djh=?", {W1, W2, n});
                execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl) values (?,?,1,1)", {n, P1});
            }
            if (flag == "pd") execSql("update jxc_kcpd set pd_rq='2024-04-01',ck_sn=? where gl_djh=?", {W1, n});
            if (flag == "sc" || flag == "lt") execSql(QStringLiteral("update %1 set ck_sn=? where gl_djh=?").arg(c.table), {W1, n});
            audit(c.table, c.prefix, n);
            postStock(n, flag, "2024-04-01 12:00", c.mv);
        }
        ASSERT_NE(figures(), before); // the impossible line swallowed the stock
        EXPECT_EQ(*unCheckDoc(n, ask, quiet), kCancelled);
        EXPECT_EQ(figures(), before);
        stockEqualsLedger();
        EXPECT_EQ(num("select count(*) from jxc_goodslist where gl_djh=?", {n}), 0);
    }
    EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W1}), 10);
}

// ---------------------------------------------------------------- numbers saved twice

// An ordinary cancel moves the stock row by exactly what the posting added:
// a base quantity with more decimals than the quantity setting (a unit
// factor of 0.333) is not rounded to the ledger's running quantity.
TEST_F(UnCheckTest, OrdinaryCancelGivesBackExactlyWhatThePostingAdded)
{
    cbjsNum = 2;
    const double before = num("select kc_zsl from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W1});
    addReceipt({"CJ24040110001", "2024-04-01 09:00", W1, {}, 6.66, 6.66}, {{P1, 2, 0.666, 3.33, 6.66}});
    ASSERT_EQ(auditCj("CJ24040110001"), "");
    addReceipt({"CJ24040210001", "2024-04-02 09:00", W1, {}, 10, 10}, {{P1, 1, 1, 10, 10}});
    ASSERT_EQ(auditCj("CJ24040210001"), "");
    ASSERT_EQ(unCheckCj("CJ24040210001", ask, quiet), kCancelled);
    EXPECT_DOUBLE_EQ(num("select kc_zsl from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W1}), before + 0.666);
    EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W1}), before + 0.666);
}

TEST_F(UnCheckTest, DuplicateNumbersAreRepaired)
{
    const QString n = "XS24050610001";
    auto head = [&](const char *who, int status, const char *date) {
        execSql("insert into jxc_lsxsd (gl_djh,a_name,ls_status,ls_xsrq) values (?,?,?,?)", {n, who, status, date});
    };
    auto lineOf = [&](const char *who, const QString &g) {
        execSql("insert into jxc_lsxssp (gl_djh,a_name,g_sn,ls_sl,ls_zsl) values (?,?,?,1,1)", {n, who, g});
    };
    auto heads = [&] {
        return text("select group_concat(gl_djh||':'||a_name||':'||ls_status,' ') from "
                    "(select * from jxc_lsxsd order by id)");
    };
    auto lines = [&] {
        return text("select group_concat(gl_djh||':'||a_name,' ') from (select * from jxc_lsxssp order by id)");
    };
    // One header: nothing happens; another prefix: nothing happens.
    head("A", 0, "2024-05-06 10:00");
    lineOf("A", P1);
    fixDuplicateDocNo(n, "XS");
    head("B", 0, "2024-05-06 10:00");
    fixDuplicateDocNo(n, "DB");
    EXPECT_EQ(heads(), n + ":A:0 " + n + ":B:0");
    // None audited: the first owner keeps the number with both his copies.
    head("A", 0, "2024-05-06 10:00");
    lineOf("B", P2);
    fixDuplicateDocNo(n, "XS");
    EXPECT_EQ(heads(), n + ":A:0 XS24050610002:B:0 " + n + ":A:0");
    EXPECT_EQ(lines(), n + ":A XS24050610002:B");
    // Audited by A with pending copies of A and of C (two): A's go, C moves.
    execSql("delete from jxc_lsxsd where id=(select max(id) from jxc_lsxsd where a_name='A')");
    execSql("update jxc_lsxsd set ls_status=1 where a_name='A'");
    head("A", 0, "2024-05-06 10:00");
    head("C", 0, "2024-05-06 11:00");
    head("C", 0, "2024-05-06 11:00");
    lineOf("C", P3);
    fixDuplicateDocNo(n, "XS");
    EXPECT_EQ(heads(), n + ":A:1 XS24050610002:B:0 XS24050610003:C:0");
    EXPECT_EQ(lines(), n + ":A XS24050610002:B XS24050610003:C");
    // Audited by A, pending copies of A only: they go, nothing else.
    head("A", 0, "2024-05-06 10:00");
    fixDuplicateDocNo(n, "XS");
    EXPECT_EQ(heads(), n + ":A:1 XS24050610002:B:0 XS24050610003:C:0");
}

// Every audit of the four trading kinds repairs the number first: another
// operator's pending copy moves with its lines to a fresh number and is not
// posted; the auditing operator's stale copy goes; one header ends audited.
TEST_F(UnCheckTest, AuditRepairsNumbersSavedTwiceFirst)
{
    struct Case {
        const char *djh, *header, *status, *date, *lines, *lineCols;
        QString (*audit)(qint64, const QString &);
    };
    const Case cases[] = {
        {"CJ24050610001", "jxc_jhd", "j_status", "j_jhrq", "jxc_jhsp", "jh_sl,jh_zsl,jh_rksl", auditCj},
        {"CT24050610001", "jxc_thd", "th_status", "th_thrq", "jxc_thsp", "th_sl,th_zsl,th_dzl", auditCt},
        {"XS24050610001", "jxc_lsxsd", "ls_status", "ls_xsrq", "jxc_lsxssp", "ls_sl,ls_zsl,g_zhxs", auditXs},
        {"XT24050610001", "jxc_xsthd", "th_status", "th_xsrq", "jxc_xsthsp", "th_sl,th_zsl,g_zhxs", auditXt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.djh);
        const QString n = c.djh;
        const std::vector<Line> own = {{P2, 1, 1, 5, 5, -1, {}, {}, 5}};
        const Doc d{n, "2024-05-06 09:00", W1, {}, 5, 5};
        const QString prefix = n.left(2);
        if (prefix == "CJ") addReceipt(d, own);
        else if (prefix == "CT") addPurchaseReturn({n, d.date, W1, {}, -5, -5}, own);
        else if (prefix == "XS") addSale(d, own);
        else addSalesReturn({n, d.date, W1, {}, -5, -5}, own);
        // Saved meanwhile by "clerk" under the same number, and a stale copy of admin's.
        const QString copy = QStringLiteral("insert into %1 (gl_djh,%2,%3,a_name) values (?,0,?,?)").arg(c.header, c.status, c.date);
        execSql(copy, {n, "2024-05-06 11:00", "clerk"});
        execSql(QStringLiteral("insert into %1 (gl_djh,g_sn,%2,a_name) values (?,?,3,3,1,'clerk')").arg(c.lines, c.lineCols), {n, P3});
        execSql(copy, {n, "2024-05-06 09:00", "admin"});

        const qint64 mine = qint64(num(QStringLiteral("select min(id) from %1 where gl_djh=? and a_name='admin'").arg(c.header), {n}));
        ASSERT_EQ(c.audit(mine, n), "");
        EXPECT_EQ(text(QStringLiteral("select group_concat(a_name||':'||%1) from %2 where gl_djh=?").arg(c.status, c.header), {n}),
                  "admin:1");
        EXPECT_EQ(text(QStringLiteral("select group_concat(g_sn) from %1 where gl_djh=?").arg(c.lines), {n}), P2);
        EXPECT_EQ(text("select group_concat(g_sn) from jxc_goodslist where gl_djh=?", {n}), P2);
        const QString moved = text(QStringLiteral("select gl_djh from %1 where g_sn=? and a_name='clerk'").arg(c.lines), {P3});
        EXPECT_EQ(moved, prefix + "24050610002");
        EXPECT_EQ(text(QStringLiteral("select a_name||':'||%1 from %2 where gl_djh=?").arg(c.status, c.header), {moved}), "clerk:0");
        EXPECT_EQ(num("select count(*) from jxc_goodslist where gl_djh=?", {moved}), 0);
    }
}

// ---------------------------------------------------------------- dispatcher and bulk run

TEST_F(UnCheckTest, DispatcherAndBulkRunCountTheCancelledDocuments)
{
    std::vector<QString> numbers;
    for (int i = 0; i < 3; ++i) {
        const QString n = QStringLiteral("XS2404011000%1").arg(i + 1);
        addSale({n, "2024-04-01 09:00", W1, {}, 0, 0}, {{P2, 1, 1, 6, 6, -1, {}, {}, 5}});
        ASSERT_EQ(auditXs(n), "");
        numbers.push_back(n);
    }
    numbers.push_back("QQ24040110001");
    // The run asks once for all of them and no more.
    int ok = 0;
    for (const QString &n : numbers)
        if (unCheckDoc(n, ask, quiet) == kCancelled) ++ok;
    EXPECT_EQ(ok, 3);
    EXPECT_TRUE(ask.asked().empty());
    EXPECT_FALSE(unCheckDoc("QQ24040110001", ask, quiet).has_value());
    EXPECT_EQ(num("select count(*) from jxc_lsxsd where ls_status=1"), 0);
}

// A random run of postings and cancels, dated in any order, ends with the
// ledgers a recalculation from scratch gives.
TEST_F(UnCheckTest, RandomPostingsAndCancelsKeepTheLedgersConsistent)
{
    QRandomGenerator rng(20240630);
    const QString goods[] = {P1, P2, P3};
    const QString whs[] = {W1, W2};
    std::vector<QString> posted;
    int seq = 0;
    setParam("cs_kp", "1");
    csKc = "1";
    ask.answerAllYes(true);
    for (int step = 0; step < 60; ++step) {
        if (!posted.empty() && rng.bounded(3) == 0) {
            const int i = int(rng.bounded(int(posted.size())));
            ASSERT_EQ(unCheckDoc(posted[i], ask, quiet), kCancelled) << posted[i].toStdString();
            posted.erase(posted.begin() + i);
            continue;
        }
        const QString date = QStringLiteral("2024-04-%1 %2:00").arg(1 + rng.bounded(28), 2, 10, QChar('0')).arg(8 + rng.bounded(10));
        const QString g = goods[rng.bounded(3)], ck = whs[rng.bounded(2)];
        const double q = 1 + rng.bounded(5);
        const int kind = int(rng.bounded(6));
        const QString n = QStringList{"CJ", "CT", "XS", "XT", "BS", "DB"}[kind] + "240401" + QString::number(20000 + ++seq);
        if (kind == 4) {
            header("jxc_bsd", "bs", n);
            audit("jxc_bsd", "bs", n);
            postStock(n, "bs", date, {{g, ck, -q, -q * 50}});
        } else if (kind == 5) {
            const QString other = ck == W1 ? W2 : W1;
            header("jxc_kcdbd", "db", n, "ck_out,ck_in", {ck, other});
            execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl) values (?,?,?,?)", {n, g, q, q});
            audit("jxc_kcdbd", "db", n);
            postStock(n, "db", date, {{g, ck, -q, -q * 60}, {g, other, q, q * 60}});
        } else if (kind == 0) {
            addReceipt({n, date, ck, {}, q * 90, q * 30}, {{g, q, q, 90, q * 90}});
            ASSERT_EQ(auditCj(n), "");
        } else if (kind == 1) {
            addPurchaseReturn({n, date, ck, {}, -q * 80, -q * 80}, {{g, q, q, 80, q * 80}});
            ASSERT_EQ(auditCt(n), "");
        } else if (kind == 2) {
            addSale({n, date, ck, {}, q * 150, q * 100}, {{g, q, q, 150, q * 150, -1, {}, {}, q * 70}});
            ASSERT_EQ(auditXs(n), "");
        } else {
            addSalesReturn({n, date, ck, {}, -q * 150, -q * 150}, {{g, q, q, 150, q * 150, -1, {}, {}, q * 70}});
            ASSERT_EQ(auditXt(n), "");
        }
        posted.push_back(n);
    }
    EXPECT_GT(num("select count(*) from jxc_goodslist where gl_djh like ?", {"%24040120%"}), 20);
    EXPECT_GT(seq - int(posted.size()), 5); // some were cancelled
    const QString ledgers = book();
    recalcGoodsListAll();
    recalcYsyfk(SUP, "ghs", "");
    recalcYsyfk(CUS, "kh", "");
    recalcXjyh(CASH, "");
    recalcFpdjb(SUP, "ghs", "");
    recalcFpdjb(CUS, "kh", "");
    EXPECT_EQ(bookDiff(book(), ledgers), "");
    // Stock equals the sum of the remaining ledger rows.
    for (const QString &g : goods)
        for (const QString &ck : whs)
            EXPECT_DOUBLE_EQ(num("select kc_zsl from jxc_kcsp where g_sn=? and ck_sn=?", {g, ck}),
                             num("select sum(case when gl_flag in ('xs','xt') then -gl_sl else gl_sl end) from jxc_goodslist "
                                 "where g_sn=? and ck_sn=?",
                                 {g, ck}));
}

// Random runs over the kinds, negative stock allowed or not, dated before,
// among and after the rows that stood, in warehouses and of a product that
// held nothing: a document posted and cancelled at once gives back every
// figure that stood, product averages included, whatever the book holds;
// documents cancelled in any order, once every one is cancelled, give back
// the ledger rows, stock rows, batches, product totals and averages, to the
// last digit.
TEST_F(UnCheckTest, RandomPostingsAndCancelsInAnyOrderGiveBackWhatStood)
{
    // A product and a warehouse that hold nothing yet, with their stock rows at 0.
    const QString P4 = "10010009", W3 = "100003";
    execSql("insert into jxc_goods (g_sn,g_name,g_kc,g_pjjj,g_cgpl,g_xspl,g_zhxs,g_jj) values (?,'新品',0,0,0,0,1,0)", {P4});
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default) values (?,'三号仓库',0)", {W3});
    execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) values (?,?,0,0,0,0,0),(?,?,0,0,0,0,0)",
            {P4, W1, P4, W2});
    execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) select g_sn,?,0,0,0,0,0 from jxc_goods", {W3});
    ensureYhspKcsp({});
    // The requisition and loan lines department and loan returns count on.
    QHash<QString, qint64> lyLine, loanLine;
    for (const QString &g : {P1, P4}) {
        execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_hhsl) values ('LY24030510001',?,1000,0)", {g});
        lyLine.insert(g, db().lastInsertId());
        execSql("insert into jxc_khjhsp (gl_djh,g_sn,jh_sl,jh_hhsl,jh_xssl) values ('JH24030510001',?,1000,0,0)", {g});
        loanLine.insert(g, db().lastInsertId());
    }
    const auto figures = [] {
        return rowsText(openSelect("select id,gl_sqsl,gl_sqje,gl_pjjj,gl_kc,gl_kczje,gl_cbj,gl_zcb from jxc_goodslist order by id")) +
               "\n" +
               rowsText(openSelect("select g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb from jxc_kcsp order by g_sn,ck_sn")) +
               "\n" +
               rowsText(openSelect("select g_sn,g_kc,g_pjjj from jxc_goods order by g_sn")) +
               "\n" + rowsText(openSelect("select g_sn,ck_sn,t_ph,t_sl from jxc_tkc where t_sl<>0 order by g_sn,ck_sn,t_ph"));
    };
    const QString stood = figures();
    const QString goods[] = {P1, P4};
    // In between, as at the end: once a document is cancelled, a product's
    // average is the one the latest posting that set it left in a book
    // without the cancelled documents: the stock of every warehouse as it
    // stood right after that posting (the rows written since taken out and
    // the warehouse walked again), averaged as a posting averages it. Rows
    // that set it: receipts and returns, production, a split's parts received
    // and a bundle's parts taken.
    const qint64 fixtureLast = qint64(num("select ifnull(max(id),0) from jxc_goodslist"));
    const QString setsAverage =
        "(gl_flag in ('cj','ct','sc','st') or (gl_flag='cf' and gl_sl>0) or (gl_flag='kb' and gl_sl<0))";
    const auto averagesAsLeft = [&] {
        QString out;
        for (const QString &g : goods) {
            const qint64 last = qint64(num("select ifnull(max(id),0) from jxc_goodslist where g_sn=? and " + setsAverage, {g}));
            if (last <= fixtureLast) continue;
            // Bundles take parts at the average of their day and bring no
            // price in: with no other posting that set the average left, the
            // average is what stood before the chain
            // (ABundlesPartTakenSinceLeavesTheAverageThatStoodBefore).
            if (num("select count(*) from jxc_goodslist where g_sn=? and " + setsAverage + " and not (gl_flag='kb' and gl_sl<0)",
                    {g}) == 0)
                continue;
            const QString held = text("select g_pjjj from jxc_goods where g_sn=?", {g});
            QString then;
            {
                Transaction asThen(db()); // rolled back
                const ResultSet later =
                    openSelect("select ck_sn,min(gl_kdrq) from jxc_goodslist where g_sn=? and id>? group by ck_sn", {g, last});
                execSql("delete from jxc_goodslist where g_sn=? and id>?", {g, last});
                for (int i = 0; i < later.rowCount(); ++i) {
                    WalkState end;
                    recalcGoodsListPair(g, later.text(i, 0), later.text(i, 1), {}, &end);
                    execSql("update jxc_kcsp set kc_zsl=? where g_sn=? and ck_sn=?", {end.Q, g, later.text(i, 0)});
                }
                Params p = averageSqlPlaces();
                p << g;
                then = text("select " + averageSql("kc_zsl", "kc_cbj") + " from jxc_kcsp where g_sn=?", p);
                if (then == "-1") then.clear(); // no stock: the posting's price
            }
            if (!then.isEmpty() && then != held) out += g + ": " + held + " where the stock then gives " + then + "\n";
        }
        return out;
    };
    const QString whs[] = {W3, W1, W2}; // the empty one the most often
    ask.answerAllYes(true);
    int seq = 0;
    // A document of a random kind, posted; its number, "" when refused.
    const auto postOne = [&](QRandomGenerator &rng) {
        const QString date = QStringLiteral("2024-%1-%2 %3:00")
                                 .arg(2 + rng.bounded(3), 2, 10, QChar('0'))
                                 .arg(1 + rng.bounded(28), 2, 10, QChar('0'))
                                 .arg(8 + rng.bounded(10));
        const int w = std::max(0, int(rng.bounded(4)) - 1);
        const QString g = goods[rng.bounded(2)], ck = whs[w], other = whs[(w + 1 + int(rng.bounded(2))) % 3];
        const QString g2 = goods[rng.bounded(2)];
        const double q = 1 + rng.bounded(5);
        static const char *const kinds[] = {"CJ", "CT", "XS", "XT", "BS", "BY", "DB", "SC", "ST",
                                            "CF", "KB", "LY", "JH", "LT", "HH", "PD"};
        const QString kind = QString::fromLatin1(kinds[rng.bounded(16)]);
        const QString n = kind + "240401" + QString::number(30000 + ++seq);
        QString refused;
        if (kind == "CJ") {
            addReceipt({n, date, ck, {}, q * 90, q * 30}, {{g, q, q, 90 + seq % 7, q * (90 + seq % 7)}});
            refused = auditCj(n);
        } else if (kind == "CT") {
            addPurchaseReturn({n, date, ck, {}, -q * 80, -q * 80}, {{g, q, q, 80, q * 80}});
            refused = auditCt(n);
        } else if (kind == "XS") {
            addSale({n, date, ck, {}, q * 150, q * 100}, {{g, q, q, 150, q * 150, -1, {}, {}, q * costPrice(g, ck, date)}});
            refused = auditXs(n);
        } else if (kind == "XT") {
            addSalesReturn({n, date, ck, {}, -q * 150, -q * 150}, {{g, q, q, 150, q * 150, -1, {}, {}, q * 70}});
            refused = auditXt(n);
        } else if (kind == "DB") {
            header("jxc_kcdbd", "db", n, "ck_out,ck_in", {ck, other});
            execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl) values (?,?,?,?)", {n, g, q, q});
            audit("jxc_kcdbd", "db", n);
            postStock(n, "db", date, {{g, ck, -q, -q * 60}, {g, other, q, q * 60}});
        } else if (kind == "LT") {
            header("jxc_bmlyd", "ly", n, "ck_sn,ly_rq", {ck, date});
            execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,id2) values (?,?,?,?)", {n, g, q, lyLine[g]});
            audit("jxc_bmlyd", "ly", n);
            postStock(n, "lt", date, {{g, ck, -q, -q * 55, {}, lyLine[g]}});
        } else if (kind == "HH") {
            header("jxc_khjh", "jh", n);
            execSql("insert into jxc_khjhsp (gl_djh,g_sn,jh_sl) values (?,?,?)", {n, g, q});
            audit("jxc_khjh", "jh", n);
            postStock(n, "hh", date, {{g, ck, q, q * 65, {}, loanLine[g], "hh"}});
        } else if (kind == "PD") {
            // A count finds some more or some less than the book holds.
            const double d = rng.bounded(2) ? q : -q;
            header("jxc_kcpd", "pd", n, "pd_rq,ck_sn", {date.left(10), ck});
            execSql("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,id2) values (?,?,?,?)", {n, g, d, seq});
            audit("jxc_kcpd", "pd", n);
            postStock(n, "pd", date, {{g, ck, d, d * 75, {}, seq}});
        } else {
            const struct {
                const char *kind, *table, *prefix, *flag, *cols;
            } stockKinds[] = {
                {"BS", "jxc_bsd", "bs", "bs", ""},         {"BY", "jxc_byd", "by", "by", "ck_sn"},
                {"SC", "jxc_scrkd", "sc", "sc", "ck_sn,sc_rq"}, {"ST", "jxc_scrkd", "sc", "st", "ck_sn,sc_rq"},
                {"CF", "jxc_cfd", "cf", "cf", ""},         {"KB", "jxc_kbd", "kb", "kb", ""},
                {"LY", "jxc_bmlyd", "ly", "ly", ""},       {"JH", "jxc_khjh", "jh", "jh", ""},
            };
            for (const auto &k : stockKinds) {
                if (kind != QLatin1String(k.kind)) continue;
                const QString cols = QString::fromLatin1(k.cols);
                header(k.table, k.prefix, n, cols, cols.isEmpty() ? Params{} : cols.contains(',') ? Params{ck, date} : Params{ck});
                audit(k.table, k.prefix, n);
                const QString f = QString::fromLatin1(k.flag);
                const double price = 40 + seq % 11;
                std::vector<Mv> mv;
                if (f == "bs" || f == "st") mv = {{g, ck, -q, -q * price}};
                else if (f == "cf") mv = {{g, ck, -1, -price}, {g2, ck, q, price}};
                else if (f == "kb") {
                    // The parts leave at the cost of the day, as the form costs them.
                    const double cost = q * costPrice(g2, ck, date);
                    mv = {{g, ck, 1, cost}, {g2, ck, -q, -cost}};
                }
                else mv = {{g, ck, q, q * price}};
                postStock(n, f, date, mv);
            }
        }
        return refused.isEmpty() ? n : QString();
    };
    for (int seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        QRandomGenerator rng{quint32(seed)};
        csKc = seed % 2 ? "1" : "0";
        std::vector<QString> posted;
        QString refusal;
        // A cancel the stock refuses (negative stock off) is tried again later.
        const auto cancelOne = [&](size_t i) {
            try {
                EXPECT_EQ(unCheckDoc(posted[i], ask, quiet), kCancelled) << posted[i].toStdString();
            } catch (const Refusal &r) {
                refusal = posted[i] + ": " + r.text();
                return false;
            }
            EXPECT_EQ(averagesAsLeft(), "") << "after cancelling " << posted[i].toStdString();
            posted.erase(posted.begin() + qsizetype(i));
            return true;
        };
        for (int step = 0; step < 24; ++step) {
            const quint32 what = rng.bounded(3);
            if (what == 0 && !posted.empty()) {
                cancelOne(rng.bounded(quint32(posted.size())));
                continue;
            }
            const QString before = figures();
            const QString n = postOne(rng);
            if (n.isEmpty()) continue;
            posted.push_back(n);
            if (what == 1 && cancelOne(posted.size() - 1))
                EXPECT_EQ(bookDiff(figures(), before), "") << "posted and cancelled: " << n.toStdString();
        }
        // The rest, in any order, until every one is cancelled (the stock
        // documents here are posted without their check: negative stock is
        // let through for these).
        csKc = "1";
        for (int tries = 0; !posted.empty() && tries < 200; ++tries) cancelOne(rng.bounded(quint32(posted.size())));
        ASSERT_TRUE(posted.empty()) << refusal.toStdString();
        EXPECT_EQ(bookDiff(figures(), stood), "");
    }
}

} // namespace

namespace {

// A warehouse sells what it never held; a receipt elsewhere moves the
// product's average; a document dated before the sale, posted into that
// warehouse and cancelled, leaves the sale's figures as they stood.
TEST_F(UnCheckTest, ADocumentBeforeAWarehousesFirstRowGivesBackItsNegativeStock)
{
    const QString W3 = "100003";
    execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default) values (?,'三号仓库',0)", {W3});
    execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) values (?,?,0,0,0,0,0)", {P1, W3});
    csKc = "1";
    ask.answerAllYes(true);
    addSale({"XS24041010001", "2024-04-10 09:00", W3, {}, 300, 300}, {{P1, 2, 2, 150, 300, -1, {}, {}, 0}});
    ASSERT_EQ(auditXs("XS24041010001"), "");
    addReceipt({"CJ24041110001", "2024-04-11 09:00", W2, {}, 1200, 1200}, {{P1, 10, 10, 120, 1200}});
    ASSERT_EQ(auditCj("CJ24041110001"), "");
    const QString stood = PostingTest::ledger(P1, W3).join(',') + "|" +
                          text("select kc_cbj||'/'||kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W3});
    header("jxc_byd", "by", "BY24040110001", "ck_sn", {W3});
    audit("jxc_byd", "by", "BY24040110001");
    postStock("BY24040110001", "by", "2024-04-01 09:00", {{P1, W3, 1, 130}});
    ASSERT_EQ(unCheckBy("BY24040110001", ask, quiet), kCancelled);
    EXPECT_EQ(PostingTest::ledger(P1, W3).join(',') + "|" +
                  text("select kc_cbj||'/'||kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {P1, W3}),
              stood);
}

} // namespace

namespace {

// A document of an averaging scenario. Sales, damage, transfers and the
// parts a split or bundle takes leave at the cost their day gives, as the
// forms cost them; receipts, returns, overflow and production at their price.
struct Step {
    const char *kind; // CJ CT XS XT BS BY DB SC ST CF KB, QC for opening stock
    QString g, ck;
    double q, price = 0;
    QString other = {}; // DB: the receiving warehouse; CF and KB: the product made or split
    QString date = {};  // "" for the step's own day in May
    double cost = -1;   // the out-flows' cost of a unit as written; below 0 the cost of their day
};

class AverageReplayTest : public UnCheckTest {
protected:
    const QString P4 = "10010009", W3 = "100003";
    void SetUp() override
    {
        UnCheckTest::SetUp();
        execSql("insert into jxc_goods (g_sn,g_name,g_kc,g_pjjj,g_cgpl,g_xspl,g_zhxs,g_jj) values (?,'新品',0,0,0,0,1,0)", {P4});
        execSql("insert into jxc_ckxx (ck_sn,ck_name,ck_default) values (?,'三号仓库',0)", {W3});
        // Every product has its stock row in every warehouse (postStock writes none).
        execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) select g.g_sn,c.ck_sn,0,0,0,0,0 "
                "from jxc_goods g,jxc_ckxx c where not exists (select 1 from jxc_kcsp k where k.g_sn=g.g_sn and k.ck_sn=c.ck_sn)");
        ensureYhspKcsp({});
        csKc = "1";
        ask.answerAllYes(true);
    }

    // The number of step i as posted (opening stock has none).
    static QString numberOf(const Step &s, int i)
    {
        return QString::fromLatin1(s.kind) + "2405" + QString::number(100000 + i);
    }
    static QString dateOf(const Step &s, int i)
    {
        return s.date.isEmpty() ? QStringLiteral("2024-05-%1 09:00").arg(1 + i, 2, 10, QChar('0')) : s.date;
    }

    // The cost of a unit of product g a step's out-flow is written at.
    static double costOf(const Step &s, const QString &g, const QString &date)
    {
        return s.cost >= 0 ? s.cost : costPrice(g, s.ck, date);
    }

    // Posts step i; its refusal, "" when posted.
    QString tryPost(const Step &s, int i)
    {
        const QString n = numberOf(s, i), date = dateOf(s, i), kind = QString::fromLatin1(s.kind);
        const double q = s.q, cost = costOf(s, s.g, date);
        QString refused;
        if (kind == "QC") {
            refused = openingstock::addBatch(s.g, s.ck, {{}, {}, {}, {}, q, s.price});
        } else if (kind == "CJ") {
            addReceipt({n, date, s.ck, {}, q * s.price, q * s.price}, {{s.g, q, q, s.price, q * s.price}});
            refused = auditCj(n);
        } else if (kind == "CT") {
            addPurchaseReturn({n, date, s.ck, {}, -q * s.price, -q * s.price}, {{s.g, q, q, s.price, q * s.price}});
            refused = auditCt(n);
        } else if (kind == "XS") {
            addSale({n, date, s.ck, {}, q * 150, q * 150}, {{s.g, q, q, 150, q * 150, -1, {}, {}, q * cost}});
            refused = auditXs(n);
        } else if (kind == "XT") {
            addSalesReturn({n, date, s.ck, {}, -q * 150, -q * 150}, {{s.g, q, q, 150, q * 150, -1, {}, {}, q * cost}});
            refused = auditXt(n);
        } else if (kind == "DB") {
            header("jxc_kcdbd", "db", n, "ck_out,ck_in", {s.ck, s.other});
            execSql("insert into jxc_dbsp (gl_djh,g_sn,db_sl,db_zsl) values (?,?,?,?)", {n, s.g, q, q});
            audit("jxc_kcdbd", "db", n);
            postStock(n, "db", date, {{s.g, s.ck, -q, -q * cost}, {s.g, s.other, q, q * cost}});
        } else if (kind == "BS") {
            header("jxc_bsd", "bs", n);
            audit("jxc_bsd", "bs", n);
            postStock(n, "bs", date, {{s.g, s.ck, -q, -q * cost}});
        } else if (kind == "BY") {
            header("jxc_byd", "by", n, "ck_sn", {s.ck});
            audit("jxc_byd", "by", n);
            postStock(n, "by", date, {{s.g, s.ck, q, q * s.price}});
        } else if (kind == "SC") {
            header("jxc_scrkd", "sc", n, "ck_sn,sc_rq", {s.ck, date});
            audit("jxc_scrkd", "sc", n);
            postStock(n, "sc", date, {{s.g, s.ck, q, q * s.price}});
        } else if (kind == "ST") {
            header("jxc_scrkd", "sc", n, "ck_sn,sc_rq", {s.ck, date});
            audit("jxc_scrkd", "sc", n);
            postStock(n, "st", date, {{s.g, s.ck, -q, -q * s.price}});
        } else if (kind == "CF") {
            // One of `other` split into q of the product, which receive its cost.
            const double from = costOf(s, s.other, date);
            header("jxc_cfd", "cf", n);
            audit("jxc_cfd", "cf", n);
            postStock(n, "cf", date, {{s.other, s.ck, -1, -from}, {s.g, s.ck, q, from}});
        } else if (kind == "KB") {
            // q of the product taken into one of `other`, at the product's cost.
            header("jxc_kbd", "kb", n);
            audit("jxc_kbd", "kb", n);
            postStock(n, "kb", date, {{s.other, s.ck, 1, q * cost}, {s.g, s.ck, -q, -q * cost}});
        }
        return refused;
    }
    void post(const Step &s, int i) { ASSERT_EQ(tryPostChecked(s, i), "") << numberOf(s, i).toStdString(); }

    // The postings checked by tryPostChecked that set an average beside a
    // warehouse short of the product while another held it, where none held
    // any, and where none was short.
    int m_shortBesideHeld = 0, m_noneHeld = 0, m_noneShort = 0;

    // tryPost, and the averages it leaves: a posting that sets the average
    // of the step's product (receipts, returns, production, opening stock, a
    // split's part received, a bundle's part taken; never the product split
    // or made) leaves the cost of the stock held, between the costs of the
    // warehouses that hold it, and where none is short the plain
    // quantity-weighted average, as ever; where none holds any, the
    // posting's price. Every other average stands.
    QString tryPostChecked(const Step &s, int i)
    {
        const QString kind = QString::fromLatin1(s.kind), date = dateOf(s, i);
        static const QSet<QString> setting{"CJ", "CT", "SC", "ST", "QC", "CF", "KB"};
        const bool sets = setting.contains(kind);
        const double price = kind == "QC" ? roundN(s.price, csXsws)
                             : kind == "CF" ? std::abs(costOf(s, s.other, date) / s.q)
                             : kind == "KB" ? costOf(s, s.g, date)
                                            : s.price;
        const QString was = averagesBut(sets ? s.g : QString());
        const QString refused = tryPost(s, i);
        if (!refused.isEmpty()) return refused;
        const std::string step = numberOf(s, i).toStdString();
        EXPECT_EQ(averagesBut(sets ? s.g : QString()), was) << step << " moved an average it does not set";
        if (!sets) return refused;
        const ResultSet stock = openSelect("select kc_zsl,kc_cbj from jxc_kcsp where g_sn=?", {s.g});
        const double avg = num("select g_pjjj from jxc_goods where g_sn=?", {s.g});
        double lo = 0, hi = 0;
        bool held = false, shortOne = false;
        for (int r = 0; r < stock.rowCount(); ++r) {
            const double q = stock.num(r, 0), c = stock.num(r, 1);
            if (roundN(q, cbjsNum) < 0) shortOne = true;
            if (roundN(q, cbjsNum) <= 0) continue;
            lo = held ? std::min(lo, c) : c;
            hi = held ? std::max(hi, c) : c;
            held = true;
        }
        if (!held) {
            ++m_noneHeld;
            EXPECT_NEAR(avg, price, 1e-6) << step << ": no stock held";
        } else {
            // The average rounds at the price places.
            EXPECT_TRUE(avg >= lo - 0.0051 && avg <= hi + 0.0051)
                << step << ": " << avg << " beside the costs held " << lo << " to " << hi;
            if (shortOne) ++m_shortBesideHeld;
        }
        if (!shortOne) {
            ++m_noneShort;
            const ResultSet plain = openSelect("select abs(round(sum(kc_cbj*kc_zsl)*1.0/sum(kc_zsl)+0.000000001,?)) from jxc_kcsp "
                                               "where g_sn=? having round(sum(kc_zsl),?)<>0",
                                               {csXsws, s.g, cbjsNum});
            EXPECT_EQ(avg, plain.isEmpty() ? price : plain.num(0, 0)) << step << ": without shortages";
        }
        return refused;
    }

    QString averages() { return averagesBut({}); }
    // The averages of every product but g.
    QString averagesBut(const QString &g)
    {
        return rowsText(openSelect("select g_sn,g_pjjj from jxc_goods where g_sn<>'00000000' and g_sn<>? order by g_sn", {g}));
    }

    // The averages of a book the steps were posted into without those of `left`.
    QString postedWithout(const std::vector<Step> &steps, const QSet<int> &left)
    {
        Transaction asThen(db()); // rolled back
        const QString kc = csKc;
        csKc = "1"; // what was posted posts again, whatever stock it finds
        const auto back = qScopeGuard([&] { csKc = kc; });
        for (int i = 0; i < int(steps.size()); ++i)
            if (!left.contains(i)) post(steps[i], i);
        return averages();
    }

    // Takes step i back: a cancel, or the deletion of opening stock. False
    // when refused (stock short, or opening stock in use).
    bool tryTakeBack(const std::vector<Step> &steps, int i)
    {
        const Step &s = steps[size_t(i)];
        if (QLatin1String(s.kind) == QLatin1String("QC")) {
            const QVector<qint64> ids{qint64(num("select id from jxc_tkc where g_sn=? and ck_sn=?", {s.g, s.ck}))};
            return openingstock::deleteBatches(s.ck, ids).count == 1;
        }
        try {
            return unCheckDoc(numberOf(s, i), ask, quiet) == kCancelled;
        } catch (const Refusal &) {
            return false;
        }
    }
    void takeBack(const std::vector<Step> &steps, int i) { ASSERT_TRUE(tryTakeBack(steps, i)) << "step " << i; }

    // Posts the steps, then takes back those of `order` one by one: after
    // each, the averages are those of a book posted without them.
    void expectAveragesOfABookWithout(const std::vector<Step> &steps, const std::vector<int> &order)
    {
        std::vector<QString> expected;
        QSet<int> left;
        for (int i : order) {
            left.insert(i);
            expected.push_back(postedWithout(steps, left));
        }
        for (int i = 0; i < int(steps.size()); ++i) post(steps[i], i);
        for (size_t k = 0; k < order.size(); ++k) {
            takeBack(steps, order[k]);
            EXPECT_EQ(averages(), expected[k]) << "after taking back step " << order[k];
        }
    }

    // A book of steps, those of `order` taken back, and P4's average it ends with.
    struct Case {
        const char *name;
        std::vector<Step> steps;
        std::vector<int> order;
        double average;
    };
    // Each case in a book of its own (rolled back): expectAveragesOfABookWithout,
    // and P4's average at the end.
    void expectCases(const std::vector<Case> &cases)
    {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            Transaction scenario(db()); // rolled back
            expectAveragesOfABookWithout(c.steps, c.order);
            EXPECT_EQ(num("select g_pjjj from jxc_goods where g_sn=?", {P4}), c.average);
        }
    }
};

// Quantities that add up to a float's dust average nothing: the routine
// every posting averages with takes the posting's price where the
// warehouses hold a float's dust (0.1 - 0.3 + 0.2), not 1e17. A warehouse
// short of the product holds nothing to cost and adds nothing, also to a
// cancel (-1.9 beside 0.9 @ 10 and 1 @ 12: 11.05; 2.8 @ 67.28 beside
// -5.3 @ 98.5: 67.28; 20 @ 15 beside -5 @ 10: 15); where every one is
// short, the posting's price.
TEST_F(AverageReplayTest, QuantitiesAddingUpToNothingWithinTheirPlacesAverageNothing)
{
    expectAveragesOfABookWithout({{"XS", P4, W3, 1.9},
                                  {"CJ", P4, W1, 5, 8},
                                  {"CJ", P4, W1, 0.9, 10},
                                  {"CJ", P4, W2, 1, 12}},
                                 {1});
    EXPECT_EQ(num("select g_pjjj from jxc_goods where g_sn=?", {P4}), 11.05);

    const struct {
        double q[3], cost[3];
        double average; // at a row price of 7
    } cases[] = {
        {{0.1, 0.2, -0.3}, {10, 20, 30}, 16.67},
        {{0.1 - 0.3 + 0.2, 0, -1}, {10, 0, 20}, 7},
        {{2.8, 0, -5.3}, {67.28, 0, 98.5}, 67.28},
        {{20, -5, 0}, {15, 10, 0}, 15},
        {{5, -6, 0}, {7, 0, 0}, 7},
        {{-1, -2, 0}, {10, 40, 0}, 7},
        {{1, 3, 0}, {10, 30, 0}, 25},
    };
    const QString P5 = "10010010";
    execSql("insert into jxc_goods (g_sn,g_name,g_kc,g_pjjj) values (?,'零',0,0)", {P5});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.average);
        execSql("delete from jxc_kcsp where g_sn=?", {P5});
        const QString whs[] = {W1, W2, W3};
        for (int w = 0; w < 3; ++w)
            execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj) values (?,?,?,?,?)", {P5, whs[w], c.q[w], c.q[w], c.cost[w]});
        setAverage(P5, 7, "g_kc=g_kc", {});
        EXPECT_EQ(num("select g_pjjj from jxc_goods where g_sn=?", {P5}), c.average);
    }
}

// The average is the cost of the stock held: a warehouse sold short adds
// nothing, whether a posting sets the average or a cancel works it out, and
// a sale from a warehouse without history is costed at it.
TEST_F(AverageReplayTest, AWarehouseShortOfTheProductAddsNothingToItsAverage)
{
    const std::vector<Case> cases = {
        {"a receipt beside a warehouse sold short", {{"XS", P4, W2, 6}, {"CJ", P4, W1, 5, 7}}, {}, 7},
        {"receipts beside a shortage costed 10",
         {{"CJ", P4, W2, 5, 10}, {"XS", P4, W2, 10}, {"CJ", P4, W1, 10, 10}, {"CJ", P4, W1, 10, 20}},
         {},
         15},
        {"a return where every warehouse is short", {{"XS", P4, W2, 3}, {"CT", P4, W1, 2, 9}}, {}, 9},
        {"a receipt elsewhere cancelled", {{"XS", P4, W2, 6}, {"CJ", P4, W1, 5, 7}, {"CJ", P4, W3, 5, 9}}, {2}, 7},
        {"a receipt before the shortage cancelled",
         {{"CJ", P4, W3, 4, 30}, {"CJ", P4, W1, 5, 7}, {"XS", P4, W3, 8}, {"CJ", P4, W1, 5, 9}},
         {0},
         8},
    };
    expectCases(cases);

    post({"XS", P4, W2, 6}, 0);
    post({"CJ", P4, W1, 5, 7}, 1);
    execSql("delete from jxc_kcsp where g_sn=? and ck_sn=?", {P4, W3}); // no history, no stock row
    post({"XS", P4, W3, 1}, 2);
    EXPECT_EQ(num("select gl_zcb from jxc_goodslist where gl_djh=?", {numberOf({"XS"}, 2)}), 7);
}

// Opening stock sets the average as a receipt does: a cancel before or
// after it, and its own deletion, leave what a book without the document
// (or without the opening stock) holds.
TEST_F(AverageReplayTest, OpeningStockCountsAsAPostingThatSetsTheAverage)
{
    const std::vector<Case> cases = {
        {"a sale cancelled before opening stock elsewhere", {{"CJ", P4, W1, 10, 10}, {"XS", P4, W1, 5}, {"QC", P4, W2, 10, 20}}, {1}, 15},
        {"a receipt cancelled before opening stock elsewhere", {{"CJ", P4, W1, 10, 10}, {"QC", P4, W2, 10, 20}}, {0}, 20},
        {"opening stock deleted after a receipt elsewhere was sold out",
         {{"QC", P4, W1, 10, 20}, {"CJ", P4, W2, 10, 10}, {"XS", P4, W2, 10}},
         {0},
         10},
        {"the receipt cancelled too", {{"QC", P4, W1, 10, 20}, {"CJ", P4, W2, 10, 10}}, {0, 1}, 0},
    };
    expectCases(cases);
}

// Opening stock changed after a receipt elsewhere was sold out: the average
// is what the receipt left beside the opening stock as it now stands (10 @ 30
// and 10 @ 10: 20), not the stock rows of now (30).
TEST_F(AverageReplayTest, ChangedOpeningStockAveragesAsTheLatestPostingLeftIt)
{
    post({"QC", P4, W1, 10, 20}, 0);
    post({"CJ", P4, W2, 10, 10}, 1);
    post({"XS", P4, W2, 10}, 2);
    ASSERT_EQ(num("select g_pjjj from jxc_goods where g_sn=?", {P4}), 15);
    const qint64 batch = qint64(num("select id from jxc_tkc where g_sn=? and ck_sn=?", {P4, W1}));
    ASSERT_EQ(openingstock::changeBatch(P4, W1, batch, {{}, {}, {}, {}, 10, 30}), "");
    EXPECT_EQ(num("select g_pjjj from jxc_goods where g_sn=?", {P4}), 20);
    // The receipt's cancel then leaves the opening stock's.
    ASSERT_EQ(unCheckDoc(numberOf({"CJ", P4, W2, 10, 10}, 1), ask, quiet), kCancelled);
    EXPECT_EQ(num("select g_pjjj from jxc_goods where g_sn=?", {P4}), 30);
}

// The last posting that set the average cancelled while a bundle took a
// part since: the bundle took it at the average of its day, which in a book
// without the posting is what stood before it; so is every cancel after.
TEST_F(AverageReplayTest, ABundlesPartTakenSinceLeavesTheAverageThatStoodBefore)
{
    expectAveragesOfABookWithout({{"SC", P4, W1, 2, 27.56},
                                  {"KB", P4, W1, 1, 0, P1},
                                  {"XS", P4, W1, 1},
                                  {"BS", P4, W1, 0.5}},
                                 {0, 2, 3});
    EXPECT_EQ(num("select g_pjjj from jxc_goods where g_sn=?", {P4}), 0);
}

// The last posting that brought a price in cancelled while a later row of
// the chain set no average (a bundle's part made, a split's part given up):
// a book without the posting never averaged the product, and the average
// is what stood before the chain, whichever kind carries it.
TEST_F(AverageReplayTest, WithNoPriceBroughtInLeftTheChainGivesBackWhatStood)
{
    const std::vector<Case> cases = {
        {"a production receipt under a bundle that made the product, sold since",
         {{"CJ", P2, W1, 10, 5}, {"SC", P4, W1, 2, 27.56}, {"KB", P2, W1, 1, 0, P4}, {"XS", P4, W1, 1}},
         {1},
         0},
        {"a receipt under a bundle that made the product",
         {{"CJ", P4, W1, 2, 10}, {"KB", P2, W1, 1, 0, P4, {}, 26.85}},
         {0},
         0},
        {"a receipt after an overflow, under a split of the product",
         {{"BY", P4, W1, 5, 12}, {"CJ", P4, W1, 3, 20}, {"CF", P2, W1, 2, 0, P4, {}, 15}},
         {1},
         0},
        {"a receipt cancelled, the bundle before it still there",
         {{"KB", P2, W1, 1, 0, P4, {}, 26.85}, {"CJ", P4, W1, 2, 10}, {"XS", P4, W1, 1}},
         {1},
         0},
    };
    expectCases(cases);
}

// A bundle's part taken at a price other than its warehouse's average, or
// from a warehouse that held nothing, brings that price in as a receipt
// does: a cancel averages it with the stock beside it (1.5 @ 72.31 held
// beside -2.7 @ 38.11 short: 72.31), and with nothing beside it the price
// stands.
TEST_F(AverageReplayTest, ABundlesPartTakenAtAPriceOfItsOwnBringsItIn)
{
    const std::vector<Case> cases = {
        {"a transfer before it cancelled",
         {{"DB", P4, W1, 3.1, 0, W2, "2024-05-18 14:00", 40.52},
          {"XT", P4, W2, 1.5, 0, {}, "2024-05-07 17:00", 72.31},
          {"KB", P4, W3, 2.7, 0, P1, "2024-05-23 10:00", 38.11}},
         {0},
         72.31},
        {"from an empty warehouse, a production receipt and the bundle after it cancelled",
         {{"SC", P4, W3, 0.4, 97.4, {}, "2024-05-25 14:00"},
          {"KB", P4, W3, 1.9, 0, P1, "2024-05-22 09:00", 82.22},
          {"KB", P4, W3, 3.4, 0, P1, "2024-05-27 13:00", 46.21}},
         {0, 2},
         82.22},
        {"a part taken at its warehouse's average after one taken at a price of its own",
         {{"DB", P4, W2, 1, 0, W3, "2024-05-01 09:00", 10},
          {"KB", P4, W1, 1, 0, P1, "2024-05-02 09:00", 50},
          {"KB", P4, W1, 1, 0, P1, "2024-05-03 09:00", 50}},
         {0},
         50},
    };
    expectCases(cases);
}

// Random books of receipts, purchase returns, sales, sales returns, damage,
// overflow, transfers, production receipts and returns, splits and bundles
// (each product split and made as well as received and taken) and opening
// stock, in three warehouses, of fractional quantities, with negative stock
// refused, let through or asked about and declined, so that one warehouse
// is often short while others hold stock. Every posting, in the book and in
// the books posted again, leaves the averages tryPostChecked asks for.
// After every cancel (or deletion of opening stock) and change of opening
// stock the averages are those of a book the same documents, less the ones
// taken back and with the opening stock as it now stands, were posted
// into; a recalculation moves none. The out-flows are written at costs of
// their own, as documents keep them (so a warehouse's cost may pass every
// price posted): a bundle's parts taken at a price other than their
// warehouse's average bring that price in (parts taken at the average of
// their day have a test of their own above).
TEST_F(AverageReplayTest, RandomBooksAverageAsABookPostedWithoutTheDocumentsTakenBack)
{
    const QString goods[] = {P4, P2, P3};
    const QString whs[] = {W1, W2, W3};
    const char *const kinds[] = {"CJ", "CJ", "CT", "XS", "XS", "XT", "BS", "BY", "DB", "SC", "ST", "QC", "CF", "KB"};
    int compared = 0, changed = 0, recalculated = 0;
    for (int seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        QRandomGenerator rng{quint32(seed)};
        std::vector<Step> steps;
        // After each take-back or change: the steps as they then stood, those
        // left out, the averages and what was done.
        struct After {
            std::vector<Step> steps;
            QSet<int> left;
            QString averages, done;
        };
        std::vector<After> after;
        {
            Transaction book(db()); // rolled back: the books posted again start from the fixture
            const int setting = seed % 4;
            csKc = setting == 0 ? "0" : "1";
            ask.answerAllYes(setting != 2);
            std::vector<int> posted;
            QSet<int> left;
            for (int i = 0; i < 16; ++i) {
                const int w = int(rng.bounded(3)), g = int(rng.bounded(3));
                Step s{kinds[rng.bounded(14)], goods[g], whs[w], double(1 + rng.bounded(40)) / 10,
                       double(500 + rng.bounded(9500)) / 100};
                s.date = QStringLiteral("2024-05-%1 %2:00").arg(1 + rng.bounded(28), 2, 10, QChar('0')).arg(8 + rng.bounded(10));
                s.cost = double(500 + rng.bounded(9500)) / 100;
                const QLatin1String kind(s.kind);
                if (kind == QLatin1String("DB")) s.other = whs[(w + 1 + int(rng.bounded(2))) % 3];
                if (kind == QLatin1String("CF") || kind == QLatin1String("KB")) s.other = goods[(g + 1 + int(rng.bounded(2))) % 3];
                steps.push_back(s);
                Transaction one(db());
                // One batch of opening stock a pair: a batch deleted beside
                // another leaves the rest at their cost together.
                const bool secondBatch = kind == QLatin1String("QC") &&
                                         num("select count(*) from jxc_tkc where g_sn=? and ck_sn=?", {s.g, s.ck}) > 0;
                if (secondBatch || !tryPostChecked(s, i).isEmpty()) {
                    left.insert(i); // refused: in no book
                    continue;
                }
                one.commit();
                posted.push_back(i);
            }
            ask.answerAllYes(true);
            for (int tries = 0; tries < 12 && !posted.empty(); ++tries) {
                const int what = int(rng.bounded(5));
                std::vector<size_t> opening;
                for (size_t k = 0; k < posted.size(); ++k)
                    if (QLatin1String(steps[size_t(posted[k])].kind) == QLatin1String("QC")) opening.push_back(k);
                const size_t k = what == 1 && !opening.empty() ? opening[rng.bounded(quint32(opening.size()))]
                                                               : rng.bounded(quint32(posted.size()));
                const int i = posted[k];
                Step &s = steps[size_t(i)];
                if (what == 0) {
                    // The recalculation walks every pair again and sets no average.
                    const QString was = averages();
                    ASSERT_TRUE(recalcStock("-1", "2024-01-01").completed());
                    EXPECT_EQ(averages(), was) << "recalculation";
                    ++recalculated;
                    continue;
                }
                if (what == 1 && QLatin1String(s.kind) == QLatin1String("QC")) {
                    // Opening stock nothing was posted beside is changed.
                    const double q = double(1 + rng.bounded(40)) / 10, price = double(500 + rng.bounded(9500)) / 100;
                    const qint64 batch = qint64(num("select id from jxc_tkc where g_sn=? and ck_sn=?", {s.g, s.ck}));
                    if (!openingstock::changeBatch(s.g, s.ck, batch, {{}, {}, {}, {}, q, price}).isEmpty()) continue;
                    s.q = q;
                    s.price = price;
                    after.push_back({steps, left, averages(), "changing step " + QString::number(i)});
                    ++changed;
                    continue;
                }
                if (!tryTakeBack(steps, i)) continue;
                posted.erase(posted.begin() + qsizetype(k));
                left.insert(i);
                after.push_back({steps, left, averages(), "taking back step " + QString::number(i)});
            }
        }
        for (const After &a : after) {
            QStringList out;
            for (int i : a.left) out << QString::number(i) + QString::fromLatin1(a.steps[size_t(i)].kind);
            EXPECT_EQ(a.averages, postedWithout(a.steps, a.left))
                << "after " << a.done.toStdString() << ", left out: " << out.join(',').toStdString();
            ++compared;
        }
    }
    EXPECT_GT(compared, 150);
    EXPECT_GT(changed, 3);
    EXPECT_GT(recalculated, 20);
    EXPECT_GT(m_shortBesideHeld, 50);
    EXPECT_GT(m_noneHeld, 10);
    EXPECT_GT(m_noneShort, 50);
}

} // namespace
