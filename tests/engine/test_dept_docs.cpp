// Audits of department requisitions and returns: their ledger rows in base
// units, stock, batches, the expense and income rows, the returned counters
// of the requisition lines, refusals that change nothing, and the cancels
// that give the book back.
#include "tests/support/posting_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "base/sql_conn.h"
#include "books/data_module.h"
#include "books/login_state.h"
#include "engine/post_docs.h"
#include "engine/post_stock_docs.h"
#include "engine/un_check.h"

namespace {

// Options for every cancel in these tests, with confirm turned off.
const UnCheckOptions quiet{.confirm = false};

// Each test starts with department 100002, a box unit of 10 for P3, and an audited receipt that
// puts 100 of P3 in batch B1 and 20 of P2 into W1, both at cost 5.
class DeptDocTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        adminSn = "100001";
        roleSn = kAdminRole;
        // With "0", a shortage is refused outright; the short-of-stock test switches it to "1" to
        // get a question instead.
        csKc = "0";
        execSql("insert into jxc_dept (de_sn,de_name) values ('100002','维修部')");
        // P3 also by the box of 10. 100 of P3 in W1, in batch B1.
        execSql("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sptm) values (?,'箱',10,'6900003X')", {P3});
        addReceipt({"CJ24030110001", "2024-03-01 09:00", W1, {}, 600, 600},
                   {{P3, 100, 100, 5, 500, -1, "B1", "2025-01"}, {P2, 20, 20, 5, 100}});
        ASSERT_EQ(auditCj("CJ24030110001"), "");
    }
    void TearDown() override
    {
        // Every answer queued on ask must have been used by the end of each test.
        EXPECT_EQ(ask.pending(), 0);
        resetLoginState();
        PostingTest::TearDown();
    }

    // The scripted prompter passed to every audit and cancel; answers are queued with expect.
    ScriptedPrompter ask;

    // sl is in the line's unit, zhxs converts it to base units, dj is the price per line unit, ph2
    // is the batch, and id2 is the requisition line a return refers to, where 0 means none.
    struct DLine {
        QString gSn;
        double sl, zhxs, dj;
        QString ph2 = {}, note = {};
        qint64 id2 = 0;
    };
    // A pending requisition (flag 1) or return (-1); line amounts sl × dj; header total the lines' sum, negated for a return.
    qint64 doc(const QString &djh, int flag, const std::vector<DLine> &lines, const QString &ck = W1,
               const QString &date = "2024-04-01 09:00")
    {
        // For a return of 3 at 50, total is 150 and the header stores flag × total = -150.
        double total = 0;
        for (const DLine &l : lines) {
            // note is written to t_ph and the batch ph2 to t_ph2; the audit reports them as the
            // ledger's gl_bz and t_ph. Expiry is copied from a stock batch row of that product,
            // warehouse and batch, or left empty; an id2 of 0 is stored as null.
            execSql("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_zsl,g_zhxs,ly_dj,ly_zje,dw_name,a_name,ly_flag,t_ph,t_ph2,"
                    "t_yxq,t_scrq,t_mjph,id2,idck,gl_djh2) values (?,?,?,?,?,?,?,?,'admin',?,?,?,"
                    "ifnull((select t_yxq from jxc_tkc where g_sn=? and ck_sn=? and t_ph=? limit 1),''),'','',?,0,'')",
                    {djh, l.gSn, l.sl, l.sl * l.zhxs, l.zhxs, l.dj, l.sl * l.dj, l.zhxs == 1 ? "台" : "箱", flag, l.note,
                     l.ph2, l.gSn, ck, l.ph2, l.id2 ? QVariant(l.id2) : QVariant()});
            total += l.sl * l.dj;
        }
        // The header is pending (status 0, no checker). Its note '单据备注' reappears as gl_note on
        // the ledger rows.
        execSql("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_checker,ly_chkrq,u_sn,ly_note,"
                "ly_flag,a_name) values (?,?,'100002',?,?,0,'','',?,'单据备注',?,'admin')",
                {djh, ck, date, flag * total, STAFF, flag});
        // The header insert comes last, so this is the header's id that auditLy and auditLt take.
        return db().lastInsertId();
    }
    qint64 lineId(const QString &djh, int nth = 0)
    {
        // Lines are ordered by id, so nth 0 is the first line inserted.
        return qint64(num(QStringLiteral("select id from jxc_bmlysp where gl_djh=? order by id limit 1 offset %1").arg(nth), {djh}));
    }
    QString book() { return PostingTest::book({}); }
    double kc(const QString &g) { return num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {g, W1}); }
    double gkc(const QString &g) { return num("select g_kc from jxc_goods where g_sn=?", {g}); }
    double batch(const QString &g, const QString &ph)
    {
        // Sums every stock row of the product in W1 whose batch equals ph, with a null batch
        // counted as empty.
        return num("select sum(t_sl) from jxc_tkc where g_sn=? and ck_sn=? and ifnull(t_ph,'')=?", {g, W1, ph});
    }
    // ly_hhsl counts returns on a requisition line in the line's unit: returning 3 boxes onto 4
    // gives 7.
    double hhsl(qint64 id) { return num("select ly_hhsl from jxc_bmlysp where id=?", {id}); }
    QString lastLog() { return text("select log_note from jxc_log order by id desc limit 1"); }
    // A requisition of 10 boxes of P3 from batch B1, audited; returns its line id.
    qint64 auditedRequisition(const QString &ly = "LY24040110001")
    {
        // 10 boxes × 10 = 100 base units, all of P3's stock from SetUp, leaving 0.
        const qint64 id = doc(ly, 1, {{P3, 10, 10, 50, "B1"}});
        EXPECT_TRUE(auditLy(id, ly, ask).posted());
        return lineId(ly);
    }
};

TEST_F(DeptDocTest, RequisitionPostsBaseQuantitiesAtTheBaseCostAndCancelsBack)
{
    const QString ly = "LY24040110001";
    const qint64 id = doc(ly, 1, {{P3, 3, 10, 50, "B1", "给维修部"}, {P2, 2, 1, 5}});
    // The counters are nulled so that the check below shows the audit itself sets them to 0.
    execSql("update jxc_bmlysp set ly_hhsl=null,ly_qxsl=null where gl_djh=?", {ly});
    const QString before = book();

    const AuditOutcome a = auditLy(id, ly, ask);
    ASSERT_TRUE(a.posted()) << a.refusal.toStdString();

    const ResultSet r = openSelect("select gl_flag,g_sn,gl_sl,gl_sysl,gl_dj,gl_cbj,gl_zje,gl_zcb,ghs_sn,ghs_name,gl_bz,"
                                   "gl_note,t_ph,dw_name,id2 from jxc_goodslist where gl_djh=? order by id", {ly});
    ASSERT_EQ(r.rowCount(), 2);
    EXPECT_EQ(r.text(0, "gl_flag"), "ly");
    // 3 boxes × 10 = 30 base units, priced at the receipt cost of 5, so the totals are 150, not 3
    // × 50.
    EXPECT_EQ(r.num(0, "gl_sl"), 30);
    EXPECT_EQ(r.num(0, "gl_sysl"), 30);
    EXPECT_EQ(r.num(0, "gl_dj"), 5);
    EXPECT_EQ(r.num(0, "gl_cbj"), 5);
    EXPECT_EQ(r.num(0, "gl_zje"), 150);
    EXPECT_EQ(r.num(0, "gl_zcb"), 150);
    EXPECT_EQ(r.text(0, "ghs_sn") + "/" + r.text(0, "ghs_name"), "100002/维修部");
    EXPECT_EQ(r.text(0, "gl_bz") + "/" + r.text(0, "gl_note") + "/" + r.text(0, "t_ph"), "给维修部/单据备注/B1");
    EXPECT_EQ(r.text(0, "dw_name"), "台"); // the base unit
    EXPECT_EQ(r.value(0, "id2").toLongLong(), lineId(ly));
    // 100 − 30 = 70 in warehouse stock, goods stock and batch B1 alike; P2 drops from 20 to 18.
    EXPECT_EQ(kc(P3), 70);
    EXPECT_EQ(gkc(P3), 70);
    EXPECT_EQ(batch(P3, "B1"), 70);
    EXPECT_EQ(kc(P2), 18);
    // The audit stamps each line with id2 equal to its own id and both counters 0.
    EXPECT_EQ(num("select count(*) from jxc_bmlysp where gl_djh=? and id2=id and ly_hhsl=0 and ly_qxsl=0", {ly}), 2);
    // The expense of -160 is the cost of both lines: -(150 + 2 × 5).
    EXPECT_EQ(text("select fy_lx||'/'||fy_sc||'/'||fy_je||'/'||fy_flag||'/'||fy_note||'/'||de_sn||'/'||fy_kmmc||'/'||fy_chk||'/'||fy_rq "
                   "from jxc_yyfy where gl_djh=?", {ly}),
              "费用/费用/-160/1/领用单" + ly + "成本支出/100002/现金/1/2024-04-01 09:00");
    EXPECT_EQ(lastLog(), "增加已审核部门领用单" + ly + "，共2种商品");
    // Audited: left alone.
    const QString posted = book();
    // Auditing an audited document again posts nothing and leaves the book as it was.
    EXPECT_FALSE(auditLy(id, ly, ask).posted());
    EXPECT_EQ(book(), posted);

    ASSERT_EQ(unCheckLy(ly, ask, quiet), UnCheckResult::Cancelled);
    // The book as before but for what the audit stamps on the lines.
    execSql("update jxc_bmlysp set id2=null,ly_hhsl=null,ly_qxsl=null where gl_djh=?", {ly});
    EXPECT_EQ(bookDiff(book(), before), "");
}

TEST_F(DeptDocTest, RequisitionShortOfStockIsAskedOrRefusedBeforeAnythingIsWritten)
{
    const QString ly = "LY24040110001";
    // 11 boxes = 110 > 100; a product never stocked in the warehouse counts as 0.
    execSql("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_kc,g_pjjj,g_zhxs) values ('10010009','新品','XP','个',0,0,1)");
    const qint64 id = doc(ly, 1, {{P3, 11, 10, 50}});
    const qint64 id2 = doc("LY24040110002", 1, {{"10010009", 1, 1, 7}});
    const QString before = snapshot();
    // 11 boxes = 110 base units exceeds the 100 in stock, so the audit is refused while csKc is
    // "0".
    EXPECT_EQ(auditLy(id, ly, ask).refusal, "该单据中至少一种商品库存不足，\r\n\r\n“" + P3 + "”：不能领用！");
    // The new product has no stock row in W1, so even 1 unit is short.
    EXPECT_FALSE(auditLy(id2, "LY24040110002", ask).posted());
    EXPECT_EQ(snapshot(), before);
    // With csKc "1", a shortage becomes a question: No declines with nothing written, and Yes
    // posts, leaving 0 − 1 = -1 in stock.
    csKc = "1";
    ask.expect("领用将会出现负库存，是否继续？", false);
    EXPECT_TRUE(auditLy(id, ly, ask).declined);
    EXPECT_EQ(snapshot(), before);
    ask.expect("领用将会出现负库存，是否继续？", true);
    ASSERT_TRUE(auditLy(id2, "LY24040110002", ask).posted());
    EXPECT_EQ(kc("10010009"), -1);
}

TEST_F(DeptDocTest, ReturnRaisesStockAndTheRequisitionLineInItsUnitAndCancelsBack)
{
    const qint64 lyLine = auditedRequisition();
    // 4 boxes already count as returned before this return is audited.
    execSql("update jxc_bmlysp set ly_hhsl=4 where id=?", {lyLine});
    const QString lt = "LT24040210001";
    const qint64 id = doc(lt, -1, {{P3, 3, 10, 50, "B1", {}, lyLine}}, W1, "2024-04-02 09:00");
    const QString before = book();

    ASSERT_TRUE(auditLt(id, lt, ask).posted());
    const ResultSet r = openSelect("select gl_sl,gl_dj,gl_zje,gl_sysl,id2,t_ph from jxc_goodslist where gl_djh=?", {lt});
    ASSERT_EQ(r.rowCount(), 1);
    // The ledger row is negative in base units (-30) at cost 5, so -150; gl_sysl stays positive.
    EXPECT_EQ(r.num(0, "gl_sl"), -30);
    EXPECT_EQ(r.num(0, "gl_dj"), 5);
    EXPECT_EQ(r.num(0, "gl_zje"), -150);
    EXPECT_EQ(r.num(0, "gl_sysl"), 30);
    EXPECT_EQ(r.value(0, "id2").toLongLong(), lyLine);
    // Receipt 100, requisition −100, return +30.
    EXPECT_EQ(kc(P3), 0 + 100 - 100 + 30);
    EXPECT_EQ(batch(P3, "B1"), 100 - 100 + 30);
    // 4 + 3 boxes: the counter moves in the line's unit, not in base units.
    EXPECT_EQ(hhsl(lyLine), 7);
    EXPECT_EQ(text("select fy_lx||'/'||fy_je||'/'||fy_flag||'/'||fy_note from jxc_yyfy where gl_djh=?", {lt}),
              "收入/150/2/退回单" + lt + "成本收入");
    EXPECT_EQ(lastLog(), "增加已审核部门退回单" + lt + "，共1种商品");

    // The requisition keeps its audit while the return stands.
    const QString posted = snapshot();
    // The requisition cannot be cancelled while an audited return refers to it, and the refusal
    // writes nothing.
    EXPECT_EQ(refusalOf([&] { unCheckLy("LY24040110001", ask, quiet); }),
              "部门退回单" + lt + "已退回该领用单的商品，\r\n\r\n请先取消该退回单的审核，LY24040110001 不能取消审核！");
    EXPECT_EQ(snapshot(), posted);

    ASSERT_EQ(unCheckLt(lt, ask, quiet), UnCheckResult::Cancelled);
    // Cancelling the return takes its 3 back off the counter, restoring 4.
    EXPECT_EQ(hhsl(lyLine), 4);
    EXPECT_EQ(bookDiff(book(), before), "");
    EXPECT_EQ(unCheckLy("LY24040110001", ask, quiet), UnCheckResult::Cancelled);
}

TEST_F(DeptDocTest, TwoReturnLinesOfOneRequisitionLineCountAndCancelExactly)
{
    const qint64 lyLine = auditedRequisition();
    const QString lt = "LT24040210001";
    const qint64 id = doc(lt, -1, {{P3, 2, 10, 50, "B1", {}, lyLine}, {P3, 3, 10, 50, "B1", {}, lyLine}});
    ASSERT_TRUE(auditLt(id, lt, ask).posted());
    // Both lines add to the same counter, 2 + 3 = 5, and the cancel takes off each line once, back
    // to 0.
    EXPECT_EQ(hhsl(lyLine), 5);
    ASSERT_EQ(unCheckLt(lt, ask, quiet), UnCheckResult::Cancelled);
    EXPECT_EQ(hhsl(lyLine), 0);
}

TEST_F(DeptDocTest, ReturnsPastWhatIsOutOrOfNoAuditedRequisitionAreRefused)
{
    const qint64 lyLine = auditedRequisition();
    // Out: 10 boxes − 4 returned − 2 written off leaves 4, which return a uses up exactly.
    execSql("update jxc_bmlysp set ly_hhsl=4,ly_qxsl=2 where id=?", {lyLine});
    // Two pending returns of the same rest: the first fits, the second no longer.
    const qint64 a = doc("LT24040210001", -1, {{P3, 4, 10, 50, "B1", {}, lyLine}});
    const qint64 b = doc("LT24040210002", -1, {{P3, 1, 10, 50, "B1", {}, lyLine}});
    ASSERT_TRUE(auditLt(a, "LT24040210001", ask).posted());
    // The requisition line gone, or a line that names none.
    const qint64 c = doc("LT24040210003", -1, {{P2, 1, 1, 5, {}, {}, 999999}});
    const qint64 d = doc("LT24040210004", -1, {{P2, 1, 1, 5}});
    const QString before = snapshot();
    EXPECT_EQ(auditLt(b, "LT24040210002", ask).refusal,
              "商品“" + P3 + "”的退回数量大于领用单LY24040110001的剩余数量0，不能审核！");
    EXPECT_EQ(auditLt(c, "LT24040210003", ask).refusal, "商品“" + P2 + "”的领用单已不存在或未审核，不能审核！");
    EXPECT_EQ(auditLt(d, "LT24040210004", ask).refusal, "商品“" + P2 + "”的领用单已不存在或未审核，不能审核！");
    // The same over-return check, with the suffix used when saving.
    EXPECT_EQ(returnOverRefusal("LT24040210002", "不能保存！"),
              "商品“" + P3 + "”的退回数量大于领用单LY24040110001的剩余数量0，不能保存！");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DeptDocTest, CancelAndNewAuditKeepWhatWasWrittenOff)
{
    const qint64 lyLine = auditedRequisition();
    // Written off 6; the cancel and the new audit keep it, unlike the null counters the first
    // audit sets to 0.
    execSql("update jxc_bmlysp set ly_qxsl=6 where id=?", {lyLine});
    ASSERT_EQ(unCheckLy("LY24040110001", ask, quiet), UnCheckResult::Cancelled);
    const qint64 id = qint64(num("select id from jxc_bmlyd where gl_djh='LY24040110001'"));
    ASSERT_TRUE(auditLy(id, "LY24040110001", ask).posted());
    EXPECT_EQ(num("select ly_qxsl from jxc_bmlysp where id=?", {lyLine}), 6);
}

TEST_F(DeptDocTest, MissingRecordsAndImpossibleFactorsChangeNothing)
{
    const qint64 a = doc("LY24040110001", 1, {{P2, 1, 1, 5}});
    // A department code that does not exist is refused at audit.
    execSql("update jxc_bmlyd set de_sn='999999' where id=?", {a});
    // A negative unit factor is refused before anything is posted.
    const qint64 b = doc("LY24040110002", 1, {{P2, 1, -1, 5}});
    const QString before = snapshot();
    EXPECT_EQ(auditLy(a, "LY24040110001", ask).refusal, "单据LY24040110001的经办人、仓库或部门资料已不存在，不能审核！");
    EXPECT_EQ(auditLy(b, "LY24040110002", ask).refusal, "单据LY24040110002中商品“" + P2 + "”的单位换算系数无效，不能审核！");
    EXPECT_EQ(snapshot(), before);
}

} // namespace
